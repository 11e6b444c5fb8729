/*
 * Judges a bank while it is still in the author's form and converts it for the code that works on
 * a TestBank. CheckAuthorBank hands the bank to a Checker, which gathers notes in one list: first
 * every fault, then, only if that list stayed empty, the review's warnings on a copy made by
 * ToTestBank without pictures. LoaderFaults is the slower second stage: it writes the bank to a
 * temporary folder and loads it back, so it judges the files themselves. Callers run it after the
 * quick check has found no errors.
 */
#include "tools/author/core/authorcheck.h"

#include "bank/bankreview.h"

#include <QDir>
#include <QFileInfo>
#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// Unanchored, so one such character anywhere in the code is enough for a match.
const QRegularExpression CodeForbidden(u"[\\s\\\\/:*?\"<>|]"_s);
// Takes "2" and "0.5"; refuses ".5", "0,5", "-1" and "1e3", so a sign or an exponent never reaches
// the range test on the weight.
const QRegularExpression PlainDecimal(u"^[0-9]+(\\.[0-9]+)?$"_s);

// Serves one check: notes pile up in the object, and the bank is held by reference, so it must
// outlive the Checker.
class Checker
{
public:
    explicit Checker(const AuthorBank &bank) : m_bank(bank) {}

    QList<AuthorNote> run()
    {
        // Trimmed only to tell a blank code from a real one. The forbidden characters are sought
        // in the code as typed, so "KT7 " with a space at its end is still reported.
        const QString code = m_bank.code.trimmed();
        if (code.isEmpty())
            error(0, u"code"_s, u"Тестът няма код. Напишете кода: от него са имената на файловете на теста (например KT_VELO7.CFG)."_s);
        else if (m_bank.code.contains(CodeForbidden))
            error(0, u"code"_s,
                  u"Кодът „%1“ съдържа интервал или някой от знаците \\ / : * ? \" < > |. Махнете ги: кодът е част от имената на файловете."_s
                      .arg(m_bank.code));
        // A wrong count is reported once, for the test. The questions then skip their comparisons
        // with it, or each of them would repeat the same fault.
        const bool choicesKnown = m_bank.choiceCount >= 1 && m_bank.choiceCount <= MaxChoices;
        if (!choicesKnown)
            error(0, u"choiceCount"_s, u"Броят на отговорите е %1. Изберете от 1 до %2."_s.arg(m_bank.choiceCount).arg(MaxChoices));
        picture(0, u"openingPicture"_s, u"Началната картинка"_s, m_bank.openingPicture);
        if (m_bank.questions.isEmpty())
            error(0, u"questions"_s, u"Тестът няма нито един въпрос. Добавете въпрос."_s);
        else if (m_bank.questions.size() > MaxQuestions)
            error(0, u"questions"_s, u"Тестът има %1 въпроса, а се побират най-много %2. Махнете излишните."_s
                                         .arg(m_bank.questions.size())
                                         .arg(MaxQuestions));
        for (int i = 0; i < m_bank.questions.size(); ++i)
            question(i + 1, m_bank.questions[i], choicesKnown);
        // The list therefore holds either errors or warnings, never both; RunAuthorCommand counts
        // on this when it reports the number of notes as the number of warnings.
        if (m_notes.isEmpty()) {
            for (const BankWarning &warning : ReviewBank(ToTestBank(m_bank, false)))
                m_notes.append({AuthorNote::Severity::Warning, warning.question, Field(warning.kind), warning.sentence});
        }
        return m_notes;
    }

private:
    static QString Field(BankWarning::Kind kind)
    {
        // There is no default label, so a compiler that warns about unhandled enumerators can
        // point here when a kind is added; until then such a kind lands beside "text".
        switch (kind) {
        case BankWarning::Kind::PositionReference:
        case BankWarning::Kind::NoExplanation:
        case BankWarning::Kind::ExplanationSkipsChoice:
        case BankWarning::Kind::ExplanationSwapped:
            return u"explanation"_s;
        case BankWarning::Kind::NoHint:
        case BankWarning::Kind::EmptyHint:
            return u"hint"_s;
        case BankWarning::Kind::KeyGivenAway:
        case BankWarning::Kind::KeyMuchLonger:
        case BankWarning::Kind::StemRefutesChoice:
        case BankWarning::Kind::KeyUnionOfOthers:
        case BankWarning::Kind::KeyCommonPoint:
        case BankWarning::Kind::KeyOddFirstWord:
        case BankWarning::Kind::KeyEchoesResult:
            return u"choices"_s;
        case BankWarning::Kind::NearDuplicate:
        case BankWarning::Kind::KeyPieceElsewhere:
            return u"text"_s;
        }
        return u"text"_s;
    }

