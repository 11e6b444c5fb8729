// The files of the TEST folder: the run marker held while a run is in progress, and what
// stands planted in a file's place refused without being followed, emptied or removed; the
// environment that a set-group-id start keeps.
#include "app/securestart.h"
#include "assess/labfiles.h"
#include "assess/results.h"
#include "tests/fileio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace dlt;
using dlt::test::ReadAll;
using dlt::test::WriteAll;

namespace {

// Puts at path, in place of a file of its own: a "link" to target (which may not exist), a
// "hard link" (a second name of target), a "fifo" or a "folder".
bool Plant(const QString &kind, const QString &path, const QString &target)
{
#ifdef Q_OS_WIN
    // A symbolic link as an unprivileged account may make one (developer mode), a second name
    // on the same volume; Windows has no named pipe in a folder.
    const auto place = reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16());
    const auto to = reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(target).utf16());
    // Wine answers a symbolic link's creation with success and makes none: what stands
    // there is looked at.
    if (kind == u"link")
        return CreateSymbolicLinkW(place, to, SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) != 0
               && (GetFileAttributesW(place) & FILE_ATTRIBUTE_REPARSE_POINT) && GetFileAttributesW(place) != INVALID_FILE_ATTRIBUTES;
    if (kind == u"hard link")
        return CreateHardLinkW(place, to, nullptr) != 0;
    if (kind == u"fifo")
        return false;
#else
    const QByteArray place = QFile::encodeName(path);
    const QByteArray to = QFile::encodeName(target);
    if (kind == u"link")
        return ::symlink(to.constData(), place.constData()) == 0;
    if (kind == u"hard link")
        return ::link(to.constData(), place.constData()) == 0;
    if (kind == u"fifo")
        return ::mkfifo(place.constData(), 0600) == 0;
#endif
    return kind == u"folder" && QDir().mkpath(path);
}

} // namespace

// Windows lets an ordinary account make a symbolic link only in developer mode, and Wine makes
// neither links nor second names: there the case is skipped, saying so.
#ifdef Q_OS_WIN
#define PLANT(kind, path, target)                                                                  \
    do {                                                                                           \
        if (!Plant(kind, path, target))                                                            \
            QSKIP("This system does not let the test plant a link or a second name here");         \
    } while (false)
#else
#define PLANT(kind, path, target) QVERIFY(Plant(kind, path, target))
#endif

class TestLabFiles : public QObject
{
    Q_OBJECT

private slots:
    void markerHeldWhileTheRunIsInProgress();
    void plantedInTheMarkersPlace_data();
    void plantedInTheMarkersPlace();
    void plantedInTheResultsPlace_data();
    void plantedInTheResultsPlace();
    void resultsHeldByAnotherProgram();
    void safeEnvironment_data();
    void safeEnvironment();
};

void TestLabFiles::markerHeldWhileTheRunIsInProgress()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"KT_VELO7.0AS"_s);
    QVERIFY(WriteAll(path, " \r\n"));
    QVERIFY(!MarkerInUse(path));
    {
        RunMarker marker;
        QVERIFY(marker.create(path));
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(MarkerInUse(path));
        // A second program of this machine cannot hold it as well.
        RunMarker second;
        QVERIFY(!second.create(path));
        marker.close();
        QVERIFY(!MarkerInUse(path));
        QCOMPARE(ReadAll(path), QByteArray(" \r\n"));
        QVERIFY(marker.removeOwn());
        QVERIFY(!QFileInfo::exists(path));
    }
    {
        // A marker put in its place since (by the teacher, another run) is not this run's.
        RunMarker marker;
        QVERIFY(marker.create(path));
        marker.close();
        QVERIFY(QFile::remove(path));
        QVERIFY(WriteAll(path, ""));
        QVERIFY(!marker.removeOwn());
        QVERIFY(QFileInfo::exists(path));
    }
    {
        // A program that ends without closing (killed) leaves the marker empty, held by nobody.
        auto *marker = new RunMarker;
        QVERIFY(marker->create(path));
        delete marker;
        QCOMPARE(QFileInfo(path).size(), 0);
        QVERIFY(!MarkerInUse(path));
    }
}

void TestLabFiles::plantedInTheMarkersPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a file outside the folder") << u"link"_s;
    QTest::newRow("a link to a file that does not exist yet") << u"dangling"_s;
    QTest::newRow("a second name of a file outside the folder") << u"hard link"_s;
#ifndef Q_OS_WIN
    QTest::newRow("a named pipe") << u"fifo"_s;
#endif
    QTest::newRow("a folder") << u"folder"_s;
}

void TestLabFiles::plantedInTheMarkersPlace()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"TEST"_s));
    const QString path = dir.filePath(u"TEST/KT_VELO7.0AS"_s);
    const QString outside = dir.filePath(u"private.txt"_s);
    if (kind != u"dangling")
        QVERIFY(WriteAll(outside, "private"));
    PLANT(kind == u"dangling" ? u"link"_s : kind, path, outside);

    RunMarker marker;
    QVERIFY(!marker.create(path));
    QVERIFY(!MarkerInUse(path));
    const bool hardLink = kind == u"hard link";
    QCOMPARE(InspectEntry(path).kind, hardLink ? FolderEntry::Kind::File : FolderEntry::Kind::Other);
    // Removing a name never reaches what a link leads to; only a file's own name goes.
    QCOMPARE(RemoveRegularFile(path), hardLink);
    QCOMPARE(QFileInfo::exists(path) || QFileInfo(path).isSymLink(), !hardLink);
    if (kind == u"dangling")
        QVERIFY(!QFileInfo::exists(outside));
    else if (kind != u"fifo" && kind != u"folder")
        QCOMPARE(ReadAll(outside), QByteArray("private"));
}

