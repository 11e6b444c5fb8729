// The set-up tool, run in-process: the text form's round trip, the write command's
// refusals and the check's findings.
#include "config/configfile.h"
#include "tests/fileio.h"
#include "tools/setup/setuptool.h"

#include <QBuffer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// What one run of the tool leaves behind. The code starts at -1, which no test expects, so a
// result that was never filled in cannot pass for success (0) or refusal (1).
struct Run
{
    int code = -1;
    QString out;
    QString err;
};

// Calls the tool's entry point directly, with both streams writing into the strings of the
// returned Run. The Run is declared before the streams because they hold pointers to its strings
// and must be destroyed first.
Run Setup(const QStringList &arguments)
{
    Run run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.code = RunSetup(arguments, out, err);
    return run;
}

using dlt::test::ReadAll;

// Replaces the whole file. The QFile closes when the function returns, so the bytes are on disk
// before the caller starts the tool on that path.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// One record built by hand: the Value's bytes little-endian, zeros, blank text.
QByteArray ValueRecord(double value)
{
    // Goes through an integer and shifts so the byte order does not depend on the host. For
    // example 2.5 is 0x4004000000000000 and comes out as six zero bytes, then 04, then 40.
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
    // 8 value bytes, 4 zeros and 36 blanks make 48, the record length. The tests splice this over
    // a whole record, so any other length would shift every record after it.
    return bytes + QByteArray(4, '\0') + QByteArray(36, ' ');
}

// Checks bytes in memory, without a file or the command line. A question count of 0 stands for
// "not given" and turns off the checks that need it.
ConfigCheck Check(const QByteArray &bytes, int questions)
{
    QBuffer buffer;
    // The data has to be set before the buffer is opened: QBuffer ignores setData() on an open
    // device.
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return CheckConfig(buffer, questions);
}

// The demo text turned into configuration bytes. Parse errors are dropped here;
// demoConfigurationIsClean() is the test that requires the same text to parse without any.
QByteArray DemoBytes()
{
    QList<TextError> errors;
    // DLT_DEMO_TEXT has to be a plain string literal supplied by the build. The u"" before it and
    // the ""_s after it join with it into one UTF-16 literal, which makes the path a QString.
    const ConfigText demo = ParseConfigText(QString::fromUtf8(ReadAll(u"" DLT_DEMO_TEXT ""_s)), errors);
    return WriteConfig(demo.settings, demo.gradeRows);
}

// Lists the findings one per line as kind number, record and text, for the message of a failed
// check.
QString Describe(const ConfigCheck &check)
{
    QStringList lines;
    for (const Finding &f : check.findings)
        lines << u"%1 [%2] %3"_s.arg(int(f.kind)).arg(f.record).arg(f.text);
    return lines.join(u'\n');
}

} // namespace

// Each test works in its own temporary directory and reaches its files through path(). The slots
// ending in _data only supply rows to the test of the same name.
class TestSetup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void templateWriteReadRoundTrip();
    void editedTextRoundTrips();
    void readShowsWhatTheProgramWillSkip();
    void textFormTolerance_data();
    void textFormTolerance();
    void writeRejects_data();
    void writeRejects();
    void writeRejectsTextThatIsNotUtf8();
    void writeWarnsAboutValuesThatDoNotWork();
    void checkReportsFaults_data();
    void checkReportsFaults();
    void checkAcceptsWorkingValues_data();
    void checkAcceptsWorkingValues();
    void checkWithoutQuestionCountSkipsItsChecks();
    void checkDescribesEachNonDefaultSetting();
    void checkCommandExitCodes();
    void demoConfigurationIsClean();
    void badCommandLines_data();
    void badCommandLines();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

