// dlt-author's core, without a window: the Bulgarian sentence of every fault that stops a
// test, with what to do; bank.json written from the author's form is the bank the program's
// build reads; pictures taken as they are when they fit and converted and sized when not; the
// command line's answers and exit codes.
#include "teacherbank.h"

#include "../fileio.h"
#include "tools/author/core/authorcheck.h"
#include "tools/author/core/authorcommand.h"
#include "tools/author/core/authorpicture.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;
using namespace dlt::test;

namespace {

// DLT_TEST_DATA has to be a string literal given by the build: it is joined with the next literal
// while compiling.
const QString DataDir = QStringLiteral(DLT_TEST_DATA "/../data");

using Edit = std::function<void(AuthorBank &)>;

} // namespace

// Lets a test table hold an Edit in a column and QFETCH take it out again. The macro specialises a
// Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestAuthorCore : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs each private slot as a test. A slot ending in _data only fills the table for
    // its namesake, which then runs once for each row, so the two names must stay paired.
    void faultSentences_data();
    void faultSentences();
    void writtenBankIsTheProgramsBank();
    void pictures_data();
    void pictures();
    void commandLine_data();
    void commandLine();
};

// Each row spoils one thing in a fresh teacher's bank and names the single note expected. Question
// 0 means a field of the whole test; other numbers count from 1, so an edit of questions[2] is
// reported as question 3.
void TestAuthorCore::faultSentences_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<int>("question");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("a code with a slash") << Edit([](AuthorBank &b) { b.code = u"KT/7"_s; }) << 0 << u"code"_s
                                         << u"Кодът „KT/7“ съдържа интервал или някой от знаците \\ / : * ? \" < > |. Махнете ги: кодът е част от имената на файловете."_s;
    QTest::newRow("seven choices") << Edit([](AuthorBank &b) { b.choiceCount = 7; }) << 0 << u"choiceCount"_s
                                   << u"Броят на отговорите е 7. Изберете от 1 до 6."_s;
    QTest::newRow("no question") << Edit([](AuthorBank &b) { b.questions.clear(); }) << 0 << u"questions"_s
                                 << u"Тестът няма нито един въпрос. Добавете въпрос."_s;
    QTest::newRow("seventy questions") << Edit([](AuthorBank &b) {
        // Adds 67 copies to the three questions, one question over the limit of 69. The copies
        // must bring no note of their own, since one note is expected.
        while (b.questions.size() < 70)
            b.questions << b.questions.first();
    }) << 0 << u"questions"_s << u"Тестът има 70 въпроса, а се побират най-много 69. Махнете излишните."_s;
    // Blanks and a line break alone count as no text.
    QTest::newRow("a blank question text") << Edit([](AuthorBank &b) { b.questions[2].text = u"  \n"_s; }) << 3
                                           << u"text"_s << u"Въпрос 3 няма условие. Напишете въпроса."_s;
    QTest::newRow("a choice too few") << Edit([](AuthorBank &b) { b.questions[0].choices.removeLast(); }) << 1
                                      << u"choices"_s
                                      << u"Въпрос 1 има 2 отговора, а всеки въпрос на теста има 3. Допишете или махнете отговори."_s;
    QTest::newRow("correct answer 0") << Edit([](AuthorBank &b) { b.questions[1].correct = 0; }) << 2 << u"correct"_s
                                      << u"Въпрос 2: верният отговор 0 не е между 1 и 3. Изберете номера на верния отговор."_s;
    // The weight is text, and two rules apply to it: "0" is refused as not positive, while 1001 in
    // the next row is a positive number outside the limits and gets another sentence.
    QTest::newRow("weight 0") << Edit([](AuthorBank &b) { b.questions[1].weight = u"0"_s; }) << 2 << u"weight"_s
                              << u"Въпрос 2: тежестта „0“ не е положително число. Напишете я с цифри и точка, например 1, 2 или 0.5."_s;
    QTest::newRow("weight 1001") << Edit([](AuthorBank &b) { b.questions[1].weight = u"1001"_s; }) << 2 << u"weight"_s
                                 << u"Въпрос 2: тежестта 1001 е извън 0.001..1000. Изберете тежест в тези граници."_s;
    // Takes away only the bytes; question 1 still names q1.png, which makes the picture missing
    // rather than absent by choice.
    QTest::newRow("a picture whose file is gone") << Edit([](AuthorBank &b) { b.pictureFiles.remove(u"q1.png"_s); })
                                                  << 1 << u"picture"_s
                                                  << u"Въпрос 1: картинката към въпроса „q1.png“ липсва. Изберете картинката отново или я махнете."_s;
    // Here the entry stays and its content is spoiled, so the picture is found but cannot be
    // decoded.
    QTest::newRow("a picture file that is no picture")
        << Edit([](AuthorBank &b) { b.pictureFiles[u"e2.png"_s] = "not a picture"; }) << 2 << u"explanationPicture"_s
        << u"Въпрос 2: картинката към обяснението „e2.png“ не може да бъде прочетена. Изберете картинка във вид JPEG или PNG."_s;
    // No bytes are stored under this name either, yet the one note expected is about the place,
    // not about a missing file.
    QTest::newRow("an opening picture outside the folder")
        << Edit([](AuthorBank &b) { b.openingPicture = u"../opening.png"_s; }) << 0 << u"openingPicture"_s
        << u"Началната картинка „../opening.png“ е извън папката на теста. Изберете я отново: тя ще бъде копирана в папката."_s;
}

