// The bank check's warnings: a small clean bank gives none; each row changes one thing in it
// and must give exactly the warnings of that fault, each naming its question in Bulgarian.
#include "bank/bankreview.h"
#include "bank/testbank.h"
#include "jsonedit.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;
using Kind = BankWarning::Kind;

namespace {

// The base that each row edits. It has to give no warning itself, because the warnings of an
// edited bank are compared with the row's whole list, so a fault added here would also fail rows
// about something else. Paths count questions and choices from 0, while "correct" and the warnings
// count from 1: questions/1/choices/1 is "6", the key of question 2. A text or explanation may be
// one string or an array of lines, and the rows about swapped explanation lines depend on the
// array form.
const QByteArray CleanBank = R"({
  "code": "KT_REVIEW",
  "choiceCount": 3,
  "directions": "Само един от отговорите е верен.",
  "questions": [
    {"text": ["Дадено е описанието", "var p: ^integer;", "Какво съхранява p?"],
     "hint": "Сравнете p с p^.",
     "choices": ["Адрес в паметта", "Цяло число", "Име на променлива"], "correct": 1,
     "explanation": ["Указателят съхранява адрес в паметта.", "Цяло число се съхранява в p^, а не в p.",
                     "Име на променлива не се пази по време на изпълнение."]},
    {"text": ["Какво извежда фрагментът?", "new(p); p^ := 2; writeln(p^ * 3);"],
     "hint": "Умножете стойността, към която сочи p.",
     "choices": ["5", "6", "23"], "correct": 2,
     "explanation": "p^ е 2, затова се извежда 6. Отговорът 5 събира, вместо да умножава, а 23 долепя цифрите."},
    {"text": "Кой принцип следва стекът?",
     "hint": "Помислете за купчина чинии.",
     "choices": ["LIFO", "FIFO", "Произволен ред"], "correct": 1,
     "explanation": "Стекът извлича последния добавен елемент, тоест LIFO. FIFO е принципът на опашката. Произволен ред няма: редът е строго определен."}
  ]
})";

using dlt::test::Changed;

using Expected = QList<std::pair<Kind, int>>; // every warning: its kind and question

// One edit of the clean bank. A row may hold several; they are applied in list order, each to the
// result of the one before.
struct Change
{
    // Object keys and zero-based array indices joined by slashes, as in questions/0/choices/1. An
    // index one past the last element has to add an element: the near duplicate row writes
    // questions/3 into a bank of three and expects a warning for question 4.
    QString path;
    // An empty JSON string is the two characters "" and so does not count as empty here. That is
    // how a row can tell a blank hint from a missing one.
    QByteArray value; // JSON; empty: the key is removed
};

} // namespace

// Qt Test calls warnings_data() to fill the table, then warnings() once for each row. The _data
// suffix ties the two together and keeps the first from running as a test, so they have to be
// renamed together.
class BankReviewTest : public QObject
{
    Q_OBJECT

private slots:
    void warnings_data();
    void warnings();
    void shippedExplanationsNameEveryWrongChoice();
};

