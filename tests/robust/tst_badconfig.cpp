// Configuration files that are short, long, cut off, odd in their values or damaged in their
// grade rows, read by the reader alone and by the real window's start-up: which message
// ends the program, or which settings and grades it runs with. Also the repeat guard
// against a results file whose time is off the clock's.
#include "robust.h"
#include "../app/windowtest.h"

#include <QBuffer>
#include <QDir>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using namespace dlt;

Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

const QString ConfigName = u"KT_VELO7.CFG"_s;
const QString MarkerName = u"KT_VELO7.0AS"_s;
const QString Message1 = u"1\nЛипсва конфигурационният файл  \\TEST\\KT_VELO7.CFG\n"
                         u"Моля, копирайте изпълнимия и конфигурационния файл\n"
                         u"в основната директория C:\\TEST "_s;
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

QString NumberedGradeRow(int g)
{
    return u"%1    Оценка %2"_s.arg(7 * (g - 1), 2).arg(g);
}

// 84 records: Setting k holds k, records 71..83 the grade rows " 0    Оценка 1",
// " 7    Оценка 2" .. "84    Оценка 13", record 84 stray bytes that nothing reads.
QByteArray NumberedFile()
{
    QByteArray bytes;
    for (int k = 1; k <= SettingCount; ++k)
        bytes += RawRecord(k);
    for (int g = 1; g <= GradeRecordCount; ++g)
        bytes += RawRecord(0, RawGradeField(EncodeCp1251(NumberedGradeRow(g))));
    bytes += QByteArray(RecordSize, '\xFF');
    return bytes;
}

ConfigStatus ReadBytes(const QByteArray &bytes, ConfigData &data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadConfig(buffer, data);
}

QStringList GradeEntries(const GradeScale &grades)
{
    QStringList entries;
    for (int g = 1; g <= grades.GradeCount; ++g)
        entries << QString::number(grades.GradeThreshold[g]) + u'|' + grades.GradeText[g];
    return entries;
}

QStringList FolderEntries(const TestPlatform &platform)
{
    return QDir(platform.testFolder()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestBadConfig : public QObject
{
    Q_OBJECT

private slots:
    void everyLength_data();
    void everyLength();
    void settingValues_data();
    void settingValues();
    void gradeRows_data();
    void gradeRows();
    void notAFile_data();
    void notAFile();
    void repeatGuardAndTheClock_data();
    void repeatGuardAndTheClock();
};

void TestBadConfig::everyLength_data()
{
    QTest::addColumn<int>("length");
    for (int length = 0; length <= 4000; length += RecordSize)
        QTest::newRow(qPrintable(u"%1 whole records start the program"_s.arg(length / RecordSize))) << length;
    for (int length : {1, 47, 49, 70 * RecordSize - 1, 70 * RecordSize + 1, 83 * RecordSize + 1, 3999, 4000})
        QTest::newRow(qPrintable(u"%1 bytes, a record cut short, end with message 1"_s.arg(length))) << length;
}

void TestBadConfig::everyLength()
{
    QFETCH(int, length);
    const QByteArray bytes = NumberedFile().left(length);
    QCOMPARE(bytes.size(), length);
    const bool whole = length % RecordSize == 0;
    const int records = length / RecordSize;
    Settings read; // as the reader leaves them, before the corrections
    for (int k = 1; k <= qMin(records, SettingCount); ++k)
        read[k] = qint16(k);
    QStringList grades;
    for (int g = 1; g <= qBound(0, records - SettingCount, GradeRecordCount); ++g)
        grades << QString::number(7 * (g - 1)) + u'|' + u"Оценка %1"_s.arg(g);

    // The reader alone: a cut record refuses the file and leaves what it was given alone.
    ConfigData data;
    data.settings[1] = -7;
    const ConfigStatus status = ReadBytes(bytes, data);
    QCOMPARE(status, whole ? ConfigStatus::Ok : ConfigStatus::BadLength);
    if (whole) {
        QCOMPARE(data.settings.value, read.value);
        QCOMPARE(GradeEntries(data.grades), grades);
    } else {
        QCOMPARE(data.settings[1], qint16(-7));
        QCOMPARE(data.grades.GradeCount, quint8(0));
    }

    // The window: message 1 before anything is written, or a start with those settings.
    WindowFixture w;
    w.writeRaw(ConfigName, bytes);
    QCOMPARE(w.start(), whole);
    if (!whole) {
        QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfigMissing});
        QCOMPARE(w.platform.shown.first().text, Message1);
        QCOMPARE(w.platform.ended, 1);
        QCOMPARE(FolderEntries(w.platform), QStringList{ConfigName});
        return;
    }
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    Settings corrected = read;
    if (corrected[31] < 1)
        corrected[31] = 1;
    QCOMPARE(w.form->settings().value, corrected.value);
    QCOMPARE(GradeEntries(w.form->gradeScale()), grades);
    QCOMPARE(w.form->run().LimitSeconds, qint16(records >= 35 ? 35 * 60 : records == 34 ? 34 * 60 : 1));
    QCOMPARE(w.form->resultsFileName(), records >= 37 ? u"\\TEST\\KT_VELO7033.TXT"_s : QString());
    QCOMPARE(w.form->findChild<QAction *>(u"mnu_cwiat_fint"_s)->isEnabled(), records >= 17);
    QCOMPARE(QFileInfo(w.platform.file(MarkerName)).size(), 0);
    QVERIFY(w.exists(MarkerName));
}