void TestAuthorCore::faultSentences()
{
    QFETCH(Edit, edit);
    QFETCH(int, question);
    QFETCH(QString, field);
    QFETCH(QString, sentence);
    AuthorBank bank = TeacherBank();
    // Checked before the edit, so that the note found afterwards can come only from the edit.
    QVERIFY(CheckAuthorBank(bank).isEmpty());
    edit(bank);
    const QList<AuthorNote> notes = CheckAuthorBank(bank);
    // QCOMPARE leaves the function on a mismatch, so first() below is never called on an empty
    // list.
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first().severity, AuthorNote::Severity::Error);
    QCOMPARE(notes.first().question, question);
    QCOMPARE(notes.first().field, field);
    QCOMPARE(notes.first().sentence, sentence);
    // The loader, which the build of a test runs, refuses the same bank.
    QVERIFY(!LoaderFaults(bank).isEmpty());
}

// Fills the fields the teacher's bank leaves empty, sends the bank through the loader and compares
// the result with ToTestBank's direct conversion of the same bank, or with the values set here.
void TestAuthorCore::writtenBankIsTheProgramsBank()
{
    AuthorBank bank = TeacherBank();
    bank.expectedResults = u"Ученикът:\n- брои повторенията на цикъл."_s;
    bank.textbooksHeading = u"Литература"_s;
    bank.books = {u"Информатика за 9. клас"_s, u"Програмиране на Паскал"_s};
    // The line break and the two leading blanks must survive the writing and reading. Indexes here
    // count from 0 and the bank's rows from 1, so this choice is answerRow(1, 3) below.
    bank.questions[0].choices[2] = u"for i := 0 to 4 do\n  writeln(i)"_s; // a program fragment
    bank.questions[1].hint.clear();                                           // written empty: a warning
    bank.questions[2].hasHint = false;                                        // none at all: a warning
    bank.questions[2].weight = u"0.5"_s;
    std::optional<TestBank> loaded;
    // Has to come first: the lines below dereference loaded, which is filled only when the bank
    // loads.
    QCOMPARE(LoaderFaults(bank, &loaded), QStringList());
    const TestBank direct = ToTestBank(bank);
    QCOMPARE(loaded->metadata, direct.metadata);
    QCOMPARE(loaded->expectedResults, direct.expectedResults);
    // The heading and the books become one list, with the heading in front.
    QCOMPARE(loaded->textbooks, (QStringList{u"Литература"_s, u"Информатика за 9. клас"_s, u"Програмиране на Паскал"_s}));
    QCOMPARE(loaded->answerRow(1, 3), u"for i := 0 to 4 do\n  writeln(i)"_s);
    // The hint's text alone does not tell an empty hint from one left out; hintOmitted does, so it
    // is checked for both questions.
    QCOMPARE(loaded->questions[1].hint, QString());
    QVERIFY(!loaded->questions[1].hintOmitted);
    QVERIFY(loaded->questions[2].hintOmitted);
    QCOMPARE(loaded->weightRow(3), u"0.5"_s);
    QCOMPARE(loaded->picture(PictureSet::Question, 1), direct.picture(PictureSet::Question, 1));
    QCOMPARE(loaded->picture(PictureSet::Explanation, 2).size(), QSize(200, 150));
    // The two warnings, beside question 2's and question 3's hints.
    const QList<AuthorNote> notes = CheckAuthorBank(bank);
    // Both are warnings only, which is why the same bank loaded above without a fault.
    QCOMPARE(notes.size(), 2);
    for (const AuthorNote &note : notes) {
        QCOMPARE(note.severity, AuthorNote::Severity::Warning);
        QCOMPARE(note.field, u"hint"_s);
    }
    QCOMPARE(notes[0].question, 2);
    QCOMPARE(notes[1].question, 3);
    QVERIFY(notes[1].sentence.startsWith(u"Въпрос 3: няма подсказка"_s));
}