// A row's expected list has to be complete and in the order the check reports, since the two lists
// are compared whole. An edit must therefore avoid side effects: a row that replaces choices
// usually replaces the explanation too, so that it goes on naming the wrong ones.
void BankReviewTest::warnings_data()
{
    // The values streamed into a row must have exactly the column types, and so must the QFETCH
    // calls in warnings(). That is why empty values are spelled Expected{} and QString().
    QTest::addColumn<QList<Change>>("changes");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<QString>("says"); // in the first warning's sentence

    // The baseline. If this row fails, look at the clean bank or the check itself before reading
    // the failures of the other rows.
    QTest::newRow("clean bank") << QList<Change>{} << Expected{} << QString();

    // The text still mentions both wrong choices, one of them starting with a small letter, so the
    // reference by place is the only thing left to report.
    QTest::newRow("explanation names a choice by its place")
        << QList<Change>{{u"questions/0/explanation"_s,
                          R"("Първият отговор е верен. Цяло число се съхранява в p^, а име на променлива не се пази.")"}}
        << Expected{{Kind::PositionReference, 1}} << u"„Първият отговор“"_s;
    // Here the ordinal stands alone at the start of a sentence, without the word "отговор" after
    // it, and must still be taken as pointing at a choice.
    QTest::newRow("explanation opens a sentence with a bare ordinal")
        << QList<Change>{{u"questions/0/explanation"_s,
                          R"("Указателят съхранява адрес. Вторият греши: цяло число е p^. Име на променлива не се пази.")"}}
        << Expected{{Kind::PositionReference, 1}} << u"„Вторият греши“"_s;
    QTest::newRow("hint names a choice by its letter")
        << QList<Change>{{u"questions/1/hint"_s, R"("Отговор B не умножава.")"}}
        << Expected{{Kind::PositionReference, 2}} << u"подсказката посочва отговор"_s;

    // The counterpart of the row above: "в" is here the preposition "in". A capital after
    // "отговор" marks a choice, a small letter does not.
    QTest::newRow("clean: a small в after отговор is no letter")
        << QList<Change>{{u"questions/2/hint"_s, R"("Помислете кой отговор в този случай е най-естествен за купчина чинии.")"}}
        << Expected{} << QString();
    // The hint writes the key with a small first letter and the warning quotes it as the choice
    // spells it, so the search has to ignore case. The clean bank's own explanation of question 1
    // also states this key without a warning: explaining a question may give its own answer,
    // hinting at it may not.
    QTest::newRow("hint gives the key")
        << QList<Change>{{u"questions/0/hint"_s, R"("Указателят пази адрес в паметта.")"}}
        << Expected{{Kind::KeyGivenAway, 1}} << u"„Адрес в паметта“ е написан в подсказката му"_s;
    // The edited text belongs to question 3, but the warning goes to question 1, whose key is
    // given away. The sentence then says where the key was found.
    QTest::newRow("another question's explanation gives the key")
        << QList<Change>{{u"questions/2/explanation"_s,
                          R"("Стекът извлича последния добавен елемент, тоест LIFO; върхът му е адрес в паметта. FIFO е принципът на опашката. Произволен ред няма.")"}}
        << Expected{{Kind::KeyGivenAway, 1}} << u"в обяснението на въпрос 3"_s;
    QTest::newRow("the directions give the key")
        << QList<Change>{{u"directions"_s, R"("Помнете: указателят съхранява адрес в паметта.")"}}
        << Expected{{Kind::KeyGivenAway, 1}} << u"в указанията към теста"_s;

    // Index 1 is the key of question 2. It grows to a whole clause while the other choices stay
    // "5" and "23", which the untouched explanation still names.
    QTest::newRow("key much longer than the others")
        << QList<Change>{{u"questions/1/choices/1"_s, R"("6, защото стойността на p^ се умножава по 3")"}}
        << Expected{{Kind::KeyMuchLonger, 2}} << u"много по-дълъг"_s;

    // The empty braces remove the hint altogether, while the next row leaves it in place as an
    // empty string. The two are separate kinds of warning.
    QTest::newRow("no hint") << QList<Change>{{u"questions/2/hint"_s, {}}} << Expected{{Kind::NoHint, 3}}
                             << u"няма подсказка"_s;
    QTest::newRow("empty hint") << QList<Change>{{u"questions/2/hint"_s, R"("")"}} << Expected{{Kind::EmptyHint, 3}}
                                << u"подсказката е празна"_s;
    // A missing explanation gives this one warning only. It must not also be reported as one that
    // skips the wrong choices.
    QTest::newRow("no explanation") << QList<Change>{{u"questions/2/explanation"_s, {}}}
                                    << Expected{{Kind::NoExplanation, 3}} << u"няма обяснение"_s;
    // Neither "5" nor "23" is mentioned, and the sentence lists both.
    QTest::newRow("explanation names only the key")
        << QList<Change>{{u"questions/1/explanation"_s, R"("p^ е 2, затова се извежда 6.")"}}
        << Expected{{Kind::ExplanationSkipsChoice, 2}} << u"не казва защо са грешни другите („5“, „23“)"_s;
    // The wrong fragments share their statements with the key; quoting the key's does not name them.
    QTest::newRow("explanation names only the key fragment")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя x на върха на стека?", "hint": "Проследете го.",
            "choices": ["new(p); p^.info := x; p^.next := vrah; vrah := p;", "new(p); p^.info := x; vrah := p; p^.next := vrah;",
                        "new(p); p^.info := x; vrah^.next := p; p^.next := vrah;"], "correct": 1,
            "explanation": "Първо p^.next := vrah, после vrah := p: новият елемент сочи към досегашния връх и става връх."})"}}
        << Expected{{Kind::ExplanationSkipsChoice, 2}} << u"„new(p); p^.info := x; vrah := p; p^.next := vrah;“"_s;
    // The second choice has the key's statements in another order, so no statement of its own
    // could name it. The third has vrah^.next := p, which the key lacks, and the explanation
    // quotes it. One wrong choice named is enough for the check.
    QTest::newRow("clean: an explanation that names one wrong fragment")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя x на върха на стека?", "hint": "Проследете го.",
            "choices": ["new(p); p^.info := x; p^.next := vrah; vrah := p;", "new(p); p^.info := x; vrah := p; p^.next := vrah;",
                        "new(p); p^.info := x; vrah^.next := p; p^.next := vrah;"], "correct": 1,
            "explanation": "Новият елемент сочи към досегашния връх и става връх. При vrah^.next := p се губят елементите."})"}}
        << Expected{} << QString();

    // Adds a fourth question whose stem is that of question 3 with two words more. The later of
    // the pair gets the warning, and its sentence points back to the earlier one.
    QTest::newRow("near duplicate of an earlier question")
        << QList<Change>{{u"questions/3"_s, R"({"text": "Кой принцип следва стекът от чинии?", "hint": "Коя чиния се взема?",
            "choices": ["Последната сложена чиния се взема първа", "Първата сложена чиния се взема първа", "Взема се най-голямата чиния"],
            "correct": 1,
            "explanation": "Последната сложена чиния се взема първа. Първата сложена чиния се взема първа в опашка, а най-голямата никой не търси."})"}}
        << Expected{{Kind::NearDuplicate, 4}} << u"почти повтаря въпрос 3"_s;

    // The stem asks why the declaration is allowed, so it already takes for granted that it is.
    // The second choice, which opens with "Не е допустимо", can then be ruled out without knowing
    // the answer.
    QTest::newRow("stem refutes a choice")
        << QList<Change>{{u"questions/2"_s, R"({"text": ["type P = ^T;", "стои преди описанието на T. Защо това е допустимо?"],
            "hint": "Помислете за свързан списък.",
            "choices": ["Указателен тип може да назове тип, описан по-късно", "Не е допустимо: програмата няма да се компилира",
                        "Pascal не проверява типовете"], "correct": 1,
            "explanation": "Указателен тип може да назове тип, описан по-късно в същия раздел type, затова програмата се компилира. Pascal проверява типовете и на указателите."})"}}
        << Expected{{Kind::StemRefutesChoice, 3}} << u"условието приема за вярно „допустимо“"_s;

    // The key holds every other choice: each wrong one is the key with a line left out.
    QTest::newRow("key holds every other choice")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя p в края на опашката?", "hint": "Проследете го върху празна опашка.",
            "choices": ["if parvi = nil then parvi := p else posleden^.next := p; posleden := p;",
                        "if parvi = nil then parvi := p; posleden := p;",
                        "if parvi = nil then parvi := p else posleden^.next := p;"], "correct": 1,
            "explanation": "Без else posleden^.next := p новият елемент не се свързва, а без posleden := p краят не се премества."})"}}
        << Expected{{Kind::KeyUnionOfOthers, 2}} << u"съдържа всичко"_s;
    // Each wrong choice one change from the key, and two changes from the other.
    QTest::newRow("key is the common point of the others")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя p в края на опашката?", "hint": "Проследете го върху празна опашка.",
            "choices": ["if parvi = nil then parvi := p else posleden^.next := p; posleden := p;",
                        "if parvi = nil then parvi := p; posleden^.next := p; posleden := p;",
                        "if parvi = nil then parvi := p else posleden^.next := p;"], "correct": 1,
            "explanation": "Без else операторът posleden^.next := p се изпълнява и при празна опашка, а без posleden := p краят не се премества."})"}}
        << Expected{{Kind::KeyCommonPoint, 2}} << u"с една промяна"_s;
    // Only the third choice differs from the row above: it has lost its else as well. The key is
    // now one change from the second choice and two from the third, while the second is one change
    // from each of the others. The middle point is a wrong choice, so nothing singles out the key.
    QTest::newRow("clean: two wrong fragments one change from each other")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя p в края на опашката?", "hint": "Проследете го върху празна опашка.",
            "choices": ["if parvi = nil then parvi := p else posleden^.next := p; posleden := p;",
                        "if parvi = nil then parvi := p; posleden^.next := p; posleden := p;",
                        "if parvi = nil then parvi := p; posleden^.next := p;"], "correct": 1,
            "explanation": "Без else операторът posleden^.next := p се изпълнява и при празна опашка, а без posleden := p краят не се премества."})"}}
        << Expected{} << QString();
    // A line of the key fragment that no wrong choice has, written in another question's hint.
    QTest::newRow("another hint holds the line only the key has")
        << QList<Change>{{u"questions/1"_s, R"({"text": "Кой фрагмент добавя x на върха на стека?", "hint": "Проследете го.",
            "choices": ["new(p); p^.info := x; p^.next := vrah; vrah := p;", "new(p); p^.info := x; vrah := p; p^.next := vrah;",
                        "new(p); p^.info := x; vrah^.next := p; p^.next := vrah;"], "correct": 1,
            "explanation": "Новият елемент сочи към досегашния връх и става връх. При vrah^.next := p се губят елементите."})"},
                         {u"questions/2/hint"_s, R"("Купчина чинии: първо p^.next := vrah; vrah := p, после вземане отгоре.")"}}
        << Expected{{Kind::KeyPieceElsewhere, 2}} << u"(„p^.next := vrah; vrah := p“), е написано в подсказката на въпрос 3"_s;
    // The words only the key has ("адрес", "паметта"), used by another question's hint.
    QTest::newRow("another hint uses the terms only the key has")
        << QList<Change>{{u"questions/2/hint"_s, R"("Помислете за купчина чинии: паметта ѝ е подредена, а всеки адрес е номер.")"}}
        << Expected{{Kind::KeyPieceElsewhere, 1}} << u"в подсказката на въпрос 3"_s;
    // Both wrong sentences open with "Цяло", the key with "Адрес": the odd one out is the key.
    QTest::newRow("the key alone opens with another word")
        << QList<Change>{{u"questions/0/choices"_s, R"(["Адрес на място в паметта", "Цяло число в паметта", "Цяло число без знак"])"},
                         {u"questions/0/explanation"_s, R"(["Указателят съхранява адрес в паметта.", "Цяло число в паметта се пази в p^, а не в p.",
                            "Цяло число без знак също се пази в p^."])"}}
        << Expected{{Kind::KeyOddFirstWord, 1}} << u"започват с една и съща дума („Цяло“)"_s;
    // As in the row above, but one wrong choice now opens with "Адрес" too. The wrong ones no
    // longer share a first word, so the key does not stand out.
    QTest::newRow("clean: a wrong sentence opens as the key does")
        << QList<Change>{{u"questions/0/choices"_s, R"(["Адрес на място в паметта", "Адрес на самата променлива", "Цяло число без знак"])"},
                         {u"questions/0/explanation"_s, R"(["Указателят съхранява адрес в паметта.", "Адрес на самата променлива дава @p.",
                            "Цяло число без знак се пази в p^."])"}}
        << Expected{} << QString();
    // Both wrong results open with 5, the key with 6: a printed result is judged by its units.
    QTest::newRow("clean: printed results are not judged by their first word")
        << QList<Change>{{u"questions/1/choices"_s, R"(["5 и 3", "6 и 2", "5 и 2"])"},
                         {u"questions/1/explanation"_s, R"(["p^ е 2, затова се извежда 6 и 2.", "Отговорът 5 и 3 събира.", "Отговорът 5 и 2 събира."])"}}
        << Expected{} << QString();
    // "625" is "526" read backwards, and "62" begins it: the key is where both come from.
    QTest::newRow("the key is a wrong result reversed")
        << QList<Change>{{u"questions/1/choices"_s, R"(["526", "625", "7"])"},
                         {u"questions/1/explanation"_s, R"(["Извлича се от върха.", "Отговорът 526 извлича от дъното.", "Отговорът 7 събира."])"}}
        << Expected{{Kind::KeyEchoesResult, 2}} << u"прочетен отзад напред"_s;
    // "7 9 4" is the key "7 9 4 5" without its last value. The other wrong result, "5 9 4 7", only
    // swaps the ends: the key read backwards would be "5 4 9 7".
    QTest::newRow("the key continues a wrong result")
        << QList<Change>{{u"questions/1/choices"_s, R"(["7 9 4", "7 9 4 5", "5 9 4 7"])"},
                         {u"questions/1/explanation"_s, R"(["Извлича се от началото.", "Отговорът 7 9 4 спира рано.", "Отговорът 5 9 4 7 разменя краищата."])"}}
        << Expected{{Kind::KeyEchoesResult, 2}} << u"„7 9 4“"_s;
    // The key "8 4 1" reads "1 4 8" backwards, which is neither wrong result. "8 1" leaves out a
    // value from the middle, so it does not begin the key either.
    QTest::newRow("clean: wrong results that neither reverse nor begin the key")
        << QList<Change>{{u"questions/1/choices"_s, R"(["4 8 1", "8 4 1", "8 1"])"},
                         {u"questions/1/explanation"_s, R"(["8 застава в началото.", "Отговорът 4 8 1 слага всичко в края.", "Отговорът 8 1 губи 4."])"}}
        << Expected{} << QString();
    // One line per choice: the line of "5" talks of "23".
    QTest::newRow("explanation line of one choice quotes another")
        << QList<Change>{{u"questions/1/explanation"_s,
                          R"(["p^ е 2, затова се извежда 6.", "Отговорът 23 долепя цифрите.", "Отговорът 5 събира, вместо да умножава."])"}}
        << Expected{{Kind::ExplanationSwapped, 2}} << u"за отговора „5“ говори за отговора „23“"_s;
    // The line about the key comes first although the key is the second choice; the lines of the
    // wrong choices follow in their order, "5" and then "23". Swapping those last two gives the
    // row above.
    QTest::newRow("clean: explanation lines in the order of the choices")
        << QList<Change>{{u"questions/1/explanation"_s,
                          R"(["p^ е 2, затова се извежда 6.", "Отговорът 5 събира, вместо да умножава.", "Отговорът 23 долепя цифрите."])"}}
        << Expected{} << QString();
}