// Qt Test calls this before every test function and again for every data row. Assigning the new
// directory deletes the previous one with its files, so a check that a file was not written cannot
// be misled by an earlier row.
void TestSetup::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// Takes the template through all forms: text file, configuration file, text again, and finally the
// program's own reader, so that the tool and the program are held to the same layout.
void TestSetup::templateWriteReadRoundTrip()
{
    const Run made = Setup({u"template"_s, path(u"t.txt"_s)});
    QCOMPARE(made.code, 0);
    const Run written = Setup({u"write"_s, path(u"t.txt"_s), path(u"T.CFG"_s)});
    QCOMPARE(written.code, 0);
    // The write command can succeed and still print warnings, so the exit code alone does not show
    // that the template is free of them.
    QVERIFY2(written.err.isEmpty(), qPrintable(written.err));
    // 70 setting records and 13 for grade rows. The size does not follow the number of grades: the
    // program counts only 5 in this same file further down.
    QCOMPARE(ReadAll(path(u"T.CFG"_s)).size(), 83 * RecordSize);

    // With no third argument the text goes to the output stream; editedTextRoundTrips() names a
    // file instead.
    const Run read = Setup({u"read"_s, path(u"T.CFG"_s)});
    QCOMPARE(read.code, 0);
    QList<TextError> errors;
    const ConfigText back = ParseConfigText(read.out, errors);
    QVERIFY(errors.isEmpty());
    const ConfigText original = TemplateConfig();
    QCOMPARE(back.settings.value, original.settings.value);
    QCOMPARE(back.gradeRows, original.gradeRows);
    QVERIFY(read.out.contains(u"\n# 3 Връщане назад: "_s));
    QVERIFY(read.out.contains(u"\n[Оценки]\n 0    Слаб (2.00)\n50    Среден (3.00)\n"_s));

    // The program reads the same file as the tool says.
    QFile cfg(path(u"T.CFG"_s));
    QVERIFY(cfg.open(QIODevice::ReadOnly));
    ConfigData data;
    QCOMPARE(ReadConfig(cfg, data), ConfigStatus::Ok);
    QCOMPARE(int(data.grades.GradeCount), 5);
    // The grade arrays are used from index 1, so index 5 is the last of the five. A row such as
    // "88    Отличен (6.00)" splits into the threshold in characters 1 and 2, four blanks, and the
    // text from character 7.
    QCOMPARE(int(data.grades.GradeThreshold[5]), 88);
    QCOMPARE(data.grades.GradeText[5], u"Отличен (6.00)"_s);
}

void TestSetup::editedTextRoundTrips()
{
    QString text = FormatConfigText(TemplateConfig(), u"t"_s);
    // The line breaks on both sides keep the pattern to setting 3 alone; a bare "3 = 0" would also
    // match inside "33 = 0". The later values include both ends of the 16-bit range, 32767 and
    // -32768.
    text.replace(u"\n3 = 0\n"_s, u"\n3 = 1\n"_s);
    text.replace(u"\n33 = 0\n"_s, u"\n33 = -5\n"_s);
    text.replace(u"\n36 = 0\n"_s, u"\n36 = 32767\n"_s);
    text.replace(u"\n60 = 0\n"_s, u"\n60 = -32768\n"_s);
    // The grade section comes last in the text, so an appended line becomes a grade row. Its
    // leading blanks must survive, because the position of each character in a row has a meaning.
    text += u"  7   Ред с водещи интервали\n"_s;
    WriteAll(path(u"e.txt"_s), text.toUtf8());
    QCOMPARE(Setup({u"write"_s, path(u"e.txt"_s), path(u"E.CFG"_s)}).code, 0);
    const Run read = Setup({u"read"_s, path(u"E.CFG"_s), path(u"back.txt"_s)});
    QCOMPARE(read.code, 0);

    QList<TextError> errors;
    const ConfigText before = ParseConfigText(text, errors);
    const ConfigText after = ParseConfigText(QString::fromUtf8(ReadAll(path(u"back.txt"_s))), errors);
    QVERIFY(errors.isEmpty());
    QCOMPARE(after.settings.value, before.settings.value);
    // replace() does nothing when its pattern is not found, and the before and after texts would
    // still agree. This fixed value shows that the edit of setting 33 really took place.
    QCOMPARE(int(after.settings[33]), -5);
    QCOMPARE(after.gradeRows, before.gradeRows);
    QCOMPARE(after.gradeRows.last(), u"  7   Ред с водещи интервали"_s);
}