// Each row gives a file to import and the name, format and size expected of the result;
// "unchanged" says whether its bytes must equal the file's.
void TestAuthorCore::pictures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("format"); // written as
    QTest::addColumn<QByteArray>("bytes");  // the file's own
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("unchanged");
    // Makes the file's bytes: a plain white drawing, or with photo set, a picture whose colours
    // change from pixel to pixel. The rows expect a BMP of the first kind to become PNG and of the
    // second JPEG.
    auto image = [](QSize size, bool photo, const char *format) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::white);
        // With photo false the condition fails at once and the picture stays white.
        for (int y = 0; photo && y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x + y) % 256));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        return bytes;
    };
    QTest::newRow("a PNG that fits is taken as it is") << u"a.png"_s << QByteArray("png") << image({300, 200}, false, "PNG")
                                                       << u"q1.png"_s << QSize(300, 200) << true;
    QTest::newRow("a JPEG that fits is taken as it is") << u"a.jpg"_s << QByteArray("jpeg") << image({300, 200}, true, "JPEG")
                                                        << u"q1.jpg"_s << QSize(300, 200) << true;
    // The longer side comes down to 960 and the other follows in proportion: 3000 by 1000 times
    // 0.32 is 960 by 320.
    QTest::newRow("a large PNG drawing is scaled to fit and stays PNG")
        << u"b.png"_s << QByteArray("png") << image({3000, 1000}, false, "PNG") << u"q1.png"_s << QSize(960, 320) << false;
    // This one fits and keeps its size; only the format changes, so the bytes differ.
    QTest::newRow("a BMP drawing becomes PNG") << u"c.bmp"_s << QByteArray("png") << image({100, 400}, false, "BMP")
                                               << u"q1.png"_s << QSize(100, 400) << false;
    // Here the height decides: 2000 comes down to 960, a factor of 0.48, and the width of 500
    // becomes 240.
    QTest::newRow("a tall BMP photo becomes a JPEG that fits")
        << u"d.bmp"_s << QByteArray("jpeg") << image({500, 2000}, true, "BMP") << u"q1.jpg"_s << QSize(240, 960) << false;
}

void TestAuthorCore::pictures()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(bool, unchanged);
    QTemporaryDir work;
    QVERIFY(WriteAll(work.filePath(file), bytes));
    // Only the base name q1 is given; the import adds the suffix that suits the format it chose,
    // whatever the file was called.
    const ImportedPicture picture = ImportPicture(work.filePath(file), u"q1"_s);
    QCOMPARE(picture.error, QString());
    QCOMPARE(picture.name, name);
    // Works both ways: a picture that fits must keep its bytes exactly, and a converted one must
    // not.
    QCOMPARE(picture.bytes == bytes, unchanged);
    // QBuffer wants a non-const pointer, though the bytes are only read. The reader opens the
    // buffer itself.
    QBuffer buffer(const_cast<QByteArray *>(&picture.bytes));
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), format);
    QCOMPARE(reader.size(), size);
}

// The statuses expected are 0 for a bank that passes, 1 for one that is refused or not found, and
// 2 for a wrong command line, which is answered with the usage. QString() leaves that stream
// unchecked, since every text contains an empty one.
void TestAuthorCore::commandLine_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("said");      // a part of what it prints
    QTest::addColumn<QString>("complained"); // a part of its errors
    QTest::newRow("a good bank checks") << QStringList{u"check"_s, DataDir + u"/bank-five"_s} << 0
                                        << u"Тестът KT_FIVE: 5 въпроса с по 5 отговора"_s << QString();
    QTest::newRow("a warning is printed and passes") << QStringList{u"check"_s, DataDir + u"/bank-warning"_s} << 0
                                                     << u"предупреждение: Въпрос 1: няма подсказка"_s << QString();
    // The same bank as in the row above, so the option alone turns status 0 into 1.
    QTest::newRow("with --strict a warning fails") << QStringList{u"check"_s, DataDir + u"/bank-warning"_s, u"--strict"_s}
                                                   << 1 << u"1 предупреждения"_s << QString();
    QTest::newRow("a fault fails in Bulgarian") << QStringList{u"check"_s, DataDir + u"/bank-faulty"_s} << 1 << QString()
                                                << u"грешка: Въпрос 2: верният отговор 4 не е между 1 и 3."_s;
    // The folder that holds the banks' folders: the command line is right, so the status is 1 and
    // not 2.
    QTest::newRow("a folder without a bank") << QStringList{u"check"_s, DataDir} << 1 << QString()
                                             << u"няма файл bank.json"_s;
    QTest::newRow("make without --out") << QStringList{u"make"_s, DataDir + u"/bank-five"_s} << 2 << QString()
                                        << u"Употреба:"_s;
    QTest::newRow("an unknown command") << QStringList{u"build"_s, DataDir + u"/bank-five"_s} << 2 << QString()
                                        << u"Употреба:"_s;
}

void TestAuthorCore::commandLine()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, said);
    QFETCH(QString, complained);
    QString out, err;
    // Strings stand in for the two output streams, so the command runs inside the test without a
    // process of its own.
    QTextStream outStream(&out), errStream(&err);
    QCOMPARE(RunAuthorCommand(arguments, QString(), outStream, errStream), status);
    outStream.flush();
    errStream.flush();
    QVERIFY2(out.contains(said), qPrintable(out));
    QVERIFY2(err.contains(complained), qPrintable(err));
}

// Runs without a GUI application, which is enough for reading, saving and filling a QImage. A test
// here that makes a widget or draws text would need another main macro.
QTEST_GUILESS_MAIN(TestAuthorCore)
#include "tst_authorcore.moc"