void TestBadConfig::settingValues_data()
{
    QTest::addColumn<int>("k");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("stray");      // Extra, the fill and the text of the record are 0xFF
    QTest::addColumn<int>("setting");     // as the program holds it after start-up
    QTest::addColumn<bool>("running");
    QTest::addColumn<int>("limitSeconds");
    QTest::addColumn<QString>("results"); // the results file's name, empty without results
    QTest::addColumn<int>("firstQuestion");
    QTest::addColumn<int>("requiredCount");

    const QString csv = u"\\TEST\\KT_VELO700.CSV"_s;
    QTest::newRow("NaN minutes per question set no limit") << 34 << NaN << false << 0 << true << 1 << csv << 1 << 5;
    QTest::newRow("+infinity minutes per question are held at 546")
        << 34 << Inf << false << 32767 << true << 32760 << csv << 1 << 5;
    QTest::newRow("-infinity whole-test minutes set no limit")
        << 35 << -Inf << false << -32768 << true << 1 << csv << 1 << 5;
    QTest::newRow("1e308 whole-test minutes are held at 546")
        << 35 << 1e308 << false << 32767 << true << 32760 << csv << 1 << 5;
    QTest::newRow("negative zero minutes read as 0") << 34 << -0.0 << false << 0 << true << 1 << csv << 1 << 5;
    QTest::newRow("just under one half reads as 0")
        << 34 << 0.49999999999999994 << false << 0 << true << 1 << csv << 1 << 5;
    QTest::newRow("the smallest subnormal reads as 0")
        << 34 << std::numeric_limits<double>::denorm_min() << false << 0 << true << 1 << csv << 1 << 5;
    QTest::newRow("stray bytes around a value are not read") << 34 << 5.0 << true << 5 << true << 300 << csv << 1 << 5;
    QTest::newRow("NaN results kind writes no results file") << 37 << NaN << false << 0 << true << 1 << QString() << 1 << 5;
    QTest::newRow("-infinity results kind writes no results file")
        << 37 << -Inf << false << -32768 << true << 1 << QString() << 1 << 5;
    QTest::newRow("+infinity results kind writes a tab-separated .TXT")
        << 37 << Inf << false << 32767 << true << 1 << u"\\TEST\\KT_VELO700.TXT"_s << 1 << 5;
    QTest::newRow("a huge file number is held at 32767")
        << 33 << 1e300 << false << 32767 << true << 1 << u"\\TEST\\KT_VELO7032767.CSV"_s << 1 << 5;
    QTest::newRow("a -infinity file number keeps its minus sign")
        << 33 << -Inf << false << -32768 << true << 1 << u"\\TEST\\KT_VELO7-32768.CSV"_s << 1 << 5;
    QTest::newRow("a negative file number keeps its minus sign")
        << 33 << -5.0 << false << -5 << true << 1 << u"\\TEST\\KT_VELO7-5.CSV"_s << 1 << 5;
    QTest::newRow("a NaN start question becomes 1") << 31 << NaN << false << 1 << true << 1 << csv << 1 << 5;
    QTest::newRow("a -infinity start question becomes 1") << 31 << -Inf << false << 1 << true << 1 << csv << 1 << 5;
    QTest::newRow("a +infinity start question is taken round the test")
        << 31 << Inf << false << 32767 << true << 1 << csv << 7 << 5;
    QTest::newRow("a start question past the test wraps to its first")
        << 31 << 21.0 << false << 21 << true << 1 << csv << 1 << 5;
    QTest::newRow("a +infinity obligatory count is held at the 20 questions")
        << 32 << Inf << false << 32767 << true << 1 << csv << 1 << 20;
    QTest::newRow("a -infinity obligatory count gives 5") << 32 << -Inf << false << -32768 << true << 1 << csv << 1 << 5;
    QTest::newRow("a +infinity choice numbering still shows the question")
        << 41 << Inf << false << 32767 << true << 1 << csv << 1 << 5;
    // The results file was written a moment ago, so any guard at all would refuse the run.
    QTest::newRow("a NaN repeat interval sets no guard") << 39 << NaN << false << 0 << true << 1 << csv << 1 << 5;
    QTest::newRow("a +infinity repeat interval sets no guard")
        << 39 << Inf << false << 32767 << true << 1 << csv << 1 << 5;
    QTest::newRow("a -infinity repeat interval sets no guard")
        << 39 << -Inf << false << -32768 << true << 1 << csv << 1 << 5;
    QTest::newRow("a repeat interval of 1.4 is 40 minutes and refuses")
        << 39 << 1.4 << false << 1 << false << 1 << csv << 0 << 0;
}

