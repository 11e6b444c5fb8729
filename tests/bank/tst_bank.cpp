// The test bank: the shipped test as the build embeds it, the accessors by group and index,
// the author's source format and the faults that reject a bank.
#include "bank/testbank.h"
#include "jsonedit.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Loads banks from the embedded resource, from the data folders and from temporary folders, and
// compares what the accessors return with what the JSON says. Index 0 of an accessor stands for
// the test as a whole and 1 onwards for its questions. The tests of faults start from one valid
// bank, change it with Changed, write it through BankFolder and compare the complete list of
// errors that TestBank::load gives back.
const QString DataDir = QStringLiteral(DLT_TEST_DATA "/../data");

// A small valid bank; each faulty row changes one thing in it. Question 1 and the opening
// picture use p.png, which the fixture writes beside it.
const QByteArray ValidBank = R"({
  "title": "Проба - ",
  "topic": "Кратък тест",
  "author": "Автор на теста: учител",
  "code": "kt_try",
  "choiceCount": 3,
  "expectedResults": ["Първи ред", "Втори ред"],
  "directions": "Указания",
  "textbooks": {"heading": "Литература", "books": ["Учебник за 10. клас"]},
  "openingPicture": "p.png",
  "questions": [
    {"text": "Въпрос едно", "hint": "Подсказка", "choices": ["а", "б", "в"], "correct": 1, "weight": 2,
     "explanation": "Обяснение едно", "picture": "p.png"},
    {"text": "Въпрос две", "choices": ["г", "д", "е"], "correct": 3, "weight": "0.5",
     "explanation": "Обяснение две"}
  ]
})";

// Parses the constant anew on each call, so a test can change its copy freely. A slip in the
// constant would give an empty object without a word; rejectsFaultyBank guards against that by
// loading the unchanged bank first.
QJsonObject ValidObject()
{
    return QJsonDocument::fromJson(ValidBank).object();
}

using dlt::test::Changed;

// A temporary bank folder that lives as long as the object. It starts with a readable p.png and an
// undecodable broken.png but no bank.json; a test that calls no write() therefore has a folder
// without a bank.
class BankFolder
{
public:
    BankFolder()
    {
        QImage image(20, 10, QImage::Format_RGB32);
        image.fill(Qt::red);
        image.save(m_dir.filePath(u"p.png"_s));
        QFile broken(m_dir.filePath(u"broken.png"_s));
        broken.open(QIODevice::WriteOnly);
        broken.write("this is not a picture");
    }

    QString path() const { return m_dir.path(); }

