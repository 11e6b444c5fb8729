// The configuration file: records read from hand-built bytes, the grade-row unscrambling,
// the corrections after reading, the file-existence test and the writer.
#include "config/configfile.h"
#include "config/cp1251.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <limits>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

constexpr quint8 Key = 0x5A;

// One 48-byte record: the double's bytes little-endian first, then Extra, three fill
// bytes and the 36-byte text.
QByteArray Record(double value, const QByteArray &text = QByteArray(36, ' '), quint8 extra = 0)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    QByteArray bytes;
    for (int i = 0; i < 8; ++i)
        bytes += char((bits >> (8 * i)) & 0xFF);
    bytes += char(extra);
    bytes += QByteArray("\xEE\xEE\xEE", 3); // fill bytes hold anything
    bytes += text.leftJustified(36, ' ', true);
    return bytes;
}

// A grade field as a writer stores it: blanks, a marker, the row's bytes xored in reverse.
QByteArray GradeField(const QByteArray &plain1251, quint8 key = Key, char marker = '#')
{
    QByteArray scrambled;
    for (qsizetype i = plain1251.size() - 1; i >= 0; --i)
        scrambled += char(quint8(plain1251[i]) ^ key);
    return QByteArray(35 - plain1251.size(), ' ') + marker + scrambled;
}

QByteArray SettingRecords(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes += Record(0);
    return bytes;
}

ConfigStatus Read(const QByteArray &bytes, ConfigData &data)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadConfig(buffer, data, Key);
}

// Claims a size but fails to deliver the bytes after the first record.
class FailingDevice : public QIODevice
{
public:
    explicit FailingDevice(qint64 size) : m_size(size) { open(QIODevice::ReadOnly); }
    qint64 size() const override { return m_size; }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (pos() >= RecordSize)
            return -1;
        const qint64 n = qMin(maxSize, RecordSize - pos());
        std::memset(data, 0, size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
};

} // namespace

class TestConfigFile : public QObject
{
    Q_OBJECT

private slots:
    void settingValues_data();
    void settingValues();
    void emptyFileHasNoSettingsAndNoGrades();
    void fewerThan70RecordsLeaveTheRestZero();
    void badLength_data();
    void badLength();
    void readErrorIsUnreadable();
    void blankGradeRecordsDoNotAdvanceTheIndex();
    void gradeRowAcceptance_data();
    void gradeRowAcceptance();
    void recordsAbove83AreIgnored();
    void decrypt_data();
    void decrypt();
    void trimTrailingBlanks_data();
    void trimTrailingBlanks();
    void corrections_data();
    void corrections();
    void reportFileStatus();
    void scrambledRowMatchesTheReadersLayout();
    void writtenFileReadsBack();
    void writtenRecordLayout();
    void codePage_data();
    void codePage();
    void codePageRoundTripsEveryByte();
    void codePageLacksCharacter_data();
    void codePageLacksCharacter();
    void codePageAgreesWithTheSystem();
};

void TestConfigFile::settingValues_data()
{
    QTest::addColumn<int>("record");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("setting");

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("2.5 rounds down to even 2") << 1 << 2.5 << 2;
    QTest::newRow("3.5 rounds up to even 4") << 7 << 3.5 << 4;
    QTest::newRow("-0.5 rounds to 0") << 31 << -0.5 << 0;
    QTest::newRow("-1.5 rounds to -2") << 12 << -1.5 << -2;
    QTest::newRow("2.6 rounds to 3") << 33 << 2.6 << 3;
    QTest::newRow("40000 clamps to 32767") << 36 << 40000.0 << 32767;
    QTest::newRow("32767.5 rounds to even and clamps") << 36 << 32767.5 << 32767;
    QTest::newRow("-40000 clamps to -32768") << 42 << -40000.0 << -32768;
    QTest::newRow("NaN reads as 0") << 39 << nan << 0;
    QTest::newRow("infinity clamps to 32767") << 34 << inf << 32767;
    QTest::newRow("record 70 is Setting 70") << 70 << 9.0 << 9;
}

void TestConfigFile::settingValues()
{
    QFETCH(int, record);
    QFETCH(double, value);
    QFETCH(int, setting);

    QByteArray bytes = SettingRecords(83);
    bytes.replace((record - 1) * RecordSize, RecordSize, Record(value));
    ConfigData data;
    QCOMPARE(Read(bytes, data), ConfigStatus::Ok);
    QCOMPARE(int(data.settings[record]), setting);
    for (int k = 1; k <= SettingCount; ++k)
        if (k != record)
            QCOMPARE(int(data.settings[k]), 0);
}