// Reading must not lose what the program ignores or alters: the rows are printed unchanged, with
// the warning on a comment line above. That is why the output parses again without errors and
// gives back all three rows.
void TestSetup::readShowsWhatTheProgramWillSkip()
{
    QByteArray bytes = WriteConfig(Settings{}, {u"   Слаб (2.00)"_s, u"50    ab"_s, u"63    Добър (4.00)"_s});
    // Setting k is record k and starts at byte (k - 1) * RecordSize, so these two lines overwrite
    // settings 1 and 2. The 2.5 is to be read as 2, not 3, and 40000 is to be cut to 32767.
    bytes.replace(0, RecordSize, ValueRecord(2.5));
    bytes.replace(RecordSize, RecordSize, ValueRecord(40000));
    WriteAll(path(u"S.CFG"_s), bytes);

    const Run read = Setup({u"read"_s, path(u"S.CFG"_s)});
    QCOMPARE(read.code, 0);
    QVERIFY(read.out.contains(u"# Внимание: програмата пропуска този ред: той започва с три интервала.\n   Слаб (2.00)\n"_s));
    QVERIFY(read.out.contains(u"има само 8 знака, а са нужни поне 9.\n50    ab\n"_s));
    QVERIFY(read.out.contains(u"стойността във файла 2.5 се закръгля до 2.\n1 = 2\n"_s));
    QVERIFY(read.out.contains(u"# Внимание: стойността във файла 40000 е извън 16 бита"_s));
    QVERIFY(read.out.contains(u"\n2 = 32767\n"_s));

    QList<TextError> errors;
    const ConfigText back = ParseConfigText(read.out, errors);
    QVERIFY(errors.isEmpty());
    QCOMPARE(back.gradeRows, (QStringList{u"   Слаб (2.00)"_s, u"50    ab"_s, u"63    Добър (4.00)"_s}));
}

// Different spellings of one configuration: setting 3 is 1, setting 41 is 5, and there is a single
// grade row. A new row must mean the same, since the test has no expected values of its own per
// row.
void TestSetup::textFormTolerance_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF line ends") << u"3 = 1\r\n41 = 5\r\n[Оценки]\r\n50    Среден (3.00)\r\n"_s;
    // Blanks after a grade row are dropped, unlike those before it, which count as part of the
    // row.
    QTest::newRow("comment after a value and blanks around =") << u"  3=1   # назад\n41 =5\n[Оценки]\n50    Среден (3.00)   \n"_s;
    // Empty lines and comment lines inside the grade section must not become grade rows.
    QTest::newRow("plus sign and header in any case") << u"3 = +1\n41 = 5\n[оценки]\n\n# бележка\n50    Среден (3.00)\n"_s;
}

void TestSetup::textFormTolerance()
{
    QFETCH(QString, text);
    QList<TextError> errors;
    const ConfigText config = ParseConfigText(text, errors);
    QVERIFY(errors.isEmpty());
    QCOMPARE(int(config.settings[3]), 1);
    QCOMPARE(int(config.settings[41]), 5);
    QCOMPARE(config.gradeRows, QStringList{u"50    Среден (3.00)"_s});
}