    void error(int q, const QString &field, const QString &sentence)
    {
        m_notes.append({AuthorNote::Severity::Error, q, field, sentence});
    }

    // Does not stop at the first fault: each field is tested on its own, so the author sees
    // everything wrong with the question at once.
    void question(int q, const AuthorQuestion &question, bool choicesKnown)
    {
        const QString where = u"Въпрос %1"_s.arg(q);
        if (question.text.trimmed().isEmpty())
            error(q, u"text"_s, u"%1 няма условие. Напишете въпроса."_s.arg(where));
        if (choicesKnown && question.choices.size() != m_bank.choiceCount)
            error(q, u"choices"_s, u"%1 има %2 отговора, а всеки въпрос на теста има %3. Допишете или махнете отговори."_s
                                       .arg(where)
                                       .arg(question.choices.size())
                                       .arg(m_bank.choiceCount));
        // Goes over the choices that are there, not up to choiceCount, so blank ones are found
        // even when their number is wrong.
        for (int c = 0; c < question.choices.size(); ++c) {
            if (question.choices[c].trimmed().isEmpty())
                error(q, u"choices"_s, u"%1: отговор %2 е празен. Напишете го."_s.arg(where).arg(c + 1));
        }
        if (choicesKnown && (question.correct < 1 || question.correct > m_bank.choiceCount))
            error(q, u"correct"_s, u"%1: верният отговор %2 не е между 1 и %3. Изберете номера на верния отговор."_s
                                       .arg(where)
                                       .arg(question.correct)
                                       .arg(m_bank.choiceCount));
        const QString weight = question.weight.trimmed();
        if (!PlainDecimal.match(weight).hasMatch() || weight.toDouble() <= 0)
            error(q, u"weight"_s, u"%1: тежестта „%2“ не е положително число. Напишете я с цифри и точка, например 1, 2 или 0.5."_s
                                      .arg(where, question.weight));
        else if (weight.toDouble() < 0.001 || weight.toDouble() > 1000)
            error(q, u"weight"_s, u"%1: тежестта %2 е извън 0.001..1000. Изберете тежест в тези граници."_s.arg(where, weight));
        picture(q, u"picture"_s, where + u": картинката към въпроса"_s, question.picture);
        picture(q, u"explanationPicture"_s, where + u": картинката към обяснението"_s, question.explanationPicture);
    }