void TestConfigFile::emptyFileHasNoSettingsAndNoGrades()
{
    ConfigData data;
    data.settings[5] = 3;
    QCOMPARE(Read(QByteArray(), data), ConfigStatus::Ok);
    for (int k = 1; k <= SettingCount; ++k)
        QCOMPARE(int(data.settings[k]), 0);
    QCOMPARE(int(data.grades.GradeCount), 0);
}

void TestConfigFile::fewerThan70RecordsLeaveTheRestZero()
{
    const QByteArray bytes = Record(1) + Record(-2) + Record(3);
    ConfigData data;
    QCOMPARE(Read(bytes, data), ConfigStatus::Ok);
    QCOMPARE(int(data.settings[1]), 1);
    QCOMPARE(int(data.settings[2]), -2);
    QCOMPARE(int(data.settings[3]), 3);
    for (int k = 4; k <= SettingCount; ++k)
        QCOMPARE(int(data.settings[k]), 0);
    QCOMPARE(int(data.grades.GradeCount), 0);
}

void TestConfigFile::badLength_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("one byte") << 1;
    QTest::newRow("one byte short of a record") << 47;
    QTest::newRow("one byte past a record") << 49;
    QTest::newRow("83 records and one byte") << 83 * 48 + 1;
}

void TestConfigFile::badLength()
{
    QFETCH(int, size);
    QByteArray bytes = (Record(7) + SettingRecords(83)).left(size);
    ConfigData data;
    data.settings[1] = -9;
    QCOMPARE(Read(bytes, data), ConfigStatus::BadLength);
    QCOMPARE(int(data.settings[1]), -9); // nothing read
}

void TestConfigFile::readErrorIsUnreadable()
{
    FailingDevice device(3 * RecordSize);
    ConfigData data;
    data.settings[1] = -9;
    QCOMPARE(ReadConfig(device, data, Key), ConfigStatus::Unreadable);
    QCOMPARE(int(data.settings[1]), -9);
}

void TestConfigFile::blankGradeRecordsDoNotAdvanceTheIndex()
{
    QByteArray bytes = SettingRecords(70);
    QList<QByteArray> expected;
    for (int g = 1; g <= 13; ++g) {
        if (g == 2 || g == 5) {
            bytes += Record(0, GradeField(QByteArray(20, ' ')));
            continue;
        }
        const QByteArray row = QByteArray::number(g * 7).rightJustified(2, ' ') + "    Grade " + QByteArray::number(g);
        bytes += Record(0, GradeField(row));
        expected << row;
    }
    ConfigData data;
    QCOMPARE(Read(bytes, data), ConfigStatus::Ok);
    QCOMPARE(int(data.grades.GradeCount), 11);
    for (int n = 1; n <= 11; ++n) {
        QCOMPARE(int(data.grades.GradeThreshold[n]), expected[n - 1].left(2).trimmed().toInt());
        QCOMPARE(data.grades.GradeText[n], QString::fromLatin1(expected[n - 1].mid(6)));
    }
    QCOMPARE(data.grades.GradeText[3], u"Grade 4"_s);
}

void TestConfigFile::gradeRowAcceptance_data()
{
    QTest::addColumn<QByteArray>("row"); // Windows-1251 bytes
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("text");

    QTest::newRow("9 characters accepted with a 3-character text") << QByteArray("50    abc") << true << 50 << u"abc"_s;
    QTest::newRow("8 characters skipped") << QByteArray("50    ab") << false << 0 << QString();
    QTest::newRow("trailing blanks trimmed before the length test")
        << QByteArray("50    ab        ") << false << 0 << QString();
    QTest::newRow("three leading blanks skipped") << QByteArray("   5  Average") << false << 0 << QString();
    QTest::newRow("two leading blanks accepted, threshold 0") << QByteArray("  5   Average") << true << 0 << u"Average"_s;
    QTest::newRow("threshold with a leading blank") << QByteArray(" 5    Weak") << true << 5 << u"Weak"_s;
    QTest::newRow("negative threshold clamps to 0") << QByteArray("-5    Weak") << true << 0 << u"Weak"_s;
    QTest::newRow("only two characters make the threshold") << QByteArray("100   Top mark") << true << 10 << u"Top mark"_s;
    QTest::newRow("no number gives threshold 0") << QByteArray("ab    Text") << true << 0 << u"Text"_s;
    QTest::newRow("Cyrillic text decoded from 1251")
        << QByteArray("88    \xCE\xF2\xEB\xE8\xF7\xE5\xED (6.00)") << true << 88 << u"Отличен (6.00)"_s;
}