// Writes the edited bank to disk and reads it back with TestBank::load, so each row also has to
// pass the loader. An edit the loader refuses fails there, with its errors printed, before the
// check runs.
void BankReviewTest::warnings()
{
    QFETCH(QList<Change>, changes);
    QFETCH(Expected, expected);
    QFETCH(QString, says);

    QJsonValue root = QJsonDocument::fromJson(CleanBank).object();
    for (const Change &change : changes) {
        // Left without a value, the optional asks for the key to be removed. That differs from a
        // JSON null, which would be a value to store.
        std::optional<QJsonValue> value;
        if (!change.value.isEmpty()) {
            QJsonParseError error;
            // QJsonDocument takes only an array or an object at the top level, while many rows
            // give a bare string. The brackets turn "6" into ["6"], and the first element is then
            // the value itself, whatever its type.
            const QJsonDocument document = QJsonDocument::fromJson("[" + change.value + "]", &error);
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            value = document.array().first();
        }
        root = Changed(root, change.path.split(u'/'), value);
    }
    // A new folder for each row, deleted when the function returns, even through a failed check.
    // No bank is left over for the next row to read.
    QTemporaryDir dir;
    QFile file(dir.filePath(u"bank.json"_s));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(root.toObject()).toJson());
    // Writes are buffered, so the file has to be closed before load() opens it, or the loader
    // could find it empty or cut short.
    file.close();
    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(dir.path(), &errors);
    QVERIFY2(bank, qPrintable(errors.join(u'\n')));

    const QList<BankWarning> warnings = ReviewBank(*bank);
    QStringList sentences;
    Expected found;
    for (const BankWarning &warning : warnings) {
        sentences << warning.sentence;
        found.append({warning.kind, warning.question});
        // The number in the sentence must agree with the one in the warning: question 4 has to
        // open with "Въпрос 4: ". This is checked for every warning, while the says column looks
        // only at the first.
        QVERIFY2(warning.sentence.startsWith(u"Въпрос %1: "_s.arg(warning.question)), qPrintable(warning.sentence));
    }
    // Order and repeats count as well as content. On a mismatch the message prints the sentences
    // found, which show the faulty question directly.
    QVERIFY2(found == expected, qPrintable(sentences.join(u'\n')));
    // A failed comparison above has already returned, so first() is reached with an empty list
    // only if a row gives says but expects no warning. Rows that expect none must leave says
    // empty.
    if (!says.isEmpty())
        QVERIFY2(sentences.first().contains(says), qPrintable(sentences.first()));
}