void TestSetup::writeRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString rows13 = u"[Оценки]\n"_s + u"50    Среден (3.00)\n"_s.repeated(13);
    QTest::newRow("unknown setting 71") << u"3 = 1\n71 = 1\n"_s << 2 << u"няма настройка „71“"_s;
    QTest::newRow("setting 0") << u"# x\n\n0 = 1\n"_s << 3 << u"няма настройка „0“"_s;
    QTest::newRow("setting name is not a number") << u"abc = 1\n"_s << 1 << u"няма настройка „abc“"_s;
    QTest::newRow("value is not a number") << u"3 = да\n"_s << 1 << u"стойността „да“ на настройка 3"_s;
    QTest::newRow("value with a fraction") << u"3 = 1\n34 = 2.5\n"_s << 2 << u"стойността „2.5“ на настройка 34"_s;
    QTest::newRow("value above 16 bits") << u"36 = 40000\n"_s << 1 << u"не е цяло число от -32768 до 32767"_s;
    QTest::newRow("value below 16 bits") << u"36 = -32769\n"_s << 1 << u"не е цяло число от -32768 до 32767"_s;
    QTest::newRow("empty value") << u"36 =\n"_s << 1 << u"стойността „“ на настройка 36"_s;
    QTest::newRow("no equals sign") << u"3 1\n"_s << 1 << u"очаква се „номер = стойност“"_s;
    QTest::newRow("setting given twice") << u"3 = 1\n4 = 1\n3 = 0\n"_s << 3 << u"настройка 3 вече е зададена на ред 1"_s;
    QTest::newRow("fourteen grade rows") << rows13 + u"88    Отличен (6.00)\n"_s << 15 << u"повече от 13"_s;
    // 6 characters before the text and 30 letters make 36, which is already too long.
    QTest::newRow("grade row longer than the field")
        << u"[Оценки]\n50    "_s + QString(30, u'я') << 2 << u"има 36 знака"_s;
    QTest::newRow("character outside Windows-1251")
        << u"[Оценки]\n50    Среден ✓\n"_s << 2 << u"знакът „✓“ (U+2713)"_s;
    // A QString holds this character as two surrogates; the message must name the one code point
    // and not either half.
    QTest::newRow("character outside the basic plane")
        << u"[Оценки]\n50    Среден 😀\n"_s << 2 << u"(U+1f600)"_s;
    QTest::newRow("grade header twice") << u"[Оценки]\n[Оценки]\n"_s << 2 << u"втори път"_s;
}

void TestSetup::writeRejects()
{
    QFETCH(QString, text);
    QFETCH(int, line);
    QFETCH(QString, message);

    WriteAll(path(u"bad.txt"_s), text.toUtf8());
    const Run run = Setup({u"write"_s, path(u"bad.txt"_s), path(u"BAD.CFG"_s)});
    QCOMPARE(run.code, 1);
    // A refused text must leave no configuration file at all, not even a partial one.
    QVERIFY(!QFile::exists(path(u"BAD.CFG"_s)));
    const QString expected = u"bad.txt, ред %1: "_s.arg(line);
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    // Takes what follows the expected file and line prefix, up to the end of that line. The
    // message therefore has to stand on the line reported for the mistake; finding it elsewhere in
    // the output is not enough.
    QVERIFY2(run.err.section(expected, 1).section(u'\n', 0, 0).contains(message), qPrintable(run.err));
}

// The bytes cannot be UTF-8: 0xCE opens a two-byte sequence and 0xF6 cannot continue it. The tool
// has to refuse the file instead of writing replacement characters into the configuration.
void TestSetup::writeRejectsTextThatIsNotUtf8()
{
    // "Слаб" in Windows-1251, as a text editor might save it.
    WriteAll(path(u"cp.txt"_s), QByteArray("[\xce\xf6\xe5\xed\xea\xe8]\n50    \xd1\xeb\xe0\xe1 (2.00)\n"));
    const Run run = Setup({u"write"_s, path(u"cp.txt"_s), path(u"CP.CFG"_s)});
    QCOMPARE(run.code, 1);
    QVERIFY(run.err.contains(u"не е записан в кодировка UTF-8"_s));
    QVERIFY(!QFile::exists(path(u"CP.CFG"_s)));
}

void TestSetup::writeWarnsAboutValuesThatDoNotWork()
{
    WriteAll(path(u"w.txt"_s), u"3 = 1\n39 = 300\n[Оценки]\n50    ab\n63    Добър (4.00)\n40    Слаб (2.00)\n"_s.toUtf8());
    const Run run = Setup({u"write"_s, path(u"w.txt"_s), path(u"W.CFG"_s)});
    QCOMPARE(run.code, 0);
    QVERIFY(QFile::exists(path(u"W.CFG"_s)));
    QVERIFY2(run.err.contains(u"Внимание, "_s + path(u"w.txt"_s) + u", ред 2: настройка 39: "_s), qPrintable(run.err));
    QVERIFY2(run.err.contains(u", ред 4: редът за оценка „50    ab“ има само 8 знака"_s), qPrintable(run.err));
    QVERIFY2(run.err.contains(u", ред 6: прагът 40 на реда"_s), qPrintable(run.err));
}