void TestConfigFile::gradeRowAcceptance()
{
    QFETCH(QByteArray, row);
    QFETCH(bool, accepted);
    QFETCH(int, threshold);
    QFETCH(QString, text);

    ConfigData data;
    QCOMPARE(Read(SettingRecords(70) + Record(0, GradeField(row)), data), ConfigStatus::Ok);
    QCOMPARE(int(data.grades.GradeCount), accepted ? 1 : 0);
    if (accepted) {
        QCOMPARE(int(data.grades.GradeThreshold[1]), threshold);
        QCOMPARE(data.grades.GradeText[1], text);
    }
}

void TestConfigFile::recordsAbove83AreIgnored()
{
    QByteArray bytes = SettingRecords(70);
    bytes += Record(0, GradeField("40    Pass mark"));
    for (int r = 72; r <= 83; ++r)
        bytes += Record(0, GradeField(""));
    for (int r = 84; r <= 90; ++r)
        bytes += Record(5, GradeField("60    Never read"));
    ConfigData data;
    QCOMPARE(Read(bytes, data), ConfigStatus::Ok);
    QCOMPARE(int(data.grades.GradeCount), 1);
    QCOMPARE(data.grades.GradeText[1], u"Pass mark"_s);
    QCOMPARE(data.grades.GradeText[2], QString());
}

void TestConfigFile::decrypt_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<int>("key");
    QTest::addColumn<QByteArray>("plain");

    QTest::newRow("leading blanks and the marker are dropped")
        << QByteArray(33, ' ') + "*\x18\x1B" << 0x5A << QByteArray("AB");
    QTest::newRow("any non-blank marker")
        << QByteArray(33, ' ') + "Q\x18\x1B" << 0x5A << QByteArray("AB");
    QTest::newRow("no leading blanks: the first byte is the marker")
        << "*" + QByteArray(35, '\x3B') << 0x5A << QByteArray(35, 'a');
    QTest::newRow("a scrambled blank inside the row is kept")
        << QByteArray(32, ' ') + "*\x18 \x1B" << 0x5A << QByteArray("AzB");
    QTest::newRow("a blank at the row's end comes back")
        << QByteArray(33, ' ') + "*z\x1B" << 0x5A << QByteArray("A ");
    QTest::newRow("blanks only decode to nothing") << QByteArray(36, ' ') << 0x5A << QByteArray();
    QTest::newRow("marker only decodes to nothing") << QByteArray(35, ' ') + "*" << 0x5A << QByteArray();
    QTest::newRow("another key") << QByteArray(33, ' ') + "*\x71\x72" << 0x33 << QByteArray("AB");
    QTest::newRow("key 0 leaves the bytes") << QByteArray(33, ' ') + "*BA" << 0 << QByteArray("AB");
}

void TestConfigFile::decrypt()
{
    QFETCH(QByteArray, field);
    QFETCH(int, key);
    QFETCH(QByteArray, plain);
    QCOMPARE(field.size(), 36);
    QCOMPARE(Fn_Decrypt(field, quint8(key)), plain);
}

void TestConfigFile::trimTrailingBlanks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("trimmed");
    QTest::newRow("trailing blanks go") << u"Слаб  "_s << u"Слаб"_s;
    QTest::newRow("leading blanks stay") << u"  5"_s << u"  5"_s;
    QTest::newRow("blanks only become empty") << u"    "_s << QString();
    QTest::newRow("a tab is not a blank") << u"a\t"_s << u"a\t"_s;
}

void TestConfigFile::trimTrailingBlanks()
{
    QFETCH(QString, text);
    QFETCH(QString, trimmed);
    QCOMPARE(TrimTrailingBlanks(text), trimmed);
}

void TestConfigFile::corrections_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("drive");
    QTest::addColumn<int>("startAfter");
    QTest::addColumn<int>("resultsAfter");

    QTest::newRow("start question 0 becomes 1") << 0 << 1 << 2 << 1 << 1;
    QTest::newRow("negative start question becomes 1") << -4 << 1 << 2 << 1 << 1;
    QTest::newRow("start question 4 stays") << 4 << 3 << 2 << 4 << 3;
    QTest::newRow("results kept on a fixed disk") << 1 << 3 << 2 << 1 << 3;
    QTest::newRow("results off on a CD-ROM") << 1 << 3 << 4 << 1 << 0;
    QTest::newRow("results off on a removable disk") << 1 << 1 << 1 << 1 << 0;
    QTest::newRow("results off on an unknown drive") << 1 << 2 << 0 << 1 << 0;
    QTest::newRow("results off on a network drive") << 1 << 2 << 3 << 1 << 0;
}