void TestLabFiles::plantedInTheResultsPlace_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to the configuration") << u"link"_s;
    QTest::newRow("a second name of the configuration") << u"hard link"_s;
}

void TestLabFiles::plantedInTheResultsPlace()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString config = dir.filePath(u"KT_VELO7.CFG"_s);
    const QString results = dir.filePath(u"KT_VELO701.CSV"_s);
    const QByteArray settings(48 * 70, '\0');
    QVERIFY(WriteAll(config, settings));
    PLANT(kind, results, config);
    QString error;
    QVERIFY(!AppendToFile(results, "KT_VELO7,10б\r\n", &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(config), settings);
    // The configuration itself is read only when it is a file of its own place.
    QCOMPARE(ReadRegularFile(config).value_or(QByteArray()), settings);
    QCOMPARE(ReadRegularFile(results).has_value(), kind == u"hard link");
}

// A spreadsheet that has the results open without sharing them: the lines are refused, with
// the system's reason, and go in whole once it lets go; the earlier lines stay.
void TestLabFiles::resultsHeldByAnotherProgram()
{
#ifndef Q_OS_WIN
    QSKIP("A sharing violation is Windows' own: POSIX files are shared");
#else
    QTemporaryDir dir;
    const QString results = dir.filePath(u"KT_VELO701.CSV"_s);
    QVERIFY(WriteAll(results, "KT_VELO7,earlier\r\n"));
    const HANDLE held = CreateFileW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(results).utf16()),
                                    GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(held != INVALID_HANDLE_VALUE);
    QString error;
    const bool written = AppendToFile(results, "KT_VELO7,10\xe1\r\n", &error);
    CloseHandle(held);
    QVERIFY(!written);
    QVERIFY(!error.isEmpty());
    QCOMPARE(ReadAll(results), QByteArray("KT_VELO7,earlier\r\n"));
    QVERIFY2(AppendToFile(results, "KT_VELO7,10\xe1\r\n", &error), qPrintable(error));
    QCOMPARE(ReadAll(results), QByteArray("KT_VELO7,earlier\r\nKT_VELO7,10\xe1\r\n"));
#endif
}

void TestLabFiles::safeEnvironment_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("kept");
    QTest::newRow("the display, the session and the language are kept")
        << QStringList{u"DISPLAY=:0"_s, u"XAUTHORITY=/run/user/1000/gdm/Xauthority"_s, u"LANG=bg_BG.UTF-8"_s,
                       u"LC_TIME=bg_BG.UTF-8"_s, u"SESSION_MANAGER=local/pc:@/tmp/.ICE-unix/9"_s,
                       u"ICEAUTHORITY=/run/user/1000/ICEauthority"_s}
        << QStringList{u"DISPLAY=:0"_s, u"XAUTHORITY=/run/user/1000/gdm/Xauthority"_s, u"LANG=bg_BG.UTF-8"_s,
                       u"LC_TIME=bg_BG.UTF-8"_s, u"SESSION_MANAGER=local/pc:@/tmp/.ICE-unix/9"_s,
                       u"ICEAUTHORITY=/run/user/1000/ICEauthority"_s};
    QTest::newRow("whatever loads code or redirects files goes")
        << QStringList{u"QT_PLUGIN_PATH=/home/s/p"_s, u"QT_QPA_PLATFORM_PLUGIN_PATH=/home/s/p"_s,
                       u"QT_QPA_PLATFORM=offscreen"_s, u"QT_QPA_PLATFORMTHEME=gtk3"_s, u"LD_PRELOAD=/home/s/x.so"_s,
                       u"LD_LIBRARY_PATH=/home/s"_s, u"QT_IM_MODULE=ibus"_s, u"GTK_MODULES=x"_s,
                       u"XDG_CONFIG_HOME=/home/s/c"_s, u"XDG_DATA_DIRS=/home/s/d"_s, u"FONTCONFIG_FILE=/home/s/f"_s,
                       u"QT_QUICK_BACKEND=x"_s, u"TZ=:/home/s/zone"_s, u"PATH=/home/s/bin"_s, u"DISPLAY=:1"_s}
        << QStringList{u"DISPLAY=:1"_s};
    QTest::newRow("the keys are found in HOME, which goes")
        << QStringList{u"HOME=/home/s"_s, u"DISPLAY=:0"_s}
        << QStringList{u"DISPLAY=:0"_s, u"XAUTHORITY=/home/s/.Xauthority"_s, u"ICEAUTHORITY=/home/s/.ICEauthority"_s};
    QTest::newRow("a name given twice keeps its first value")
        << QStringList{u"DISPLAY=:0"_s, u"DISPLAY=:9"_s, u"=x"_s, u"NOEQUALS"_s} << QStringList{u"DISPLAY=:0"_s};
}

void TestLabFiles::safeEnvironment()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, kept);
    std::vector<std::string> environment;
    for (const QString &entry : given)
        environment.push_back(entry.toStdString());
    QStringList result;
    for (const std::string &entry : SafeEnvironment(environment))
        result << QString::fromStdString(entry);
    QCOMPARE(result, kept);
}

QTEST_GUILESS_MAIN(TestLabFiles)
#include "tst_labfiles.moc"
