// The message catalogue, the drive kinds and the reveal's tile orders.
#include "config/messages.h"
#include "platform/drive.h"
#include "platform/platform.h"
#include "run/permutationtables.h"

#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

class TestAppLogic : public QObject
{
    Q_OBJECT

private slots:
    void catalogue_data();
    void catalogue();
    void configPathInMessageOne();
    void driveKinds_data();
    void driveKinds();
    void localPathsHangUnderTheDriveRoot();
    void permutationTablesAreDistinctPermutations();
    void givenPermutationTables();
};

void TestAppLogic::catalogue_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<bool>("critical");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("style");

    QTest::newRow("2 asks before leaving the test")
        << 2 << u"Желаете ли изход от теста?"_s << true << false << 2 << 260;
    QTest::newRow("4 refuses incomplete registration")
        << 4 << u"Липсват пълни данни за име, клас и номер!"_s << false << false << 2 << 256;
    QTest::newRow("8 offers the next question")
        << 8 << u"Да премина ли към следващия въпрос?"_s << true << false << 2 << 260;
    QTest::newRow("10 is an empty critical box") << 10 << QString() << false << true << 1 << 16;
    QTest::newRow("18 warns before leaving a question unanswered")
        << 18
        << u"В този режим на теста нямате възможност да се върнете към текущия въпрос!\n"
           u"Действително ли ще оставите този въпрос без отговор?"_s
        << true << false << 2 << 260;
    QTest::newRow("20 refuses a too early repetition")
        << 20
        << u"Прекалено честото повтаряне на един и същ материал\n"
           u"не довежда до разбиране на материята, а до наизустяване му!"_s
        << false << true << 1 << 16;
    QTest::newRow("22 asks before eliminating a choice")
        << 22
        << u"Чрез този бутон ще изключите един от неверните отговори,\n"
           u"но ще получите по-малък брой точки за този въпрос!\n"
           u"    Желаете ли подобна помощ?"_s
        << true << false << 2 << 260;
    QTest::newRow("an unknown code is an empty OK box") << 77 << QString() << false << false << 1 << 0;
}

void TestAppLogic::catalogue()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QFETCH(bool, yesNo);
    QFETCH(bool, critical);
    QFETCH(int, defaultButton);
    QFETCH(int, style);
    const Message m = CatalogueMessage(quint8(code), u"\\TEST\\KT_VELO7.CFG"_s);
    QCOMPARE(int(m.code), code);
    QCOMPARE(m.text, text);
    QCOMPARE(m.buttons == Message::Buttons::YesNo, yesNo);
    QCOMPARE(m.icon == Message::Icon::Critical, critical);
    QCOMPARE(m.defaultButton, defaultButton);
    QCOMPARE(m.style, style);
    QCOMPARE(QString::fromUtf8(MessageTitle), u"Динамичен обучаващ тест"_s);
}

void TestAppLogic::configPathInMessageOne()
{
    const Message m = CatalogueMessage(1, u"\\TEST\\KT_VELO7.CFG"_s);
    QCOMPARE(m.text.split(u'\n'),
             QStringList({u"1"_s, u"Липсва конфигурационният файл  \\TEST\\KT_VELO7.CFG"_s,
                          u"Моля, копирайте изпълнимия и конфигурационния файл"_s,
                          u"в основната директория C:\\TEST "_s}));
    QCOMPARE(m.style, 272);
    QVERIFY(m.icon == Message::Icon::Critical);
    QVERIFY(m.buttons == Message::Buttons::Ok);
}