void TestConfigFile::corrections()
{
    QFETCH(int, start);
    QFETCH(int, results);
    QFETCH(int, drive);
    QFETCH(int, startAfter);
    QFETCH(int, resultsAfter);

    Settings settings;
    settings[31] = qint16(start);
    settings[37] = qint16(results);
    settings[1] = -3;
    ApplyCorrections(settings, quint8(drive));
    QCOMPARE(int(settings[31]), startAfter);
    QCOMPARE(int(settings[37]), resultsAfter);
    QCOMPARE(int(settings[1]), -3);
}

void TestConfigFile::reportFileStatus()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(u"KT_VELO7.CFG"_s);
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    QVERIFY(QDir(dir.path()).mkdir(u"FOLDER.CFG"_s));

    QCOMPARE(int(ReportFileStatus(file)), 0);
    QCOMPARE(int(ReportFileStatus(dir.filePath(u"FOLDER.CFG"_s))), 1);
    QCOMPARE(int(ReportFileStatus(dir.filePath(u"MISSING.CFG"_s))), 1);
    QCOMPARE(int(ReportFileStatus(QString())), 1);
}

void TestConfigFile::scrambledRowMatchesTheReadersLayout()
{
    QCOMPARE(ScrambleGradeRow(u"AB"_s, Key), QByteArray(33, ' ') + "*\x18\x1B");
    QCOMPARE(ScrambleGradeRow(QString(), Key), QByteArray(35, ' ') + "*");

    const QString cyrillic = u"88    Отличен (6.00)"_s;
    QCOMPARE(DecodeCp1251(Fn_Decrypt(ScrambleGradeRow(cyrillic, Key), Key)), cyrillic);
    QCOMPARE(Fn_Decrypt(ScrambleGradeRow(cyrillic, Key), Key),
             QByteArray("88    \xCE\xF2\xEB\xE8\xF7\xE5\xED (6.00)"));

    // 35 characters fill the field behind the marker; more are cut.
    const QString full(35, u'x');
    QCOMPARE(ScrambleGradeRow(full, Key).size(), 36);
    QCOMPARE(Fn_Decrypt(ScrambleGradeRow(full + u"yz"_s, Key), Key), QByteArray(35, 'x'));
}

void TestConfigFile::writtenFileReadsBack()
{
    Settings settings;
    for (int k = 1; k <= SettingCount; ++k)
        settings[k] = qint16(k * 13 - 400);
    settings[1] = std::numeric_limits<qint16>::min();
    settings[2] = std::numeric_limits<qint16>::max();
    QStringList rows{u" 0    Слаб (2.00)"_s, u"50    ab"_s, u"63    Добър (4.00)"_s};
    for (int i = 0; i < 12; ++i)
        rows << u"%1    Row %2"_s.arg(70 + i).arg(i);

    const QByteArray bytes = WriteConfig(settings, rows, Key);
    QCOMPARE(bytes.size(), 83 * RecordSize);
    ConfigData data;
    QCOMPARE(Read(bytes, data), ConfigStatus::Ok);
    QCOMPARE(data.settings.value, settings.value);
    // "50    ab" is too short for the reader; rows beyond the 13th are left out.
    QCOMPARE(int(data.grades.GradeCount), 12);
    QCOMPARE(data.grades.GradeText[1], u"Слаб (2.00)"_s);
    QCOMPARE(data.grades.GradeText[2], u"Добър (4.00)"_s);
    QCOMPARE(int(data.grades.GradeThreshold[2]), 63);
    QCOMPARE(data.grades.GradeText[12], u"Row 9"_s);

    // Unused grade records are skipped.
    QCOMPARE(Read(WriteConfig(settings, {u"75    Много добър (5.00)"_s}, Key), data), ConfigStatus::Ok);
    QCOMPARE(int(data.grades.GradeCount), 1);
}