// Each row holds exactly one fault, because the test also requires an error count of 1. Record 0
// marks a fault of the whole file, 1 to 70 are the settings, and grade rows start at 71.
void TestSetup::checkReportsFaults_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("questions");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("message");

    // Changes one setting from its default and adds two valid, rising grade rows, so that the
    // setting is the only possible error.
    const auto with = [](int k, qint16 v, QStringList rows = {u" 0    Слаб (2.00)"_s, u"50    Среден (3.00)"_s}) {
        Settings s;
        s[k] = v;
        return WriteConfig(s, rows);
    };
    const auto rows = [](QStringList grades) { return WriteConfig(Settings{}, grades); };
    QByteArray clamped = rows({});
    // Skipping four records lands on the fifth, hence record 5 in the table; the NaN below goes
    // into record 7 the same way.
    clamped.replace(4 * RecordSize, RecordSize, ValueRecord(40000));
    QByteArray notANumber = rows({});
    notANumber.replace(6 * RecordSize, RecordSize, ValueRecord(std::numeric_limits<double>::quiet_NaN()));

    // 100 bytes are two records and 4 bytes over.
    QTest::newRow("length not a multiple of 48") << rows({}).left(100) << 20 << 0 << u"не е кратна на 48"_s;
    QTest::newRow("fewer than 70 records") << rows({}).left(69 * 48) << 20 << 0 << u"само 69 записа"_s;
    QTest::newRow("empty file") << QByteArray() << 20 << 0 << u"Файлът е празен"_s;
    QTest::newRow("value above 16 bits is clamped") << clamped << 20 << 5 << u"програмата я чете като 32767"_s;
    QTest::newRow("value that is not a number") << notANumber << 20 << 7 << u"не е число"_s;
    QTest::newRow("repeat guard negative") << with(39, -1) << 20 << 39 << u"няма определено действие"_s;
    QTest::newRow("repeat guard above 255") << with(39, 256) << 20 << 39 << u"няма определено действие"_s;
    QTest::newRow("prefix style 11") << with(41, 11) << 20 << 41 << u"от 0 до 10"_s;
    QTest::newRow("prefix style negative") << with(41, -1) << 20 << 41 << u"от 0 до 10"_s;
    // In seconds, 546 minutes are 32760 and 547 are 32820, on either side of the 16-bit limit of
    // 32767.
    QTest::newRow("547 minutes per question") << with(34, 547) << 20 << 34 << u"повече от 546 минути"_s;
    QTest::newRow("600 minutes per test") << with(35, 600) << 20 << 35 << u"повече от 546 минути"_s;
    // 1639 * 20 questions is 32780, over 32767; 1638 gives 32760 and is among the accepted values.
    QTest::newRow("hold seconds times questions above 32767") << with(36, 1639) << 20 << 36 << u"надхвърля 32767"_s;
    QTest::newRow("obligatory questions above the count") << with(32, 21) << 20 << 32 << u"повече от въпросите"_s;
    QTest::newRow("start question after the last") << with(31, 21) << 20 << 31 << u"след последния въпрос"_s;
    QTest::newRow("help cost above 100 %") << with(42, 150) << 20 << 42 << u"извън 0..100"_s;
    QTest::newRow("grade row of 8 characters is skipped")
        << rows({u" 0    Слаб (2.00)"_s, u"50    ab"_s}) << 20 << 72 << u"има само 8 знака"_s;
    QTest::newRow("grade row with three leading blanks is skipped")
        << rows({u"   50 Среден (3.00)"_s}) << 20 << 71 << u"започва с три интервала"_s;
    QTest::newRow("negative threshold") << rows({u"-5    Слаб (2.00)"_s}) << 20 << 71 << u"извън 0..100"_s;
    QTest::newRow("threshold without a number") << rows({u"ab    Слаб (2.00)"_s}) << 20 << 71 << u"няма число"_s;
    // The threshold is only two characters wide, so "100" leaves its last 0 in character 3, where
    // a blank is required.
    QTest::newRow("three-digit threshold spills into characters 3..6")
        << rows({u" 0    Слаб (2.00)"_s, u"100   Отличен (6.00)"_s}) << 20 << 72 << u"не са интервали"_s;
    // The later row gets the blame: 50 follows 63, and as the third row it is record 73.
    QTest::newRow("thresholds not rising")
        << rows({u" 0    Слаб (2.00)"_s, u"63    Добър (4.00)"_s, u"50    Среден (3.00)"_s}) << 20 << 73
        << u"праговете трябва да растат"_s;
    QTest::newRow("equal thresholds") << rows({u"50    Среден (3.00)"_s, u"50    Добър (4.00)"_s}) << 20 << 72
                                      << u"праговете трябва да растат"_s;
}