// The shipped test holds itself to more than the check asks: its explanations say of every
// wrong choice why it is wrong.
void BankReviewTest::shippedExplanationsNameEveryWrongChoice()
{
    QStringList errors;
    const std::optional<TestBank> bank = TestBank::load(QStringLiteral(DLT_SHIPPED_BANK_DIR), &errors);
    QVERIFY2(bank, qPrintable(errors.join(u'\n')));
    // Gathered over the whole bank before the check below, so that one run lists every gap and not
    // just the first.
    QStringList unnamed;
    // Questions and choices are counted from 1, to match the correct answer's number and the
    // message; the lists are indexed one lower.
    for (int q = 1; q <= bank->questionCount(); ++q) {
        const TestBank::Question &question = bank->questions[q - 1];
        // The bank keeps this as text. It serves both to skip the key and, less one, to index it,
        // so it relies on a loaded bank holding a number between 1 and the number of choices.
        const int correct = question.correct.toInt();
        // The key is passed along with each wrong choice because fragments can share statements
        // with it, and quoting a shared one says nothing about the wrong choice.
        for (int c = 1; c <= question.choices.size(); ++c)
            if (c != correct && !ExplanationNamesChoice(question.explanation, question.choices[c - 1], question.choices[correct - 1]))
                unnamed << u"question %1, choice %2"_s.arg(q).arg(c);
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u"; "_s)));
}

// Starts a QCoreApplication only, so the test needs no display. A test added here that uses fonts,
// pixmaps or widgets would need QTEST_MAIN instead.
QTEST_GUILESS_MAIN(BankReviewTest)
#include "tst_bankreview.moc"
