// Reads a bank folder: bank.json (the author's source of the test) and the pictures named
// in it. Every fault found is reported as one sentence; a bank with any fault is rejected
// as a whole, so a build never carries a half-checked test.
#include "bank/testbank.h"
#include "bank/textnumber.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

const QStringList TopLevelKeys = {
    u"title"_s, u"topic"_s, u"author"_s, u"code"_s, u"choiceCount"_s, u"expectedResults"_s,
    u"directions"_s, u"textbooks"_s, u"openingPicture"_s, u"questions"_s, u"comment"_s,
};
const QStringList TextbookKeys = {u"heading"_s, u"books"_s, u"comment"_s};
const QStringList QuestionKeys = {
    u"text"_s, u"hint"_s, u"choices"_s, u"correct"_s, u"weight"_s, u"explanation"_s,
    u"auxiliary"_s, u"picture"_s, u"explanationPicture"_s, u"comment"_s,
};

// Characters that cannot stand in a file name on the school computers; the code is the
// base name of the configuration, results and marker files.
const QRegularExpression CodeForbidden(u"[\\s\\\\/:*?\"<>|]"_s);
const QRegularExpression PlainDecimal(u"^[0-9]+(\\.[0-9]+)?$"_s);

int EditDistance(const QString &a, const QString &b)
{
    QVector<int> previous(b.size() + 1), current(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int substitution = previous[j - 1] + (a[i - 1].toLower() == b[j - 1].toLower() ? 0 : 1);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, substitution});
        }
        std::swap(previous, current);
    }
    return previous[b.size()];
}