void TestBadConfig::settingValues()
{
    QFETCH(int, k);
    QFETCH(double, value);
    QFETCH(bool, stray);
    QFETCH(int, setting);
    QFETCH(bool, running);
    QFETCH(int, limitSeconds);
    QFETCH(QString, results);
    QFETCH(int, firstQuestion);
    QFETCH(int, requiredCount);

    // Results on (Setting 37 = 1) in a file that accumulates (Setting 12 = 1); all else 0.
    QByteArray bytes;
    for (int i = 1; i <= SettingCount; ++i) {
        const double v = i == k ? value : i == 37 || i == 12 ? 1.0 : 0.0;
        bytes += i == k && stray ? RawRecord(v, QByteArray(36, '\xFF'), 0xFF, "\xFF\xFF\xFF") : RawRecord(v);
    }

    ConfigData data;
    QCOMPARE(ReadBytes(bytes, data), ConfigStatus::Ok);
    if (k != 31 || setting > 1)
        QCOMPARE(data.settings[k], qint16(setting));

    WindowFixture w;
    w.writeRaw(ConfigName, bytes);
    w.writeRaw(u"KT_VELO700.CSV"_s, "an earlier run\r\n");
    {
        QFile file(w.platform.file(u"KT_VELO700.CSV"_s));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(w.platform.now.addSecs(-1), QFileDevice::FileModificationTime));
    }
    QCOMPARE(w.start(), running);
    QCOMPARE(w.form->settings()[k], qint16(setting));
    if (!running) {
        QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::RepeatTooEarly});
        QCOMPARE(w.read(u"KT_VELO700.CSV"_s), QByteArray("an earlier run\r\n"));
        return;
    }
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    QCOMPARE(w.form->run().LimitSeconds, qint16(limitSeconds));
    QCOMPARE(w.form->resultsFileName(), results);

    // A run starts under these values and shows its first question.
    QVERIFY(w.click(u"cmdTest(0)"_s));
    QCOMPARE(w.form->run().counters.Position, qint16(1));
    QCOMPARE(w.form->run().counters.CurrentQuestion, qint16(firstQuestion));
    QCOMPARE(w.form->run().RequiredCount, quint8(requiredCount));
    QVERIFY(w.text(u"Text_otg(0)"_s).endsWith(w.bank.questionText(firstQuestion)));
    // The registration line follows whatever the file held.
    if (!results.isEmpty()) {
        const QString name = results.section(u'\\', -1);
        const std::optional<QStringList> lines = WholeLines(w.read(name));
        QVERIFY(lines);
        QCOMPARE(lines->size(), name == u"KT_VELO700.CSV" ? 2 : 1);
        QVERIFY(lines->last().startsWith(u"KT_VELO7"_s + (name.endsWith(u".CSV") ? u',' : u'\t')));
    }
}