void TestConfigFile::writtenRecordLayout()
{
    Settings settings;
    settings[3] = 2;
    const QByteArray bytes = WriteConfig(settings, {u"AB"_s}, Key);
    // Record 3: 2.0 little-endian at offset 0, Extra 0, the text field at 12.
    QCOMPARE(bytes.mid(2 * 48, 8), QByteArray("\x00\x00\x00\x00\x00\x00\x00\x40", 8));
    QCOMPARE(bytes.at(2 * 48 + 8), '\0');
    QCOMPARE(bytes.mid(70 * 48 + 12, 36), QByteArray(33, ' ') + "*\x18\x1B");
}

void TestConfigFile::codePage_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("character");
    QTest::newRow("ASCII stays") << 0x41 << u"A"_s;
    QTest::newRow("capital А opens the alphabet") << 0xC0 << u"А"_s;
    QTest::newRow("small я closes it") << 0xFF << u"я"_s;
    QTest::newRow("Ё") << 0xA8 << u"Ё"_s;
    QTest::newRow("ё") << 0xB8 << u"ё"_s;
    QTest::newRow("numero sign") << 0xB9 << u"№"_s;
    QTest::newRow("Bulgarian opening quote") << 0x84 << u"„"_s;
    QTest::newRow("Bulgarian closing quote") << 0x93 << u"“"_s;
    QTest::newRow("euro sign") << 0x88 << u"€"_s;
    QTest::newRow("Ukrainian Ґ") << 0xA5 << u"Ґ"_s;
}

void TestConfigFile::codePage()
{
    QFETCH(int, code);
    QFETCH(QString, character);
    const char byte = char(code);
    QCOMPARE(DecodeCp1251(QByteArrayView(&byte, 1)), character);
    QCOMPARE(Cp1251Code(character[0]), code);
}

void TestConfigFile::codePageRoundTripsEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = DecodeCp1251(all);
    QCOMPARE(text.size(), all.size());
    QCOMPARE(EncodeCp1251(text), all);
    QCOMPARE(FirstNonCp1251(text), qsizetype(-1));
    QCOMPARE(text[0x98], QChar(0x98));
}

void TestConfigFile::codePageLacksCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<int>("first");
    QTest::newRow("Latin letter with diaeresis") << u"Слаб ü"_s << QByteArray("\xd1\xeb\xe0\xe1 ?") << 5;
    QTest::newRow("Greek letter") << u"aλb"_s << QByteArray("a?b") << 1;
    QTest::newRow("character beyond 16 bits is one mark") << u"x\U0001F600y"_s << QByteArray("x?y") << 1;
    QTest::newRow("lone surrogate") << u"a"_s + QChar(0xD800) << QByteArray("a?") << 1;
    QTest::newRow("Serbian letter that the code page has") << u"ђ"_s << QByteArray("\x90") << -1;
}

void TestConfigFile::codePageLacksCharacter()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QFETCH(int, first);
    QCOMPARE(EncodeCp1251(text), encoded);
    QCOMPARE(FirstNonCp1251(text), qsizetype(first));
}

// The program's table against the system's own converter of code page 1251: Windows' on
// Windows, ICU's through Qt elsewhere. Byte 0x98, which the code page leaves undefined, is
// the only one either may render otherwise.
void TestConfigFile::codePageAgreesWithTheSystem()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
#ifdef Q_OS_WIN
    wchar_t wide[256];
    QCOMPARE(MultiByteToWideChar(1251, 0, all.constData(), 256, wide, 256), 256);
    const QString system = QString::fromWCharArray(wide, 256);
#else
    QStringDecoder decoder("windows-1251", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        QSKIP("This Qt has no converter of its own for code page 1251");
    const QString system = decoder.decode(all);
#endif
    QCOMPARE(system.size(), 256);
    const QString ours = DecodeCp1251(all);
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;
        QVERIFY2(ours[b] == system[b], qPrintable(u"byte 0x%1: U+%2 here, U+%3 from the system"_s.arg(
                     QString::number(b, 16), QString::number(ours[b].unicode(), 16),
                     QString::number(system[b].unicode(), 16))));
    }
#ifdef Q_OS_WIN
    // And back: every character the system encodes without a substitute gets the same byte.
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue;
        const wchar_t c = wchar_t(ours[b].unicode());
        char byte = 0;
        BOOL substituted = FALSE;
        QCOMPARE(WideCharToMultiByte(1251, 0, &c, 1, &byte, 1, nullptr, &substituted), 1);
        QVERIFY(!substituted);
        QCOMPARE(quint8(byte), quint8(EncodeCp1251(ours.mid(b, 1))[0]));
    }
#endif
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
