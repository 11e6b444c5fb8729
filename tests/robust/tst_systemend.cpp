// The system ends the program (SIGTERM at shutdown, SIGHUP when the terminal or the session
// goes, SIGINT): in its own process on a temporary drive root, a run that reached a question
// writes its whole report and closes its marker as the program's own end does, without a
// message box; a program ended before registration closes its marker; the next start runs.
#include "robust.h"
#include "../app/windowtest.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <signal.h>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString Results = u"KT_VELO700.CSV"_s;
const QString Marker = u"KT_VELO7.0AS"_s;

} // namespace

class TestSystemEnd : public QObject
{
    Q_OBJECT

private slots:
    void endedBySignal_data();
    void endedBySignal();
    void endedWhileABoxIsOpen_data();
    void endedWhileABoxIsOpen();
};

void TestSystemEnd::endedBySignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<bool>("registered");
    QTest::newRow("SIGTERM mid-run writes the report") << int(SIGTERM) << true;
    QTest::newRow("SIGHUP mid-run writes the report") << int(SIGHUP) << true;
    QTest::newRow("SIGINT mid-run writes the report") << int(SIGINT) << true;
    QTest::newRow("SIGTERM before registration closes the marker") << int(SIGTERM) << false;
    QTest::newRow("SIGHUP before registration closes the marker") << int(SIGHUP) << false;
}

void TestSystemEnd::endedBySignal()
{
    QFETCH(int, signal);
    QFETCH(bool, registered);
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = 1;
    w.writeConfig(s);

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QVERIFY(QDir(w.platform.root.path()).mkdir(u"tmp"_s));
    environment.insert(u"TMPDIR"_s, w.platform.root.path() + u"/tmp"_s);
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(DLT_SYSTEMRUN),
                  {w.platform.root.path(), registered ? u"register"_s : u"start"_s});
    QVERIFY2(program.waitForStarted(30000), qPrintable(program.errorString()));
    QByteArray said;
    while (!said.contains('\n') && program.waitForReadyRead(30000))
        said += program.readAllStandardOutput();
    QCOMPARE(said, QByteArray("ready\n"));
    QCOMPARE(QFileInfo(w.platform.file(Marker)).size(), 0); // a run in progress

    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(30000));
    said += program.readAllStandardOutput();
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(said, QByteArray("ready\nended\n")); // no message box on the way

    // The marker is closed with its one line.
    QCOMPARE(w.read(Marker), QByteArray(" \r\n"));
    const std::optional<QStringList> lines = WholeLines(w.read(Results));
    if (!registered) {
        QVERIFY(!w.exists(Results));
    } else {
        // The registration line, the report line and a line for each of the four questions
        // shown (three answered, the fourth on screen).
        QVERIFY(lines);
        QCOMPARE(lines->size(), 6);
        QVERIFY(lines->at(0).startsWith(u"KT_VELO7,12а, 9,Стоян Тодоров, Дата ,"_s));
        QVERIFY(lines->at(1).startsWith(u"% успеваемост: ,"_s));
        for (qsizetype i = 2; i < lines->size(); ++i)
            QVERIFY2(lines->at(i).startsWith(u"KT_VELO7,12а, 9,Стоян Тодоров, "_s), qPrintable(lines->at(i)));
    }

    // The next start runs normally.
    QVERIFY(w.start());
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    QCOMPARE(QFileInfo(w.platform.file(Marker)).size(), 0);
}

void TestSystemEnd::endedWhileABoxIsOpen_data()
{
    QTest::addColumn<quint8>("box");
    QTest::newRow("the question of \"Изход\"") << quint8(MessageCode::ConfirmExit);
    QTest::newRow("message 24 over the report, its cause gone meanwhile") << quint8(MessageCode::ResultsUnwritable);
}

void TestSystemEnd::endedWhileABoxIsOpen()
{
    // The end comes while a message box waits for the student: the box closes, and the run
    // ends with its report and its marker closed, once.
    QFETCH(quint8, box);
    WindowFixture w;
    Settings s;
    s[12] = 1;
    s[37] = 1;
    QVERIFY(w.startRun(s));
    QVERIFY(w.choose(1));
    const QString results = w.platform.file(Results);
    const QString aside = results + u".aside"_s;
    if (box == MessageCode::ResultsUnwritable) {
        // A folder in the file's place until the box is open.
        QVERIFY(QFile::rename(results, aside));
        QVERIFY(QDir().mkpath(results));
    }
    int ends = 0;
    w.platform.onAsk = [&](const Message &m) {
        if (m.code != box || ends++ > 0)
            return;
        if (box == MessageCode::ResultsUnwritable) {
            QDir(results).removeRecursively();
            QFile::rename(aside, results);
        }
        w.form->endFromOutside();
    };
    w.answer({true}); // "Изход" confirmed when it is not the box the end comes in
    QVERIFY(w.trigger(u"mnuKrajtest"_s));
    QCOMPARE(ends, 1);
    QCOMPARE(w.platform.ended, 1);
    QVERIFY(w.platform.closed >= 1);
    QCOMPARE(w.platform.shownCodes().count(box), 1);
    const std::optional<QStringList> lines = WholeLines(w.read(Results));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 3); // registration, report, the one question shown
    QVERIFY(lines->at(1).startsWith(u"% успеваемост: ,"_s));
    // Closed by the end; removed when "Изход" had been confirmed before it came.
    if (box == MessageCode::ConfirmExit)
        QCOMPARE(w.read(Marker), QByteArray(" \r\n"));
    else
        QVERIFY(!w.exists(Marker));
}

QTEST_MAIN(TestSystemEnd)
#include "tst_systemend.moc"