void TestBadConfig::gradeRows_data()
{
    QTest::addColumn<QList<QByteArray>>("fields"); // the text fields of records 71 on
    QTest::addColumn<QStringList>("grades");       // "threshold|text" of the rows taken

    auto row = [](const QString &plain) { return RawGradeField(EncodeCp1251(plain)); };
    const QByteArray good = row(u"50    Среден (3.00)"_s);
    const QByteArray blanks(36, ' ');

    QTest::newRow("stray NUL bytes before the marker become part of the grade text")
        << QList<QByteArray>{RawGradeField(EncodeCp1251(u"50    Среден"_s), "*", '\0')}
        << QStringList{u"50|Среден"_s + u'p' + QString(22, u'Z')};
    QTest::newRow("a stray byte among the leading blanks is taken for the marker")
        << QList<QByteArray>{QByteArray(10, ' ') + 'X' + RawGradeField("63    Good").right(25)}
        << QStringList{u"63|Goodp"_s + QString(14, u'z')};
    QTest::newRow("a byte the code page lacks is kept as U+0098")
        << QList<QByteArray>{RawGradeField("75    Very\x98good")} << QStringList{u"75|Very\u0098good"_s};
    QTest::newRow("a row without its marker loses its last character")
        << QList<QByteArray>{RawGradeField(EncodeCp1251(u"50    Среден (3.00)"_s), "")}
        << QStringList{u"50|Среден (3.00"_s};
    QTest::newRow("a 9-character row without its marker is too short and skipped")
        << QList<QByteArray>{RawGradeField("50    abc", ""), good} << QStringList{u"50|Среден (3.00)"_s};
    QTest::newRow("a field of blanks only is skipped") << QList<QByteArray>{blanks, good, blanks}
                                                      << QStringList{u"50|Среден (3.00)"_s};
    QTest::newRow("a marker with nothing after it is skipped")
        << QList<QByteArray>{QByteArray(35, ' ') + '*', good} << QStringList{u"50|Среден (3.00)"_s};
    QTest::newRow("a row that unscrambles to blanks is skipped")
        << QList<QByteArray>{row(QString(20, u' ')), good} << QStringList{u"50|Среден (3.00)"_s};
    QTest::newRow("a field of NUL bytes unscrambles to a grade of Z's at 0")
        << QList<QByteArray>{QByteArray(36, '\0')} << QStringList{u"0|"_s + QString(29, u'Z')};
    QTest::newRow("letters in place of the threshold digits give 0")
        << QList<QByteArray>{row(u"xx    Слаб (2.00)"_s)} << QStringList{u"0|Слаб (2.00)"_s};
    QTest::newRow("one threshold digit and a blank give that digit")
        << QList<QByteArray>{row(u"5     Слаб (2.00)"_s)} << QStringList{u"5|Слаб (2.00)"_s};
    QTest::newRow("a threshold in the third character is not read")
        << QList<QByteArray>{row(u"  7   Слаб (2.00)"_s)} << QStringList{u"0|Слаб (2.00)"_s};
    QTest::newRow("three blanks where the threshold stands skip the row")
        << QList<QByteArray>{row(u"      Слаб (2.00)"_s), good} << QStringList{u"50|Среден (3.00)"_s};
    QTest::newRow("a minus before the threshold reads as 0")
        << QList<QByteArray>{row(u"-9    Слаб (2.00)"_s)} << QStringList{u"0|Слаб (2.00)"_s};
    QTest::newRow("skipped rows leave no gap among the thirteen")
        << QList<QByteArray>{blanks, row(u" 0    Слаб (2.00)"_s), blanks, blanks, good, blanks, blanks, blanks,
                             blanks, blanks, blanks, blanks, row(u"88    Отличен (6.00)"_s)}
        << QStringList{u"0|Слаб (2.00)"_s, u"50|Среден (3.00)"_s, u"88|Отличен (6.00)"_s};
    QTest::newRow("a fourteenth grade record is not read")
        << QList<QByteArray>{blanks, blanks, blanks, blanks, blanks, blanks, blanks, blanks, blanks, blanks,
                             blanks, blanks, blanks, good}
        << QStringList{};
}

void TestBadConfig::gradeRows()
{
    QFETCH(QList<QByteArray>, fields);
    QFETCH(QStringList, grades);
    QByteArray bytes;
    for (int k = 1; k <= SettingCount; ++k)
        bytes += RawRecord(k == 4 ? 1 : 0); // Setting 4: "Оцени" is offered
    for (const QByteArray &field : fields)
        bytes += RawRecord(0, field, 0xFF, "\xFF\xFF\xFF");

    ConfigData data;
    QCOMPARE(ReadBytes(bytes, data), ConfigStatus::Ok);
    QCOMPARE(GradeEntries(data.grades), grades);

    WindowFixture w;
    w.writeRaw(ConfigName, bytes);
    QVERIFY(w.start());
    QCOMPARE(GradeEntries(w.form->gradeScale()), grades);

    // The run grades with them: the five obligatory questions answered right make 100%,
    // which earns the last grade taken (or the built-in one when none was).
    QVERIFY(w.click(u"cmdTest(0)"_s));
    for (int position = 1; position <= 5; ++position) {
        QVERIFY(w.choose(w.form->run().CorrectChoice[w.form->run().counters.CurrentQuestion]));
        if (position < 5)
            QVERIFY(w.click(u"cmdTest(4)"_s));
    }
    QVERIFY(w.click(u"cmdTest(1)"_s));
    QCOMPARE(w.text(u"Text_Dru(2)"_s), u" 100%"_s);
    QCOMPARE(w.text(u"Text_Dru(3)"_s), grades.isEmpty() ? u"Слаб (2.00)"_s : grades.last().section(u'|', 1));
}