void TestSetup::checkReportsFaults()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, questions);
    QFETCH(int, record);
    QFETCH(QString, message);

    const ConfigCheck check = Check(bytes, questions);
    // An exact count also catches a single fault reported twice or a false error beside the right
    // one. Findings of other kinds are not counted.
    QCOMPARE(check.errorCount(), 1);
    bool found = false;
    for (const Finding &f : check.findings)
        found = found || (f.kind == FindingKind::Error && f.record == record && f.text.contains(message));
    QVERIFY2(found, qPrintable(Describe(check)));
}

// Mostly the last good values next to the faults above, such as 255 against 256 or 20 against 21
// with 20 questions. If a limit moves, change both tables together.
void TestSetup::checkAcceptsWorkingValues_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("value");
    QTest::newRow("repeat guard 2") << 39 << 2;
    QTest::newRow("repeat guard 4 asks four hours") << 39 << 4;
    QTest::newRow("repeat guard 7") << 39 << 7;
    QTest::newRow("repeat guard 255") << 39 << 255;
    QTest::newRow("prefix style 10") << 41 << 10;
    QTest::newRow("546 minutes per question") << 34 << 546;
    QTest::newRow("546 minutes per test") << 35 << 546;
    QTest::newRow("hold seconds times questions at 32760") << 36 << 1638;
    QTest::newRow("obligatory questions equal to the count") << 32 << 20;
    QTest::newRow("start question on the last") << 31 << 20;
    QTest::newRow("results kind 4") << 37 << 4;
    QTest::newRow("results kind 5 writes tabs too") << 37 << 5;
    QTest::newRow("help cost 100 %") << 42 << 100;
    QTest::newRow("negative start question is raised") << 31 << -3;
}

void TestSetup::checkAcceptsWorkingValues()
{
    QFETCH(int, setting);
    QFETCH(int, value);
    Settings s;
    s[setting] = qint16(value);
    const ConfigCheck check = Check(WriteConfig(s, TemplateGradeRows()), 20);
    QVERIFY2(check.errorCount() == 0, qPrintable(Describe(check)));
}

// With no question count, settings 31 and 32 cannot be judged, and the check has to say so in a
// note naming the option. The same bytes with 20 questions give two errors, as 25 and 30 are both
// above 20.
void TestSetup::checkWithoutQuestionCountSkipsItsChecks()
{
    Settings s;
    s[32] = 25;
    s[31] = 30;
    const ConfigCheck check = Check(WriteConfig(s, TemplateGradeRows()), 0);
    QCOMPARE(check.errorCount(), 0);
    bool noted = false;
    for (const Finding &f : check.findings)
        noted = noted || (f.kind == FindingKind::Note && f.text.contains(u"--questions"_s));
    QVERIFY(noted);
    QCOMPARE(Check(WriteConfig(s, TemplateGradeRows()), 20).errorCount(), 2);
}