    // Replaces bank.json as a whole, so one folder can serve several loads in turn. The file is
    // closed when the function returns, which puts the content on disk before the test loads it. A
    // failed QVERIFY leaves only this helper: the test is marked as failed but goes on.
    void write(const QByteArray &json) const
    {
        QFile file(m_dir.filePath(u"bank.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(json);
    }
    void write(const QJsonObject &object) const { write(QJsonDocument(object).toJson()); }

private:
    QTemporaryDir m_dir;
};

// For banks expected to load: the errors are printed, so a failing QVERIFY in the caller comes
// with the reason. Tests that expect errors call TestBank::load themselves to compare the list.
std::optional<TestBank> Load(const QString &folder)
{
    QStringList errors;
    std::optional<TestBank> bank = TestBank::load(folder, &errors);
    if (!bank)
        qWarning() << errors;
    return bank;
}

// The least a question needs: text, choices and the correct answer. Its three choices have to
// match the choiceCount of 3 in the bank that uses it.
QJsonObject QuestionObject(int n)
{
    return QJsonObject{{u"text"_s, u"Въпрос %1"_s.arg(n)},
                       {u"choices"_s, QJsonArray{u"а"_s, u"б"_s, u"в"_s}},
                       {u"correct"_s, 1}};
}

} // namespace

// Qt Test calls a slot ending in _data first and then runs the slot of the same name once for each
// row it added; a new pair has to keep that naming.
class TestBankTest : public QObject
{
    Q_OBJECT

private slots:
    void builtinBankIsTheEmbeddedFolder();
    void shippedTest();
    void testLevelItemsAtIndexZero();
    void rowsBeyondTheEndAreEmpty();
    void pictureKindsAndPictures_data();
    void pictureKindsAndPictures();
    void questionRowsOfTheTestBanks_data();
    void questionRowsOfTheTestBanks();
    void authorForms();
    void sixtyNineQuestionsFitSeventyDoNot();
    void rejectsFaultyBank_data();
    void rejectsFaultyBank();
    void rejectsUnreadableFile_data();
    void rejectsUnreadableFile();
    void reportsEveryFault();
};

// The build embeds DLT_BANK_DIR; what BuiltinBank() reads from ":/bank" must be that folder.
void TestBankTest::builtinBankIsTheEmbeddedFolder()
{
    // Comes first so that a resource left out of the link is reported as such, and not as a
    // puzzling difference between two banks.
    QVERIFY2(QFile::exists(u":/bank/bank.json"_s), "the bank resource is not linked into the executable");
    const TestBank &builtin = BuiltinBank();
    const std::optional<TestBank> folder = Load(QStringLiteral(DLT_BANK_DIR));
    QVERIFY(folder);
    QCOMPARE(builtin.metadata, folder->metadata);
    QCOMPARE(builtin.questions.size(), folder->questions.size());
    // Runs from 0 to questionCount() inclusive, because index 0 holds the test's own texts and
    // opening picture. A bank of 20 questions gives 21 passes.
    for (int q = 0; q <= builtin.questionCount(); ++q) {
        QCOMPARE(builtin.questionText(q), folder->questionText(q));
        QCOMPARE(builtin.answerList(q), folder->answerList(q));
        QCOMPARE(builtin.explanation(q), folder->explanation(q));
        QCOMPARE(builtin.picture(PictureSet::Question, q), folder->picture(PictureSet::Question, q));
    }
}

// The same expectations hold whichever bank the build embeds; only the source of the bank and the
// path of its opening picture differ between the two branches.
void TestBankTest::shippedTest()
{
#if DLT_BUILTIN_IS_SHIPPED
    const TestBank &bank = BuiltinBank();
    const QString resource = u":/bank/opening.jpg"_s;
#else
    // This build embeds another bank; the shipped one is checked from its folder.
    const std::optional<TestBank> loaded = Load(QStringLiteral(DLT_SHIPPED_BANK_DIR));
    QVERIFY(loaded);
    const TestBank &bank = *loaded;
    const QString resource = QStringLiteral(DLT_SHIPPED_BANK_DIR "/opening.jpg");
#endif
    // The metadata rows are title, topic, author, code, number of questions and number of choices,
    // in that order. The two numbers are kept as text, hence the comparison with "20" and "3".
    QCOMPARE(bank.metadataRow(3), u"KT_VELO7"_s);
    QCOMPARE(bank.metadataRow(4), u"20"_s);
    QCOMPARE(bank.metadataRow(5), u"3"_s);
    QCOMPARE(bank.questionCount(), 20);
    QCOMPARE(bank.choiceCount(), 3);
    // The window caption is row 0 directly followed by "Версия 1.21": the title ends in a mark and a
    // blank, so that the two read apart.
    QVERIFY2(QRegularExpression(u"[.\\-–] $"_s).match(bank.metadataRow(0)).hasMatch(), qPrintable(bank.metadataRow(0)));
    QVERIFY(!bank.metadataRow(1).isEmpty());
    QVERIFY(bank.metadataRow(2).startsWith(u"Автор на теста: "_s));

    // Row 0 of a question's list is its hint and the choices follow from row 1, so a row's index
    // is also the choice's number: the correct answer "2" is the row "3 3".
    QCOMPARE(bank.answerList(2), (QStringList{u"Начертайте двете заделени места и стрелките на p и q след всеки ред."_s,
                                              u"8 3"_s, u"3 3"_s, u"5 3"_s}));
    QCOMPARE(bank.correctAnswerRow(2), u"2"_s);
    QCOMPARE(bank.weightRow(2), u"1"_s);

    // At index 0 the same accessor gives the textbooks: the heading first, then one row per book.
    // Seven rows are the heading and six books.
    const QStringList textbooks = bank.answerList(0);
    QCOMPARE(textbooks.size(), 7);
    QCOMPARE(textbooks.first(), u"Списък на използваната литература и на одобрените учебници"_s);
    QVERIFY(!textbooks.contains(QString()));

    // Two line breaks mean at least three lines of text.
    QVERIFY(bank.questionText(0).count(u'\n') >= 2);
    QVERIFY(bank.explanation(0).count(u'\n') >= 2);

    QCOMPARE(bank.pictureKindRow(PictureSet::Question, 0), u"1"_s);
    // The size limits below allow at most 214 x 211 pixels: 214 * 15 + 150 = 3360 and 211 * 15 +
    // 150 = 3315 fit, while one pixel more gives 3375 and 3330.
    const QImage opening = bank.picture(PictureSet::Question, 0);
    QVERIFY(!opening.isNull());
    QCOMPARE(QImageReader::imageFormat(resource), QByteArray("jpeg"));
    QCOMPARE(opening, QImage(resource));
    // Seen whole in the picture box at the window's design size: its client area is 3370 x 3320
    // twips, the view starts 150 twips in (past the scroll bars), at 15 twips per pixel.
    QVERIFY2(opening.width() * 15 + 150 <= 3370 && opening.height() * 15 + 150 <= 3320,
             qPrintable(u"%1 x %2 px"_s.arg(opening.width()).arg(opening.height())));

    // Collects the correct answers of all twenty questions. The comparison after the loop needs
    // each of the three positions to be right at least once, so a bank with its answers all in one
    // place fails.
    QSet<QString> correctRows;
    int withHint = 0;
    for (int q = 1; q <= 20; ++q) {
        const QByteArray where = "question " + QByteArray::number(q);
        QVERIFY2(!bank.questionText(q).trimmed().isEmpty(), where);
        QVERIFY2(!bank.explanation(q).trimmed().isEmpty(), where);
        // toInt() gives 0 for a row that is not a number, so the range check below catches that
        // case too.
        const int correct = bank.correctAnswerRow(q).toInt();
        QVERIFY2(correct >= 1 && correct <= 3, where);
        correctRows.insert(bank.correctAnswerRow(q));
        QCOMPARE(bank.weightRow(q), u"1"_s);
        // The hint and three choices; the hint's row is there even when it is empty, which is why
        // the hints are counted separately.
        QCOMPARE(bank.answerList(q).size(), 4);
        QVERIFY2(!bank.hasPicture(PictureSet::Question, q) && !bank.hasPicture(PictureSet::Explanation, q), where);
        withHint += bank.answerRow(q, 0).isEmpty() ? 0 : 1;
    }
    QCOMPARE(correctRows, (QSet<QString>{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(withHint, 20); // every question has a hint: the check warns of an empty one
}

void TestBankTest::testLevelItemsAtIndexZero()
{
    // This bank fills each of the index 0 items, so it shows what they hold when the author wrote
    // them.
    const std::optional<TestBank> six = Load(DataDir + u"/bank-six"_s);
    QVERIFY(six);
    QCOMPARE(six->metadata,
             (QStringList{u"Фигури и числа - "_s, u"Тест с шест възможни отговора"_s,
                          u"Автор на теста: учител по математика"_s, u"kt_six"_s, u"6"_s, u"6"_s}));
    // A list of lines and a string with "\n" hold the same multi-line text.
    QCOMPARE(six->questionText(0), u"Ученикът пресмята степени и произведения,\nразпознава прости числа и геометрични фигури."_s);
    QCOMPARE(six->explanation(0), u"Всеки въпрос има шест възможни отговора, от които само един е верен.\nВъпросите имат различна тежест."_s);
    QCOMPARE(six->answerList(0).first(), u"Използвана литература"_s);
    QCOMPARE(six->answerList(0).size(), 4);

    // In these rows index 0 carries a sentence, not a number, and it comes back exactly as
    // written, spelling included. Code that turns rows into numbers has to begin with question 1.
    QCOMPARE(six->correctAnswerRow(0), u"Верните отговори - въвеждат се с цифри, като този ред се счита за нулев"_s);
    QCOMPARE(six->weightRow(0), u"Тежест на въпрои - въвеждат се с цифри, като този ред се счита за нулев"_s);
    QCOMPARE(six->auxiliaryRow(0), u"Текст за подсказващ въпрос"_s);
    QCOMPARE(six->pictureKindRow(PictureSet::Explanation, 0),
             u"Всеки ред отразява вида графика за въпрос като този ред е нулев"_s);
    // A sentence in the kind row is no picture flag: the explanation set has nothing at index 0,
    // and asking for it gives a null image.
    QVERIFY(!six->hasPicture(PictureSet::Explanation, 0));
    QVERIFY(six->picture(PictureSet::Explanation, 0).isNull());

    // Row 0 of the question set flags the opening picture.
    QCOMPARE(six->pictureKindRow(PictureSet::Question, 0), u"1"_s);
    QCOMPARE(six->picture(PictureSet::Question, 0).size(), QSize(320, 240));

    // The opposite case: without an opening picture the row is "0", not empty, while the texts at
    // index 0 still read normally.
    const std::optional<TestBank> five = Load(DataDir + u"/bank-five"_s);
    QVERIFY(five);
    QCOMPARE(five->pictureKindRow(PictureSet::Question, 0), u"0"_s);
    QVERIFY(!five->hasPicture(PictureSet::Question, 0));
    QVERIFY(five->picture(PictureSet::Question, 0).isNull());
    QCOMPARE(five->questionText(0), u"Ученикът познава единиците за информация,\nустройствата на компютъра и бройните системи."_s);
    QCOMPARE(five->explanation(0), u"Всеки въпрос има пет възможни отговора.\nСамо един от тях е верен."_s);
}

void TestBankTest::rowsBeyondTheEndAreEmpty()
{
    const std::optional<TestBank> six = Load(DataDir + u"/bank-six"_s);
    QVERIFY(six);
    // Metadata has rows 0 to 5, so 6 is the first one past the end.
    QCOMPARE(six->metadataRow(6), QString());
    QCOMPARE(six->metadataRow(-1), QString());
    // Question 1 has its hint in row 0 and six choices in rows 1 to 6, so 7 is one too far. At
    // index 0 the heading and three books fill rows 0 to 3, so 4 is.
    QCOMPARE(six->answerRow(1, 7), QString());
    QCOMPARE(six->answerRow(1, -1), QString());
    QCOMPARE(six->answerRow(0, 4), QString());
    // 7 is the first number after this bank's six questions, 69 the highest a full bank can have,
    // 70 one beyond that, and -1 lies below the range.
    for (int q : {7, 69, 70, -1}) {
        QCOMPARE(six->questionText(q), QString());
        QCOMPARE(six->explanation(q), QString());
        QCOMPARE(six->auxiliaryRow(q), QString());
        QCOMPARE(six->answerList(q), QStringList());
        QCOMPARE(six->correctAnswerRow(q), QString());
        QCOMPARE(six->weightRow(q), QString());
        // Outside the bank the kind row is empty, whereas an existing question without a picture
        // gives "0".
        QCOMPARE(six->pictureKindRow(PictureSet::Question, q), QString());
        QVERIFY(!six->hasPicture(PictureSet::Explanation, q));
        QVERIFY(six->picture(PictureSet::Question, q).isNull());
    }
}

void TestBankTest::pictureKindsAndPictures_data()
{
    // Each row names one question and the sizes its two pictures should have. Together the rows
    // cover a picture in either set, in both and in none, so a mix-up of the sets shows as a wrong
    // size or a missing picture.
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("question");
    QTest::addColumn<QSize>("questionPicture");    // empty: none
    QTest::addColumn<QSize>("explanationPicture"); // empty: none

    // 400x300 px is 6000x4500 twips, larger than the 3400x3350 of the picture box; 100x80 is smaller.
    QTest::newRow("six: large question picture only") << u"bank-six"_s << 2 << QSize(400, 300) << QSize();
    QTest::newRow("six: small JPEG explanation picture only") << u"bank-six"_s << 4 << QSize() << QSize(100, 80);
    QTest::newRow("six: both pictures") << u"bank-six"_s << 5 << QSize(240, 180) << QSize(240, 180);
    QTest::newRow("six: no picture") << u"bank-six"_s << 1 << QSize() << QSize();
    QTest::newRow("five: large explanation picture only") << u"bank-five"_s << 1 << QSize() << QSize(400, 300);
    QTest::newRow("five: small question picture only") << u"bank-five"_s << 3 << QSize(100, 80) << QSize();
    QTest::newRow("five: JPEG question and PNG explanation") << u"bank-five"_s << 4 << QSize(200, 100) << QSize(300, 150);
    QTest::newRow("five: no picture") << u"bank-five"_s << 5 << QSize() << QSize();
}

void TestBankTest::pictureKindsAndPictures()
{
    QFETCH(QString, bank);
    QFETCH(int, question);
    QFETCH(QSize, questionPicture);
    QFETCH(QSize, explanationPicture);
    const std::optional<TestBank> loaded = Load(DataDir + u'/' + bank);
    QVERIFY(loaded);
    // Pairs each set with its expected size so that both go through the same three checks.
    const std::pair<PictureSet, QSize> sets[] = {{PictureSet::Question, questionPicture},
                                                 {PictureSet::Explanation, explanationPicture}};
    for (const auto &[set, size] : sets) {
        QCOMPARE(loaded->pictureKindRow(set, question), size.isEmpty() ? u"0"_s : u"1"_s);
        QCOMPARE(loaded->hasPicture(set, question), !size.isEmpty());
        // A default QSize is -1 x -1, but a null QImage reports 0 x 0, so "no picture" has to be
        // translated before the sizes are compared.
        QCOMPARE(loaded->picture(set, question).size(), size.isEmpty() ? QSize(0, 0) : size);
    }
}

void TestBankTest::questionRowsOfTheTestBanks_data()
{
    // The numbers are expected as text because the accessors return rows of text. The two banks
    // write the weight 0.5 differently, once as a JSON text and once as a JSON number, and both
    // have to read back as "0.5".
    QTest::addColumn<QString>("bank");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("correct");
    QTest::addColumn<QString>("weight");
    QTest::addColumn<QString>("hint");
    QTest::addColumn<QString>("lastChoice");

    QTest::newRow("six: weight 1, hint") << u"bank-six"_s << 1 << u"4"_s << u"1"_s
                                         << u"Удвоете числото 1 десет пъти."_s << u"20"_s;
    QTest::newRow("six: weight as text 0.5, first choice correct")
        << u"bank-six"_s << 3 << u"1"_s << u"0.5"_s << u"Простото число има точно два делителя."_s << u"21"_s;
    QTest::newRow("six: weight 3, no hint") << u"bank-six"_s << 4 << u"3"_s << u"3"_s << QString() << u"540"_s;
    QTest::newRow("six: sixth choice correct") << u"bank-six"_s << 6 << u"6"_s << u"2"_s << QString() << u"56"_s;
    QTest::newRow("five: weight as number 0.5") << u"bank-five"_s << 3 << u"4"_s << u"0.5"_s << QString() << u"13"_s;
    // The fifth and last choice is correct here, as the sixth is in the other bank: the highest
    // answer number follows the bank's own choiceCount.
    QTest::newRow("five: fifth choice correct, weight 3")
        << u"bank-five"_s << 5 << u"5"_s << u"3"_s << u"Тя е бърза и временна."_s << u"Оперативната памет (RAM)"_s;
}

void TestBankTest::questionRowsOfTheTestBanks()
{
    QFETCH(QString, bank);
    QFETCH(int, question);
    QFETCH(QString, correct);
    QFETCH(QString, weight);
    QFETCH(QString, hint);
    QFETCH(QString, lastChoice);
    const std::optional<TestBank> loaded = Load(DataDir + u'/' + bank);
    QVERIFY(loaded);
    QCOMPARE(loaded->correctAnswerRow(question), correct);
    QCOMPARE(loaded->weightRow(question), weight);
    QCOMPARE(loaded->answerRow(question, 0), hint);
    // One row more than the choices, for the hint. The last choice therefore sits at index
    // choiceCount(), which is 6 in bank-six and 5 in bank-five; a hint counted as a choice would
    // shift it.
    QCOMPARE(loaded->answerList(question).size(), loaded->choiceCount() + 1);
    QCOMPARE(loaded->answerRow(question, loaded->choiceCount()), lastChoice);
}

// What a test author may write: lines as a list or one text, Windows line ends, a choice
// of several lines, numbers as text, optional keys left out, comments.
void TestBankTest::authorForms()
{
    BankFolder folder;
    // In a raw string \r\n stays as four characters and becomes a Windows line end only when the
    // JSON is parsed, which is the input wanted here.
    folder.write(QByteArray(R"({
      "comment": "kept for the author only",
      "code": "KT_FORMS",
      "choiceCount": 2,
      "questions": [
        {"text": "Ред 1\r\nРед 2", "choices": [["begin", "end;"], "nil"], "correct": "2",
         "explanation": ["Първи ред", "", "Трети ред"], "auxiliary": "Справка", "picture": "",
         "comment": 1},
        {"text": ["Само един ред"], "choices": ["да", "не"], "correct": 1, "weight": 1.25, "hint": null}
      ]
    })"));
    const std::optional<TestBank> bank = Load(folder.path());
    QVERIFY(bank);
    // The title, topic and author left out give empty rows and do not close the gap: the code
    // stays in row 3.
    QCOMPARE(bank->metadata, (QStringList{QString(), QString(), QString(), u"KT_FORMS"_s, u"2"_s, u"2"_s}));
    QCOMPARE(bank->questionText(1), u"Ред 1\nРед 2"_s);
    // The missing hint still takes row 0, and the choice written as two lines is joined into one
    // row, so "nil" keeps the number 2 that "correct" refers to.
    QCOMPARE(bank->answerList(1), (QStringList{QString(), u"begin\nend;"_s, u"nil"_s}));
    QCOMPARE(bank->correctAnswerRow(1), u"2"_s);
    QCOMPARE(bank->weightRow(1), u"1"_s); // no weight given: 1
    // A blank line between two others is part of the text and is kept.
    QCOMPARE(bank->explanation(1), u"Първи ред\n\nТрети ред"_s);
    QCOMPARE(bank->auxiliaryRow(1), u"Справка"_s);
    // An empty picture name means no picture; it is not taken as a missing file.
    QVERIFY(!bank->hasPicture(PictureSet::Question, 1));
    QCOMPARE(bank->questionText(2), u"Само един ред"_s);
    QCOMPARE(bank->weightRow(2), u"1.25"_s);
    // A hint of null counts the same as no hint.
    QCOMPARE(bank->answerRow(2, 0), QString());
    // Without textbooks the list is empty: no heading row is made up for it.
    QCOMPARE(bank->answerList(0), QStringList());
    QCOMPARE(bank->questionText(0), QString());
    QVERIFY(bank->picture(PictureSet::Question, 0).isNull());
}

void TestBankTest::sixtyNineQuestionsFitSeventyDoNot()
{
    // Builds the largest bank that fits and loads it before adding one question more, so both
    // sides of the limit are tested with otherwise equal content.
    QJsonArray questions;
    for (int n = 1; n <= MaxQuestions; ++n)
        questions.append(QuestionObject(n));
    QJsonObject root{{u"code"_s, u"KT_MANY"_s}, {u"choiceCount"_s, 3}, {u"questions"_s, questions}};
    BankFolder folder;
    folder.write(root);
    const std::optional<TestBank> full = Load(folder.path());
    QVERIFY(full);
    QCOMPARE(full->metadataRow(4), u"69"_s);
    QCOMPARE(full->questionText(69), u"Въпрос 69"_s);

    questions.append(QuestionObject(70));
    // The object holds its own copy of the array, so appending to questions does not reach it
    // until the array is assigned again.
    root[u"questions"_s] = questions;
    folder.write(root);
    QStringList errors;
    QVERIFY(!TestBank::load(folder.path(), &errors));
    QCOMPARE(errors, QStringList{u"The bank has 70 questions; at most 69 fit."_s});
}

void TestBankTest::rejectsFaultyBank_data()
{
    // The value is JSON source, not plain text: a string needs its own quotes, as in "b", while 4
    // without them is a number. An empty value takes the key away, so an empty JSON string has to
    // be written as two quotes.
    QTest::addColumn<QString>("path");    // where ValidBank is changed
    QTest::addColumn<QByteArray>("value"); // the new JSON value; empty: the key is removed
    QTest::addColumn<QString>("message");  // the one sentence expected

    auto row = [](const char *tag, const char *path, const QByteArray &value, const QString &message) {
        QTest::newRow(tag) << QString::fromUtf8(path) << value << message;
    };
    row("correct answer above the choices", "questions/1/correct", "4",
        u"Question 2: the correct answer 4 is outside 1..3."_s);
    row("correct answer zero", "questions/0/correct", "0", u"Question 1: the correct answer 0 is outside 1..3."_s);
    row("correct answer a letter", "questions/1/correct", R"("b")",
        u"Question 2: the correct answer \"b\" is not a choice number."_s);
    row("correct answer a fraction", "questions/1/correct", "1.5",
        u"Question 2: the correct answer 1.5 is not a choice number."_s);
    row("correct answer missing", "questions/1/correct", "",
        u"Question 2 has no correct answer (\"correct\", the number of the right choice)."_s);
    row("fewer choices than the bank's count", "questions/1/choices", R"(["г", "д"])",
        u"Question 2 has 2 choices; every question of this bank has exactly 3."_s);
    row("more choices than the bank's count", "questions/0/choices", R"(["а", "б", "в", "г"])",
        u"Question 1 has 4 choices; every question of this bank has exactly 3."_s);
    row("empty choice", "questions/1/choices", R"(["г", " ", "е"])", u"Question 2: choice 2 is empty."_s);
    row("choices missing", "questions/0/choices", "", u"Question 1 has no \"choices\"."_s);
    row("choice a number", "questions/0/choices", R"(["а", 2, "в"])",
        u"Question 1: \"choice 2\" must be a text or a list of lines."_s);
    row("weight zero", "questions/0/weight", "0",
        u"Question 1: the weight 0 is not a positive number (write it like 1, 2 or 0.5)."_s);
    row("weight negative", "questions/1/weight", "-1",
        u"Question 2: the weight -1 is not a positive number (write it like 1, 2 or 0.5)."_s);
    row("weight a word", "questions/1/weight", R"("тежък")",
        u"Question 2: the weight \"тежък\" is not a positive number (write it like 1, 2 or 0.5)."_s);
    row("weight with a decimal comma", "questions/1/weight", R"("0,5")",
        u"Question 2: the weight \"0,5\" is not a positive number (write it like 1, 2 or 0.5)."_s);
    // A 1 with 400 zeros is far above the largest double, about 1.8e308. It is put in quotes to
    // reach the loader as text, and it has to be refused as no number at all.
    const QByteArray beyondDouble = "1" + QByteArray(400, '0');
    row("weight beyond a double, once taken and scored as 0", "questions/1/weight", '"' + beyondDouble + '"',
        u"Question 2: the weight \"%1\" is not a positive number (write it like 1, 2 or 0.5)."_s.arg(
            QString::fromLatin1(beyondDouble)));
    // 1e39 fits a double but not a single-precision number, whose largest value is about 3.4e38.
    // It is a valid positive number, so the complaint is about the range, and it shows the value
    // written out in full.
    row("weight beyond a single-precision sum", "questions/1/weight", "1e39",
        u"Question 2: the weight 1000000000000000000000000000000000000000 is outside 0.001..1000."_s);
    // Positive, yet below the smallest weight of 0.001, so this too is a matter of range.
    row("weight too small to count", "questions/1/weight", R"("0.0001")",
        u"Question 2: the weight \"0.0001\" is outside 0.001..1000."_s);
    row("empty question list", "questions", "[]", u"The bank has no question."_s);
    row("question list missing", "questions", "", u"The bank has no question."_s);
    row("question list an object", "questions", "{}",
        u"\"questions\" must be a list of questions, written between [ and ]."_s);
    row("question not an object", "questions/1", R"("Въпрос две")",
        u"Question 2 must be an object, written between { and }."_s);
    // The questions still have three choices each, but only the count is reported: a bad count
    // must not bring a complaint for every question.
    row("choice count seven", "choiceCount", "7", u"The choice count 7 is outside 1..6."_s);
    row("choice count zero", "choiceCount", "0", u"The choice count 0 is outside 1..6."_s);
    row("choice count missing", "choiceCount", "",
        u"The bank has no \"choiceCount\" (the number of choices of every question, 1..6)."_s);
    row("code missing", "code", "", u"The bank has no \"code\" (the test's code, the base name of its files)."_s);
    row("code blank", "code", R"("  ")", u"The bank has no \"code\" (the test's code, the base name of its files)."_s);
    row("code with a slash", "code", R"("KT/7")",
        u"The code \"KT/7\" may not contain blanks or any of \\ / : * ? \" < > |."_s);
    row("question text missing", "questions/0/text", "", u"Question 1 has no text."_s);
    row("question text of blank lines", "questions/1/text", R"(["", "  "])", u"Question 2 has no text."_s);
    row("question text a number", "questions/0/text", "5",
        u"Question 1: \"text\" must be a text or a list of lines."_s);
    // The path names a key the valid bank lacks, so the element is added and the correct "title"
    // stays. The unknown key is then the single fault.
    row("misspelt top-level key", "titel", R"("Проба")", u"Unknown key \"titel\" (did you mean \"title\"?)."_s);
    row("misspelt question key", "questions/1/hnt", R"("Подсказка")",
        u"Question 2: unknown key \"hnt\" (did you mean \"hint\"?)."_s);
    // A suggestion is given only for a key close to a known one; here the sentence ends without
    // it.
    row("unknown key far from any", "questions/0/difficulty", "3", u"Question 1: unknown key \"difficulty\"."_s);
    row("misspelt textbooks key", "textbooks/book", R"(["Учебник"])",
        u"Textbooks: unknown key \"book\" (did you mean \"books\"?)."_s);
    row("books not texts", "textbooks/books", "[1]",
        u"Textbooks: \"books\" must be a list of one-line texts, one per book."_s);
    row("title on two lines", "title", R"("Проба\nдве")", u"\"title\" must be one line."_s);
    row("author a list", "author", R"(["учител"])", u"\"author\" must be a text."_s);
    row("question picture missing", "questions/1/picture", R"("none.png")",
        u"Question 2: the question picture \"none.png\" is missing."_s);
    // broken.png exists, so the failure comes from decoding it. The end of the sentence is Qt's
    // own error text, and a change of its wording would fail this row.
    row("explanation picture unreadable", "questions/1/explanationPicture", R"("broken.png")",
        u"Question 2: the explanation picture \"broken.png\" cannot be read: Unsupported image format."_s);
    row("opening picture missing", "openingPicture", R"("gone.jpg")",
        u"The opening picture \"gone.jpg\" is missing."_s);
    // The name is refused for leading out of the folder, and the message does not speak of a
    // missing file.
    row("picture outside the bank folder", "questions/0/picture", R"("../p.png")",
        u"Question 1: the question picture \"../p.png\" must be a file inside the bank folder."_s);
}

// One fault, one sentence that names it (and its question), and no bank.
void TestBankTest::rejectsFaultyBank()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, value);
    QFETCH(QString, message);
    std::optional<QJsonValue> newValue;
    // QJsonDocument reads only an array or an object at the top level, so a bare value such as 4
    // is wrapped as [4] and taken out again. With no value, newValue stays empty and Changed
    // removes the key.
    if (!value.isEmpty())
        newValue = QJsonDocument::fromJson("[" + value + "]").array().first();
    const QJsonObject changed = Changed(ValidObject(), path.split(u'/'), newValue).toObject();

    BankFolder folder;
    // The unchanged bank has to load from this very folder first; the refusal afterwards can then
    // come only from the one change.
    folder.write(ValidObject());
    QVERIFY(Load(folder.path()));
    folder.write(changed);
    QStringList errors;
    QVERIFY(!TestBank::load(folder.path(), &errors));
    // Compares the whole list, so a second sentence that merely follows from the same fault fails
    // the row as well.
    QCOMPARE(errors, QStringList{message});
}

void TestBankTest::rejectsUnreadableFile_data()
{
    QTest::addColumn<QByteArray>("content"); // of bank.json; null: no file
    QTest::addColumn<QString>("message");

    QTest::newRow("missing comma, reported at its line")
        << QByteArray("{\n  \"code\": \"X\"\n  \"choiceCount\": 3\n}")
        << u"The file is not valid JSON: unterminated object at line 3, column 4 (offset 19)."_s;
    QTest::newRow("unterminated string")
        << QByteArray("{\n  \"code\": \"X,\n}")
        << u"The file is not valid JSON: unterminated string at line 3, column 2 (offset 18)."_s;
    QTest::newRow("trailing comma in a list")
        << QByteArray("{\"questions\": [1, 2,]}")
        << u"The file is not valid JSON: object is missing after a comma at line 1, column 22 (offset 21)."_s;
    // Empty but not null, so a bank.json of zero bytes is written; only the null array of the last
    // row means that there is no file.
    QTest::newRow("empty file") << QByteArray("")
                                << u"The file is not valid JSON: illegal value at line 1, column 1 (offset 0)."_s;
    QTest::newRow("a list instead of an object")
        << QByteArray("[]") << u"The file must hold one JSON object, written between { and }."_s;
    QTest::newRow("no bank.json") << QByteArray() << u"There is no bank.json in the folder %1."_s;
}

void TestBankTest::rejectsUnreadableFile()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    BankFolder folder;
    // isNull() and not isEmpty(), since the empty file has to be written. For the row without a
    // file the message is completed with the folder's path, which is known only now.
    if (!content.isNull())
        folder.write(content);
    else
        message = message.arg(QDir::toNativeSeparators(folder.path()));
    QStringList errors;
    QVERIFY(!TestBank::load(folder.path(), &errors));
    QCOMPARE(errors, QStringList{message});
}

// The author sees every fault at once, in the order of the file.
void TestBankTest::reportsEveryFault()
{
    QJsonObject root = ValidObject();
    // Changed returns an altered copy, so each call has to start from the result of the one before
    // for the three faults to add up.
    root = Changed(root, {u"questions"_s, u"0"_s, u"correct"_s}, QJsonValue(5)).toObject();
    root = Changed(root, {u"questions"_s, u"1"_s, u"weight"_s}, QJsonValue(0)).toObject();
    root = Changed(root, {u"questions"_s, u"1"_s, u"picture"_s}, QJsonValue(u"none.png"_s)).toObject();
    BankFolder folder;
    folder.write(root);
    QStringList errors;
    QVERIFY(!TestBank::load(folder.path(), &errors));
    // Question 2 gives two sentences, so loading goes on after a fault within a question as well
    // as from one question to the next.
    QCOMPARE(errors, (QStringList{
                         u"Question 1: the correct answer 5 is outside 1..3."_s,
                         u"Question 2: the weight 0 is not a positive number (write it like 1, 2 or 0.5)."_s,
                         u"Question 2: the question picture \"none.png\" is missing."_s,
                     }));
}

// QImage and QImageReader work without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestBankTest)
#include "tst_bank.moc"