void TestBadConfig::notAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("running");
    QTest::newRow("a folder in the configuration file's place ends with message 1") << u"folder"_s << false;
    QTest::newRow("a link to nowhere ends with message 1") << u"dangling"_s << false;
#ifndef Q_OS_WIN
    QTest::newRow("a link to an endless device ends with message 1, not a hang") << u"zero"_s << false;
    QTest::newRow("a named pipe ends with message 1, not a hang") << u"fifo"_s << false;
#endif
    // No link in the folder is followed: one to a good file is refused like any other.
    QTest::newRow("a link to a good file ends with message 1") << u"link"_s << false;
    QTest::newRow("a good file starts") << u"file"_s << true;
}

namespace {

// A symbolic link at path to target (QFile::link makes a shell shortcut on Windows).
bool Link(const QString &target, const QString &path)
{
#ifdef Q_OS_WIN
    return CreateSymbolicLinkW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                               reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16()),
                               SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0;
#else
    return QFile::link(target, path);
#endif
}

} // namespace

void TestBadConfig::notAFile()
{
    QFETCH(QString, kind);
    QFETCH(bool, running);
    WindowFixture w;
    const QString path = w.platform.file(ConfigName);
    if (kind == u"folder")
        QVERIFY(QDir().mkpath(path + u"/inner"_s));
    else if (kind == u"dangling")
        QVERIFY(Link(w.platform.file(u"gone/KT_VELO7.CFG"_s), path));
    else if (kind == u"zero")
        QVERIFY(Link(u"/dev/zero"_s, path));
#ifndef Q_OS_WIN
    else if (kind == u"fifo")
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
#endif
    else if (kind == u"link") {
        w.writeRaw(u"real.cfg"_s, QByteArray(70 * RecordSize, '\0'));
        QVERIFY(Link(w.platform.file(u"real.cfg"_s), path));
    } else if (kind == u"file") {
        w.writeRaw(ConfigName, QByteArray(70 * RecordSize, '\0'));
    }
    QCOMPARE(w.start(), running);
    QCOMPARE(w.platform.shownCodes(), running ? QList<quint8>{} : QList<quint8>{MessageCode::ConfigMissing});
    QCOMPARE(w.platform.ended, running ? 0 : 1);
    QCOMPARE(w.exists(MarkerName), running);
}

void TestBadConfig::repeatGuardAndTheClock_data()
{
    QTest::addColumn<int>("ageSeconds"); // of the results file by the computer's clock
    QTest::addColumn<bool>("running");
    QTest::newRow("written 39 minutes ago, 40 asked: refused") << 39 * 60 << false;
    QTest::newRow("written just now: refused") << 0 << false;
    QTest::newRow("written 40 minutes ago: starts") << 40 * 60 << true;
    // The clock was set back after the last run: that is no way past the pause.
    QTest::newRow("written a second in the future: refused") << -1 << false;
    QTest::newRow("written a year in the future: refused") << -365 * 86400 << false;
}

void TestBadConfig::repeatGuardAndTheClock()
{
    QFETCH(int, ageSeconds);
    QFETCH(bool, running);
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = 1;
    s[39] = 1;
    w.writeConfig(s);
    w.writeRaw(u"KT_VELO700.CSV"_s, "an earlier run\r\n");
    {
        QFile file(w.platform.file(u"KT_VELO700.CSV"_s));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(w.platform.now.addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    }
    QCOMPARE(w.start(), running);
    QCOMPARE(w.platform.shownCodes(), running ? QList<quint8>{} : QList<quint8>{MessageCode::RepeatTooEarly});
    QCOMPARE(w.read(u"KT_VELO700.CSV"_s), QByteArray("an earlier run\r\n"));
}

QTEST_MAIN(TestBadConfig)
#include "tst_badconfig.moc"