// Line and column (both from 1) of a byte offset, for the parse error of a file that an
// author edits in a text editor.
std::pair<int, int> LineAndColumn(const QByteArray &bytes, int offset)
{
    offset = std::clamp(offset, 0, int(bytes.size()));
    const QByteArray before = bytes.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int lineStart = int(before.lastIndexOf('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(lineStart)).size()) + 1;
    return {line, column};
}

// A number as the bank keeps it: plain decimal digits, no exponent, no needless zeros.
QString DecimalText(double value)
{
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

class BankReader
{
public:
    BankReader(const QString &folder, QStringList &errors) : m_folder(folder), m_errors(errors) {}

    void read(TestBank &bank)
    {
        const QString path = m_folder.filePath(u"bank.json"_s);
        QFile file(path);
        if (!file.exists()) {
            fault(u"There is no bank.json in the folder %1."_s.arg(QDir::toNativeSeparators(m_folder.path())));
            return;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            fault(u"The file cannot be opened: %1."_s.arg(file.errorString()));
            return;
        }
        const QByteArray bytes = file.readAll();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            const auto [line, column] = LineAndColumn(bytes, parseError.offset);
            fault(u"The file is not valid JSON: %1 at line %2, column %3 (offset %4)."_s
                      .arg(parseError.errorString())
                      .arg(line)
                      .arg(column)
                      .arg(parseError.offset));
            return;
        }
        if (!document.isObject()) {
            fault(u"The file must hold one JSON object, written between { and }."_s);
            return;
        }
        readTest(document.object(), bank);
    }

private:
    void fault(const QString &sentence) { m_errors.append(sentence); }

    // "Question 3: " or "" for the test-level keys; the sentences begin with it.
    QString where() const { return m_question > 0 ? u"Question %1: "_s.arg(m_question) : QString(); }

    void checkKeys(const QJsonObject &object, const QStringList &known, const QString &place)
    {
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString &key = it.key();
            if (known.contains(key))
                continue;
            QString sentence = u"%1unknown key \"%2\""_s.arg(place, key);
            const auto nearest = std::min_element(known.begin(), known.end(), [&](const QString &a, const QString &b) {
                return EditDistance(key, a) < EditDistance(key, b);
            });
            if (EditDistance(key, *nearest) <= 2)
                sentence += u" (did you mean \"%1\"?)"_s.arg(*nearest);
            fault(Capitalised(sentence) + u'.');
        }
    }

    static QString Capitalised(QString sentence)
    {
        if (!sentence.isEmpty())
            sentence[0] = sentence[0].toUpper();
        return sentence;
    }

    static bool Absent(const QJsonObject &object, const QString &key)
    {
        return !object.contains(key) || object.value(key).isNull();
    }

    // A multi-line text: one string, or an array of lines joined with "\n".
    QString lines(const QJsonObject &object, const QString &key)
    {
        const QJsonValue value = object.value(key);
        if (value.isString())
            return Normalised(value.toString());
        if (value.isArray()) {
            QStringList result;
            bool allTexts = true;
            for (const QJsonValue entry : value.toArray()) {
                allTexts = allTexts && entry.isString();
                result.append(Normalised(entry.toString()));
            }
            if (allTexts)
                return result.join(u'\n');
        }
        if (!value.isNull() && !value.isUndefined())
            fault(Capitalised(u"%1\"%2\" must be a text or a list of lines."_s.arg(where(), key)));
        return {};
    }

    // A one-line text: a row of a list or a caption.
    QString line(const QJsonObject &object, const QString &key, const QString &place)
    {
        const QJsonValue value = object.value(key);
        if (value.isNull() || value.isUndefined())
            return {};
        if (!value.isString()) {
            fault(Capitalised(u"%1\"%2\" must be a text."_s.arg(place, key)));
            return {};
        }
        const QString text = value.toString();
        if (text.contains(u'\n') || text.contains(u'\r')) {
            fault(Capitalised(u"%1\"%2\" must be one line."_s.arg(place, key)));
            return {};
        }
        return text;
    }

    // A whole number written as a JSON number or as a text of digits; nothing when it
    // is neither (the fault is then reported by the caller, who knows what it means).
    static std::optional<int> WholeNumber(const QJsonValue &value)
    {
        if (value.isDouble()) {
            const double number = value.toDouble();
            if (std::floor(number) == number && std::abs(number) < 1e6)
                return int(number);
            return std::nullopt;
        }
        if (value.isString()) {
            bool ok = false;
            const int number = value.toString().trimmed().toInt(&ok);
            if (ok)
                return number;
        }
        return std::nullopt;
    }

    static QString Shown(const QJsonValue &value)
    {
        if (value.isString())
            return u"\"%1\""_s.arg(value.toString());
        if (value.isDouble())
            return DecimalText(value.toDouble());
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
    }

    static QString Normalised(QString text)
    {
        text.replace(u"\r\n"_s, u"\n"_s);
        text.replace(u'\r', u'\n');
        return text;
    }

    // Loads a picture named in the bank; what names it ("the opening picture") starts the
    // sentence of a fault. An empty name means no picture.
    QImage picture(const QJsonObject &object, const QString &key, const QString &what)
    {
        const QString name = line(object, key, where());
        if (name.isEmpty())
            return {};
        const QString cleaned = QDir::cleanPath(name);
        if (QDir::isAbsolutePath(cleaned) || cleaned == u".."_s || cleaned.startsWith(u"../"_s)) {
            fault(Capitalised(u"%1%2 \"%3\" must be a file inside the bank folder."_s.arg(where(), what, name)));
            return {};
        }
        const QString path = m_folder.filePath(cleaned);
        if (!QFileInfo(path).isFile()) {
            fault(Capitalised(u"%1%2 \"%3\" is missing."_s.arg(where(), what, name)));
            return {};
        }
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull()) {
            fault(Capitalised(u"%1%2 \"%3\" cannot be read: %4."_s.arg(where(), what, name, reader.errorString())));
            return {};
        }
        return image;
    }

    void readTest(const QJsonObject &root, TestBank &bank)
    {
        checkKeys(root, TopLevelKeys, QString());

        const QString title = line(root, u"title"_s, QString());
        const QString topic = line(root, u"topic"_s, QString());
        const QString author = line(root, u"author"_s, QString());
        const QString code = line(root, u"code"_s, QString());
        if (Absent(root, u"code"_s) || (root.value(u"code"_s).isString() && code.trimmed().isEmpty()))
            fault(u"The bank has no \"code\" (the test's code, the base name of its files)."_s);
        else if (code.contains(CodeForbidden))
            fault(u"The code \"%1\" may not contain blanks or any of \\ / : * ? \" < > |."_s.arg(code));

        std::optional<int> choiceCount;
        if (Absent(root, u"choiceCount"_s)) {
            fault(u"The bank has no \"choiceCount\" (the number of choices of every question, 1..6)."_s);
        } else {
            const QJsonValue value = root.value(u"choiceCount"_s);
            choiceCount = WholeNumber(value);
            if (!choiceCount || *choiceCount < 1 || *choiceCount > MaxChoices) {
                fault(u"The choice count %1 is outside 1..%2."_s.arg(Shown(value), QString::number(MaxChoices)));
                choiceCount.reset();
            }
        }

        bank.expectedResults = lines(root, u"expectedResults"_s);
        bank.directions = lines(root, u"directions"_s);
        readTextbooks(root.value(u"textbooks"_s), bank);
        bank.openingPicture = picture(root, u"openingPicture"_s, u"the opening picture"_s);

        const QJsonValue questions = root.value(u"questions"_s);
        if (!questions.isArray() && !questions.isNull() && !questions.isUndefined()) {
            fault(u"\"questions\" must be a list of questions, written between [ and ]."_s);
        } else {
            const QJsonArray list = questions.toArray();
            if (list.isEmpty())
                fault(u"The bank has no question."_s);
            else if (list.size() > MaxQuestions)
                fault(u"The bank has %1 questions; at most %2 fit."_s.arg(list.size()).arg(MaxQuestions));
            for (qsizetype i = 0; i < list.size(); ++i) {
                m_question = int(i + 1);
                bank.questions.append(readQuestion(list[i], choiceCount));
            }
            m_question = 0;
        }

        bank.metadata = {title, topic, author, code, QString::number(bank.questions.size()),
                         choiceCount ? QString::number(*choiceCount) : QString()};
    }

    void readTextbooks(const QJsonValue &value, TestBank &bank)
    {
        if (value.isNull() || value.isUndefined())
            return;
        if (!value.isObject()) {
            fault(u"\"textbooks\" must be an object with a \"heading\" and a list of \"books\"."_s);
            return;
        }
        const QJsonObject textbooks = value.toObject();
        const QString place = u"textbooks: "_s;
        checkKeys(textbooks, TextbookKeys, place);
        bank.textbooks = {line(textbooks, u"heading"_s, place)};
        const QJsonValue books = textbooks.value(u"books"_s);
        if (books.isNull() || books.isUndefined())
            return;
        bool allTexts = books.isArray();
        for (const QJsonValue book : books.toArray()) {
            allTexts = allTexts && book.isString() && !book.toString().contains(u'\n');
            bank.textbooks.append(book.toString());
        }
        if (!allTexts)
            fault(u"Textbooks: \"books\" must be a list of one-line texts, one per book."_s);
    }

    TestBank::Question readQuestion(const QJsonValue &value, std::optional<int> choiceCount)
    {
        TestBank::Question question;
        if (!value.isObject()) {
            fault(u"Question %1 must be an object, written between { and }."_s.arg(m_question));
            return question;
        }
        const QJsonObject object = value.toObject();
        checkKeys(object, QuestionKeys, where());

        const qsizetype faultsBefore = m_errors.size();
        question.text = lines(object, u"text"_s);
        if (m_errors.size() == faultsBefore && question.text.trimmed().isEmpty())
            fault(u"Question %1 has no text."_s.arg(m_question));
        question.hint = lines(object, u"hint"_s);
        question.hintOmitted = Absent(object, u"hint"_s);
        question.explanation = lines(object, u"explanation"_s);
        question.auxiliary = line(object, u"auxiliary"_s, where());

        readChoices(object, choiceCount, question);
        readCorrect(object, choiceCount, question);
        readWeight(object, question);

        question.picture = picture(object, u"picture"_s, u"the question picture"_s);
        question.explanationPicture = picture(object, u"explanationPicture"_s, u"the explanation picture"_s);
        return question;
    }

    void readChoices(const QJsonObject &object, std::optional<int> choiceCount, TestBank::Question &question)
    {
        const QJsonValue value = object.value(u"choices"_s);
        if (value.isNull() || value.isUndefined()) {
            fault(u"Question %1 has no \"choices\"."_s.arg(m_question));
            return;
        }
        if (!value.isArray()) {
            fault(u"Question %1: \"choices\" must be a list of texts, written between [ and ]."_s.arg(m_question));
            return;
        }
        const QJsonArray choices = value.toArray();
        for (qsizetype i = 0; i < choices.size(); ++i) {
            // A choice may itself be a list of lines (a fragment of a program, say).
            const QJsonObject holder{{u"choice %1"_s.arg(i + 1), choices[i]}};
            const qsizetype faultsBefore = m_errors.size();
            const QString text = lines(holder, u"choice %1"_s.arg(i + 1));
            if (m_errors.size() != faultsBefore)
                continue;
            if (text.trimmed().isEmpty())
                fault(u"Question %1: choice %2 is empty."_s.arg(m_question).arg(i + 1));
            question.choices.append(text);
        }
        if (choiceCount && choices.size() != *choiceCount) {
            fault(u"Question %1 has %2 choices; every question of this bank has exactly %3."_s.arg(m_question)
                      .arg(choices.size())
                      .arg(*choiceCount));
        }
    }

    void readCorrect(const QJsonObject &object, std::optional<int> choiceCount, TestBank::Question &question)
    {
        if (Absent(object, u"correct"_s)) {
            fault(u"Question %1 has no correct answer (\"correct\", the number of the right choice)."_s.arg(m_question));
            return;
        }
        const QJsonValue value = object.value(u"correct"_s);
        const std::optional<int> correct = WholeNumber(value);
        if (!correct) {
            fault(u"Question %1: the correct answer %2 is not a choice number."_s.arg(m_question).arg(Shown(value)));
            return;
        }
        question.correct = QString::number(*correct);
        if (choiceCount && (*correct < 1 || *correct > *choiceCount)) {
            fault(u"Question %1: the correct answer %2 is outside 1..%3."_s.arg(m_question).arg(*correct).arg(*choiceCount));
        }
    }

    // Weights are relative; the bank keeps them as the author's decimal text ("1", "0.5").
    static constexpr double MinimumWeight = 0.001, MaximumWeight = 1000;
    void readWeight(const QJsonObject &object, TestBank::Question &question)
    {
        if (Absent(object, u"weight"_s)) {
            question.weight = u"1"_s;
            return;
        }
        const QJsonValue value = object.value(u"weight"_s);
        QString text;
        if (value.isDouble())
            text = DecimalText(value.toDouble());
        else if (value.isString())
            text = value.toString().trimmed();
        // Read as the scoring reads it: digits beyond the range of a double read as 0.
        if ((!value.isDouble() && !value.isString()) || !PlainDecimal.match(text).hasMatch() || LeadingNumber(text) <= 0) {
            fault(u"Question %1: the weight %2 is not a positive number (write it like 1, 2 or 0.5)."_s.arg(m_question)
                      .arg(Shown(value)));
            return;
        }
        // The grade sums the weights in single precision: far beyond these bounds a weight
        // would overflow the sum or vanish in it.
        const double weight = LeadingNumber(text);
        if (weight < MinimumWeight || weight > MaximumWeight) {
            fault(u"Question %1: the weight %2 is outside 0.001..1000."_s.arg(m_question).arg(Shown(value)));
            return;
        }
        question.weight = text;
    }

    QDir m_folder;
    QStringList &m_errors;
    int m_question = 0; // the question being read, 0 outside the list
};

} // namespace

std::optional<TestBank> TestBank::load(const QString &folder, QStringList *errors)
{
    QStringList faults;
    TestBank bank;
    BankReader(folder, faults).read(bank);
    if (errors)
        *errors = faults;
    if (!faults.isEmpty())
        return std::nullopt;
    return bank;
}

} // namespace dlt
