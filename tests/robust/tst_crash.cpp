// A run killed in the middle (a pulled plug, a killed process): the results file holds whole
// lines only, the run marker stays empty, the next start refuses with message 10 until the
// marker is removed by hand, and then a run can be taken again.
#include "robust.h"
#include "../app/windowtest.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString Results = u"KT_VELO700.CSV"_s;
const QString Marker = u"KT_VELO7.0AS"_s;

// Registers, answers the first question and leaves through "Изход".
bool ShortRun(WindowFixture &w)
{
    w.answer({true});
    return w.start() && w.click(u"cmdTest(0)"_s) && w.choose(1) && w.trigger(u"mnuKrajtest"_s)
        && w.platform.ended == 1;
}

// Every line whole and of ten comma-separated fields; the number of lines, or -1.
int CountWholeLines(const QByteArray &bytes)
{
    const std::optional<QStringList> lines = WholeLines(bytes);
    if (!lines)
        return -1;
    for (const QString &line : *lines)
        if (line.count(u',') != 9)
            return -1;
    return int(lines->size());
}

} // namespace

class TestCrash : public QObject
{
    Q_OBJECT

private slots:
    void killedRunLeavesWholeLinesAndABusyMarker();
};

void TestCrash::killedRunLeavesWholeLinesAndABusyMarker()
{
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = 1;
    w.writeConfig(s);
    QVERIFY(ShortRun(w)); // an earlier run, ended in order
    w.form.reset();
    QVERIFY(!w.exists(Marker));
    const QByteArray earlier = w.read(Results);
    QCOMPARE(CountWholeLines(earlier), 3);

    // The run to be killed, in its own process on the same drive root.
    QProcess crashee;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    // Its own temporary folders stay inside this test's, which is removed at the end.
    QVERIFY(QDir(w.platform.root.path()).mkdir(u"tmp"_s));
    environment.insert(u"TMPDIR"_s, w.platform.root.path() + u"/tmp"_s);
    crashee.setProcessEnvironment(environment);
    crashee.start(QStringLiteral(DLT_CRASHEE), {w.platform.root.path()});
    QVERIFY2(crashee.waitForStarted(30000), qPrintable(crashee.errorString()));
    QByteArray said;
    while (!said.contains('\n') && crashee.waitForReadyRead(30000))
        said += crashee.readAllStandardOutput();
    QCOMPARE(said.trimmed(), QByteArray("ready")); // "\r\n" on Windows
    crashee.kill(); // SIGKILL: nothing of the program runs any more
    QVERIFY(crashee.waitForFinished(30000));
    QCOMPARE(crashee.exitStatus(), QProcess::CrashExit);

    // Whole lines only: the earlier run's, then the killed run's registration line.
    const QByteArray afterCrash = w.read(Results);
    QVERIFY(afterCrash.startsWith(earlier));
    QCOMPARE(CountWholeLines(afterCrash), 4);
    QVERIFY(DecodeCp1251(afterCrash.mid(earlier.size())).startsWith(u"KT_VELO7,12а, 9,Стоян Тодоров, Дата ,"_s));
    QVERIFY(w.exists(Marker));
    QCOMPARE(QFileInfo(w.platform.file(Marker)).size(), 0);

    // The next start ends with message 10 and leaves the marker and the file alone.
    w.platform.ended = 0;
    w.platform.shown.clear();
    QVERIFY(!w.start());
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::RunMarkerBusy});
    QCOMPARE(w.platform.ended, 1);
    QCOMPARE(QFileInfo(w.platform.file(Marker)).size(), 0);
    QVERIFY(w.exists(Marker));
    QCOMPARE(w.read(Results), afterCrash);

    // With the marker removed by hand a run is taken again, after the lines already there.
    w.form.reset();
    QVERIFY(QFile::remove(w.platform.file(Marker)));
    w.platform.ended = 0;
    w.platform.shown.clear();
    QVERIFY(ShortRun(w));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});
    const QByteArray afterRetry = w.read(Results);
    QVERIFY(afterRetry.startsWith(afterCrash));
    QCOMPARE(CountWholeLines(afterRetry), 7);
    QVERIFY(!w.exists(Marker));
}

QTEST_MAIN(TestCrash)
#include "tst_crash.moc"