void TestAppLogic::driveKinds_data()
{
    QTest::addColumn<QString>("fsType");
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("removable");
    QTest::addColumn<int>("kind");

    QTest::newRow("ext4 on a disk is fixed") << u"ext4"_s << u"/dev/sda1"_s << false << int(DriveKind::Fixed);
    QTest::newRow("overlay counts as the disk under it") << u"overlay"_s << u"overlay"_s << false << int(DriveKind::Fixed);
    QTest::newRow("vfat on a USB stick is removable") << u"vfat"_s << u"/dev/sdb1"_s << true << int(DriveKind::Removable);
    QTest::newRow("nfs is network") << u"nfs4"_s << u"server:/export"_s << false << int(DriveKind::Network);
    QTest::newRow("cifs is network") << u"cifs"_s << u"//server/share"_s << false << int(DriveKind::Network);
    QTest::newRow("sshfs is network") << u"fuse.sshfs"_s << u"user@host:"_s << false << int(DriveKind::Network);
    QTest::newRow("iso9660 is a CD") << u"iso9660"_s << u"/dev/sr0"_s << true << int(DriveKind::CdRom);
    QTest::newRow("udf is a CD") << u"udf"_s << u"/dev/sr0"_s << true << int(DriveKind::CdRom);
    QTest::newRow("tmpfs is a RAM disk") << u"tmpfs"_s << u"tmpfs"_s << false << int(DriveKind::RamDisk);
    QTest::newRow("an unknown file system is unknown") << u"proc"_s << u"proc"_s << false << int(DriveKind::Unknown);
}

void TestAppLogic::driveKinds()
{
    QFETCH(QString, fsType);
    QFETCH(QString, device);
    QFETCH(bool, removable);
    QFETCH(int, kind);
    QCOMPARE(int(DriveKindFromMount(fsType, device, removable)), kind);
}

class RootedPlatform : public Platform
{
public:
    QString DriveRoot() const override { return u"/tmp/root"_s; }
    quint8 DriveType() const override { return DriveKind::Fixed; }
    QDateTime Now() const override { return {}; }
    void Randomize() override {}
    double Rnd() override { return 0; }
    bool Ask(const Message &) override { return false; }
    void Notify(const QString &) override {}
    QStringList ScreenFonts() const override { return {}; }
    void EmptyClipboard() override {}
    void EndProgram() override {}
};

void TestAppLogic::localPathsHangUnderTheDriveRoot()
{
    RootedPlatform platform;
    QCOMPARE(platform.LocalPath(u"\\TEST\\KT_VELO7.CFG"_s), u"/tmp/root/TEST/KT_VELO7.CFG"_s);
}

void TestAppLogic::permutationTablesAreDistinctPermutations()
{
    const PermutationTableSet &tables = PermutationTables();
    QSet<QList<int>> seen;
    for (int t = 1; t <= PermutationTableCount; ++t) {
        QList<int> values(tables[t].begin(), tables[t].end());
        QList<int> sorted = values;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < RevealTiles; ++i)
            QVERIFY2(sorted[i] == i + 1, qPrintable(u"table %1 is not a permutation of 1..100"_s.arg(t)));
        QVERIFY2(!seen.contains(values), qPrintable(u"table %1 repeats an earlier one"_s.arg(t)));
        seen.insert(values);
    }
}

void TestAppLogic::givenPermutationTables()
{
    const PermutationTableSet &tables = PermutationTables();
    // Table 1 row by row; table 3 bottom row first; table 4 backwards from the bottom right.
    QCOMPARE(tables[1][0], 1);
    QCOMPARE(tables[1][99], 100);
    QCOMPARE(tables[3][90], 1);
    QCOMPARE(tables[3][9], 100);
    QCOMPARE(tables[4][99], 1);
    QCOMPARE(tables[4][0], 100);
    // Table 2 starts in row 0, column 4; its steps 2 and 3 lie in row 9.
    QCOMPARE(tables[2][4], 1);
    QCOMPARE(tables[2][92], 2);
    QCOMPARE(tables[2][97], 3);
    QCOMPARE(tables[2][40], 100);
    // Table 6: rows 0, 9, 1, 8, ... each from right to left.
    QCOMPARE(tables[6][9], 1);
    QCOMPARE(tables[6][0], 10);
    QCOMPARE(tables[6][99], 11);
    QCOMPARE(tables[6][19], 21);
    QCOMPARE(tables[6][50], 100);
}

QTEST_APPLESS_MAIN(TestAppLogic)
#include "tst_applogic.moc"