    // Adds at most one note for a picture: outside the folder, else not among the files, else not
    // readable. An empty name means no picture and is no fault.
    void picture(int q, const QString &field, const QString &what, const QString &name)
    {
        if (name.isEmpty())
            return;
        // Cleaning resolves inner steps before the test: "a/../../b.png" becomes "../b.png" and is
        // refused, while "a/../b.png" becomes "b.png" and stays inside.
        const QString cleaned = QDir::cleanPath(name);
        if (QDir::isAbsolutePath(cleaned) || cleaned == u".."_s || cleaned.startsWith(u"../"_s)) {
            error(q, field, u"%1 „%2“ е извън папката на теста. Изберете я отново: тя ще бъде копирана в папката."_s.arg(what, name));
            return;
        }
        // Looked up by the name as the bank spells it, not by the cleaned one, because that
        // spelling is the key in pictureFiles.
        const auto file = m_bank.pictureFiles.constFind(name);
        if (file == m_bank.pictureFiles.cend()) {
            error(q, field, u"%1 „%2“ липсва. Изберете картинката отново или я махнете."_s.arg(what, name));
            return;
        }
        // The header only, so that the check stays quick as the teacher types; the loader
        // decodes every picture before a program is made.
        QByteArray bytes = *file;
        // QBuffer wants a pointer to an array it may change, hence the local copy. It must live as
        // long as the reader, which reads through the buffer.
        QBuffer buffer(&bytes);
        QImageReader reader(&buffer);
        if (!reader.canRead() || !reader.size().isValid())
            error(q, field, u"%1 „%2“ не може да бъде прочетена. Изберете картинка във вид JPEG или PNG."_s.arg(what, name));
    }

    const AuthorBank &m_bank;
    QList<AuthorNote> m_notes;
};

// A name without bytes, or bytes that do not decode, gives a null image just as an empty name
// does; telling these apart is the Checker's work.
QImage Picture(const AuthorBank &bank, const QString &name)
{
    return name.isEmpty() ? QImage() : QImage::fromData(bank.pictureFiles.value(name));
}

} // namespace

QList<AuthorNote> CheckAuthorBank(const AuthorBank &bank)
{
    return Checker(bank).run();
}

bool HasErrors(const QList<AuthorNote> &notes)
{
    for (const AuthorNote &note : notes) {
        if (note.severity == AuthorNote::Severity::Error)
            return true;
    }
    return false;
}

// Copies without judging: an answer number out of range or a bad weight passes through as text.
TestBank ToTestBank(const AuthorBank &bank, bool withPictures)
{
    auto picture = [&](const QString &name) { return withPictures ? Picture(bank, name) : QImage(); };
    TestBank test;
    // Filled by position, so the order matters: title, topic, author, code, then the two counts as
    // text.
    test.metadata = {bank.title, bank.topic, bank.author, bank.code, QString::number(bank.questions.size()),
                     QString::number(bank.choiceCount)};
    test.expectedResults = bank.expectedResults;
    test.directions = bank.directions;
    // The heading always takes the first place, even when empty, so the books start at index 1.
    // With neither heading nor books the list stays empty.
    if (!bank.textbooksHeading.isEmpty() || !bank.books.isEmpty())
        test.textbooks = QStringList{bank.textbooksHeading} + bank.books;
    test.openingPicture = picture(bank.openingPicture);
    for (const AuthorQuestion &question : bank.questions) {
        TestBank::Question q;
        q.text = question.text;
        q.hint = question.hint;
        // Keeps apart a hint left out and one that is empty on purpose; the text alone is "" in
        // both cases.
        q.hintOmitted = !question.hasHint;
        q.choices = question.choices;
        q.correct = QString::number(question.correct);
        q.weight = question.weight.trimmed();
        q.explanation = question.explanation;
        q.auxiliary = question.auxiliary;
        q.picture = picture(question.picture);
        q.explanationPicture = picture(question.explanationPicture);
        test.questions << q;
    }
    return test;
}

QStringList LoaderFaults(const AuthorBank &bank, std::optional<TestBank> *loaded)
{
    // The folder is deleted when this object goes out of scope, so the loading has to finish
    // inside this function.
    QTemporaryDir folder;
    QString error;
    // When the folder could not be made, the write is not tried and error stays empty; that is how
    // the next line picks its sentence. On this way out *loaded is left untouched.
    if (!folder.isValid() || !WriteAuthorBank(bank, folder.path(), &error))
        return {error.isEmpty() ? u"Временната папка за проверката не може да бъде създадена."_s : error};
    QStringList faults;
    std::optional<TestBank> read = TestBank::load(folder.path(), &faults);
    if (loaded)
        *loaded = std::move(read);
    return faults;
}

} // namespace dlt
