// The kind of drive that holds the current folder, as the system reports it: the fixed-disk
// rule hangs on it. DLT_DRIVE_KINDS names the drives to look at and the kind each must have,
// "D:=1;E:=4" (the numbers of DriveKind); scripts/test-windows.sh maps folders as a floppy,
// a CD-ROM, a network drive and a RAM disk in Wine's drive configuration and sets it.
#include "platform/drive.h"
#include "platform/platform.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt;

class DriveKindTest : public QObject
{
    Q_OBJECT

private slots:
    void kindOfTheCurrentDrive_data();
    void kindOfTheCurrentDrive();
};

void DriveKindTest::kindOfTheCurrentDrive_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<int>("kind");
    const QString table = qEnvironmentVariable("DLT_DRIVE_KINDS");
    for (const QString &entry : table.split(u';', Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(u'=');
        if (parts.size() == 2)
            QTest::newRow(qPrintable(entry)) << parts[0] << parts[1].toInt();
    }
    if (table.isEmpty())
        QTest::newRow("no drives named") << QString() << 0;
}

void DriveKindTest::kindOfTheCurrentDrive()
{
    QFETCH(QString, root);
    QFETCH(int, kind);
    if (root.isEmpty())
        QSKIP("No drives named in DLT_DRIVE_KINDS (scripts/test-windows.sh names them)");
    // The program asks about its current folder, as it does at start-up.
    const QString before = QDir::currentPath();
    QVERIFY2(QDir::setCurrent(root + u"/"_s), qPrintable(root));
    const QString current = QDir::currentPath();
    const quint8 found = DriveTypeOf(current);
    const QString driveRoot = DriveRootOf(current);
    QDir::setCurrent(before);
    QCOMPARE(int(found), kind);
    QCOMPARE(driveRoot.left(2).toUpper(), root.left(2).toUpper());
}

QTEST_GUILESS_MAIN(DriveKindTest)
#include "tst_drivekind.moc"