// Compares sets, so it fails both when a setting other than 0 has no description and when one left
// at 0 has. Several effects for one setting count once.
void TestSetup::checkDescribesEachNonDefaultSetting()
{
    const ConfigCheck check = Check(DemoBytes(), 20);
    QList<TextError> errors;
    const ConfigText demo = ParseConfigText(QString::fromUtf8(ReadAll(u"" DLT_DEMO_TEXT ""_s)), errors);
    QSet<int> described;
    for (const Finding &f : check.findings)
        if (f.kind == FindingKind::Effect && f.record >= 1 && f.record <= SettingCount)
            described << f.record;
    QSet<int> nonZero;
    for (int k = 1; k <= SettingCount; ++k)
        if (demo.settings[k] != 0)
            nonZero << k;
    QCOMPARE(described, nonZero);

    QStringList effects;
    for (const Finding &f : check.findings)
        if (f.kind == FindingKind::Effect)
            effects << f.text;
    QVERIFY(effects.contains(u"Настройка 3 = 1: Ученикът може да се връща към предишни въпроси."_s));
    QVERIFY(effects.contains(u"Настройка 41 = 5: Възможните отговори се означават с A., B., C. и т.н."_s));
    QVERIFY(effects.contains(u"Оценка 2: от 50 % нагоре - „Среден (3.00)“."_s));
}

void TestSetup::checkCommandExitCodes()
{
    WriteAll(path(u"OK.CFG"_s), DemoBytes());
    // The option is given as two arguments here and as --questions=20 in the faulty run, so both
    // forms are covered.
    const Run clean = Setup({u"check"_s, path(u"OK.CFG"_s), u"--questions"_s, u"20"_s});
    QCOMPARE(clean.code, 0);
    QVERIFY(clean.out.contains(u"Какво ще прави програмата:\n"_s));
    QVERIFY(clean.out.endsWith(u"Няма грешки.\n"_s));

    Settings s;
    s[39] = -5;
    // An empty grade list is not an error in itself, so the closing count stays at 1, for setting
    // 39 alone.
    WriteAll(path(u"BAD.CFG"_s), WriteConfig(s, {}));
    const Run faulty = Setup({u"check"_s, path(u"BAD.CFG"_s), u"--questions=20"_s});
    QCOMPARE(faulty.code, 1);
    QVERIFY(faulty.out.contains(u"Грешки:\n  Настройка 39 = -5: Стойността -5 няма определено действие"_s));
    QVERIFY(faulty.out.endsWith(u"Грешки: 1.\n"_s));
}

// Guards the demo text that other tests build on through DemoBytes(), and keeps its grade rows
// equal to the template's.
void TestSetup::demoConfigurationIsClean()
{
    QList<TextError> errors;
    const ConfigText demo = ParseConfigText(QString::fromUtf8(ReadAll(u"" DLT_DEMO_TEXT ""_s)), errors);
    QVERIFY(errors.isEmpty());
    QCOMPARE(demo.gradeRows, TemplateGradeRows());
    const ConfigCheck check = Check(DemoBytes(), 20);
    QVERIFY2(check.errorCount() == 0, qPrintable(Describe(check)));
}

void TestSetup::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{u"make"_s};
    QTest::newRow("write without the configuration file") << QStringList{u"write"_s, u"a.txt"_s};
    QTest::newRow("read without a file") << QStringList{u"read"_s};
    QTest::newRow("check with a bad question count") << QStringList{u"check"_s, u"A.CFG"_s, u"--questions"_s, u"0"_s};
    QTest::newRow("check with an unknown option") << QStringList{u"check"_s, u"A.CFG"_s, u"--fast"_s};
    QTest::newRow("read of a missing file") << QStringList{u"read"_s, u"/nonexistent/A.CFG"_s};
}

void TestSetup::badCommandLines()
{
    QFETCH(QStringList, arguments);
    const Run run = Setup(arguments);
    QCOMPARE(run.code, 1);
    QVERIFY(!run.err.isEmpty());
    // Complaints belong on the error stream only, so output sent on to a file never contains them.
    QVERIFY(run.out.isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
