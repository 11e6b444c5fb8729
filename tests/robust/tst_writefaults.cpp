// Faults while the program writes: a results file it cannot write (something in its place,
// a full disk, a folder gone, no permission) and a run marker it cannot make. The user is
// asked (message 24) and may retry once the fault is gone or give up; either way the file
// keeps every earlier line and gains only whole lines.
#include "robust.h"
#include "../app/windowtest.h"

#include <QDir>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const QString Results = u"KT_VELO700.CSV"_s;
const QString Marker = u"KT_VELO7.0AS"_s;

// Two lines of an earlier run in Windows-1251.
QByteArray EarlierLines()
{
    return EncodeCp1251(u"KT_VELO7,9а, 1,Мария, Дата ,05-13-2024, Час ,10:00:00, Вид пермутация ,123\r\n"
                        u"% успеваемост: , 80%,Словесна оценка ,Много добър (5.00), Въпрос , Отговор , "
                        u"Валидност ,Тежест , Секунди ,Опити\r\n"_s);
}

Settings ResultsOn()
{
    Settings s;
    s[12] = 1; // the file accumulates runs
    s[37] = 1;
    return s;
}

bool Register(WindowFixture &w)
{
    w.enterName(u"Петя Колева"_s);
    w.enterCombo(0, u" 4"_s);
    w.enterCombo(1, u"11г"_s);
    return w.click(u"cmdTest(0)"_s) && w.form->run().counters.Position == 1;
}

bool AnswerTwo(WindowFixture &w)
{
    return w.choose(1) && w.click(u"cmdTest(4)"_s) && w.choose(2);
}

// "Изход", confirmed.
bool Leave(WindowFixture &w)
{
    w.answer({true});
    return w.trigger(u"mnuKrajtest"_s) && w.platform.ended == 1;
}

// The lines a fault-free run of Register, AnswerTwo and Leave appends to the file.
QList<QByteArray> CleanRunLines()
{
    WindowFixture w;
    w.writeConfig(ResultsOn());
    if (!w.start() || !Register(w) || !AnswerTwo(w) || !Leave(w))
        return {};
    QList<QByteArray> lines = w.read(Results).split('\n');
    lines.removeLast(); // after the last LF
    for (QByteArray &line : lines)
        line += '\n';
    return lines;
}

bool RunningAsRoot()
{
    return geteuid() == 0;
}

// One fault of the results file, made and taken away while the window runs. Taking it
// away leaves the file as it was before (the teacher freed the disk, closed the other
// program, put the folder back).
class ResultsFault
{
public:
    ResultsFault(const QString &kind, const TestPlatform &platform)
        : m_kind(kind)
        , m_file(platform.file(Results))
        , m_aside(platform.file(u"aside.csv"_s))
        , m_folder(platform.testFolder())
        , m_outside(platform.root.path() + u"/private.txt"_s)
        , m_config(platform.file(u"KT_VELO7.CFG"_s))
    {
    }
    ~ResultsFault()
    {
        if (m_made)
            remove();
    }

    bool make()
    {
        m_made = true;
        if (m_kind == u"read-only file")
            return QFile::setPermissions(m_file, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (m_kind == u"read-only folder") // appending to a file there would still work
            return QFile::rename(m_file, m_aside)
                && QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        if (m_kind == u"folder gone")
            return QDir().rename(m_folder, m_folder + u".gone"_s);
        if (m_kind == u"disk full mid-line") {
            // The disk takes 20 more bytes of the file, then refuses. The limit holds for
            // every file of this process until remove(), a test log written to a file too.
            signal(SIGXFSZ, SIG_IGN);
            if (getrlimit(RLIMIT_FSIZE, &m_limit) != 0)
                return false;
            rlimit tight = m_limit;
            tight.rlim_cur = rlim_t(QFileInfo(m_file).size() + 20);
            m_limited = setrlimit(RLIMIT_FSIZE, &tight) == 0;
            return m_limited;
        }
        if (!QFile::rename(m_file, m_aside))
            return false;
        if (m_kind == u"folder in its place")
            return QDir().mkpath(m_file + u"/inner"_s);
        if (m_kind == u"link to a full device")
            return QFile::link(u"/dev/full"_s, m_file);
        // Links planted in the file's place: to a private file outside the folder, to the
        // configuration, to a file that does not exist yet, and a second name of a file.
        if (m_kind == u"link to a file outside the folder" || m_kind == u"hard link to a file outside the folder") {
            if (!WriteOutside())
                return false;
            const QByteArray target = QFile::encodeName(m_outside);
            const QByteArray place = QFile::encodeName(m_file);
            if (m_kind.startsWith(u"hard"))
                return ::link(target.constData(), place.constData()) == 0;
            return ::symlink(target.constData(), place.constData()) == 0;
        }
        if (m_kind == u"link to the configuration") {
            m_configBytes = ReadAll(m_config);
            return QFile::link(m_config, m_file);
        }
        if (m_kind == u"link to a missing file")
            return QFile::link(m_outside, m_file);
        if (m_kind == u"named pipe") {
            // A reader is attached, so that a program that opens the pipe does not hang.
            if (mkfifo(QFile::encodeName(m_file).constData(), 0600) != 0)
                return false;
            m_pipe = ::open(QFile::encodeName(m_file).constData(), O_RDONLY | O_NONBLOCK);
            return m_pipe >= 0;
        }
        return false;
    }

    bool remove()
    {
        m_made = false;
        if (m_kind == u"read-only file")
            return QFile::setPermissions(m_file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        if (m_kind == u"read-only folder") {
            return QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
                && QFile::rename(m_aside, m_file);
        }
        if (m_kind == u"folder gone")
            return QDir().rename(m_folder + u".gone"_s, m_folder);
        if (m_kind == u"disk full mid-line")
            return restoreLimit();
        if (m_kind == u"folder in its place")
            QDir(m_file).removeRecursively();
        if (m_pipe >= 0) {
            char buffer[256];
            for (ssize_t n; (n = ::read(m_pipe, buffer, sizeof buffer)) > 0;)
                m_swallowed.append(buffer, n);
            ::close(m_pipe);
            m_pipe = -1;
        }
        QFile::remove(m_file);
        return QFile::rename(m_aside, m_file);
    }

    // What went into the named pipe instead of a file.
    QByteArray swallowed() const { return m_swallowed; }

    // What a link led to is as it was: its bytes and its permissions, or still missing.
    bool targetsIntact() const
    {
        if (m_kind == u"link to a missing file")
            return !QFileInfo::exists(m_outside);
        if (m_kind.contains(u"outside"))
            return ReadAll(m_outside) == OutsideBytes && QFileInfo(m_outside).permissions() == OutsidePermissions;
        if (m_kind == u"link to the configuration")
            return ReadAll(m_config) == m_configBytes;
        return true;
    }

private:
    static constexpr char OutsideBytes[] = "a private file of the user\n";
    static constexpr QFileDevice::Permissions OutsidePermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

    static QByteArray ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }

    bool WriteOutside() const
    {
        QFile file(m_outside);
        return file.open(QIODevice::WriteOnly) && file.write(OutsideBytes) == qint64(sizeof OutsideBytes - 1)
            && file.setPermissions(OutsidePermissions);
    }

    bool restoreLimit()
    {
        if (!m_limited)
            return true;
        m_limited = false;
        return setrlimit(RLIMIT_FSIZE, &m_limit) == 0;
    }

    QString m_kind;
    QString m_file;
    QString m_aside;
    QString m_folder;
    QString m_outside;
    QString m_config;
    QByteArray m_configBytes;
    rlimit m_limit{};
    bool m_limited = false;
    bool m_made = false;
    int m_pipe = -1;
    QByteArray m_swallowed;
};

} // namespace

class TestWriteFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void resultsFault_data();
    void resultsFault();
    void markerCannotBeMade_data();
    void markerCannotBeMade();
    void freshStartLeavesALink();

private:
    QList<QByteArray> m_clean; // registration line, report line, questions 1 and 2
};

void TestWriteFaults::initTestCase()
{
    m_clean = CleanRunLines();
    QCOMPARE(m_clean.size(), 4);
}

void TestWriteFaults::resultsFault_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("atReport"); // the fault meets the final report, not the registration
    QTest::addColumn<bool>("giveUp");   // "No" to message 24

    for (const QString &fault :
         {u"folder in its place"_s, u"link to a full device"_s, u"disk full mid-line"_s, u"folder gone"_s,
          u"named pipe"_s, u"read-only file"_s, u"read-only folder"_s, u"link to a file outside the folder"_s,
          u"hard link to a file outside the folder"_s, u"link to the configuration"_s, u"link to a missing file"_s}) {
        QTest::newRow(qPrintable(fault + u": registration written on a retry"_s)) << fault << false << false;
        QTest::newRow(qPrintable(fault + u": report written on a retry"_s)) << fault << true << false;
        QTest::newRow(qPrintable(fault + u": registration given up"_s)) << fault << false << true;
        QTest::newRow(qPrintable(fault + u": report given up"_s)) << fault << true << true;
    }
}

void TestWriteFaults::resultsFault()
{
    QFETCH(QString, fault);
    QFETCH(bool, atReport);
    QFETCH(bool, giveUp);
    if (fault.startsWith(u"read-only") && RunningAsRoot())
        QSKIP("permissions do not hold for root");

    WindowFixture w;
    w.writeConfig(ResultsOn());
    const QByteArray earlier = EarlierLines();
    w.writeRaw(Results, earlier);
    QVERIFY(w.start());
    ResultsFault f(fault, w.platform);
    int asked = 0;
    bool removed = false;
    // The first refusal leaves the fault; by the second it has been taken away.
    w.platform.onAsk = [&](const Message &m) {
        if (m.code == MessageCode::ResultsUnwritable && ++asked == 2 && !giveUp)
            removed = f.remove();
    };

    if (atReport) {
        QVERIFY(Register(w));
        QVERIFY(AnswerTwo(w));
        QVERIFY(f.make());
        w.answer({true});
        w.answer(giveUp ? std::initializer_list<bool>{false} : std::initializer_list<bool>{true, true});
        QVERIFY(w.trigger(u"mnuKrajtest"_s));
        QCOMPARE(w.platform.ended, 1);
    } else {
        QVERIFY(f.make());
        w.answer(giveUp ? std::initializer_list<bool>{false} : std::initializer_list<bool>{true, true});
        QVERIFY(Register(w));
    }
    QCOMPARE(asked, giveUp ? 1 : 2);
    const Message &message = w.platform.shown[atReport ? 1 : 0];
    QCOMPARE(message.code, MessageCode::ResultsUnwritable);
    QVERIFY(message.buttons == Message::Buttons::YesNo);
    QVERIFY(message.text.contains(u"\\TEST\\KT_VELO700.CSV"_s));
    if (giveUp)
        QVERIFY(f.remove());
    else
        QVERIFY(removed);
    if (!atReport) {
        // The run goes on either way, and ends with its report.
        QCOMPARE(w.form->run().counters.Position, qint16(1));
        QVERIFY(AnswerTwo(w));
        QVERIFY(Leave(w));
    }

    QByteArray expected = earlier;
    for (int line = 0; line < m_clean.size(); ++line) {
        const bool registration = line == 0;
        if (!giveUp || registration == atReport)
            expected += m_clean[line];
    }
    QCOMPARE(w.read(Results), expected);
    QCOMPARE(f.swallowed(), QByteArray());
    QVERIFY(f.targetsIntact());
}

void TestWriteFaults::freshStartLeavesALink()
{
    // Setting 12 = 0 starts the file afresh by removing it: a link in its place is neither
    // removed nor followed, and what it leads to keeps its bytes and its permissions.
    WindowFixture w;
    Settings s = ResultsOn();
    s[12] = 0;
    w.writeConfig(s);
    const QString outside = w.platform.root.path() + u"/private.txt"_s;
    w.writeRaw(u"../private.txt"_s, "private\n");
    const QFileDevice::Permissions privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    QVERIFY(QFile::setPermissions(outside, privateMode));
    QVERIFY(QFile::link(outside, w.platform.file(Results)));
    QVERIFY(w.start());
    w.answer({false});
    QVERIFY(Register(w));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ResultsUnwritable});
    QVERIFY(QFileInfo(w.platform.file(Results)).isSymLink());
    QCOMPARE(w.read(u"../private.txt"_s), QByteArray("private\n"));
    QCOMPARE(QFileInfo(outside).permissions(), privateMode);
}

void TestWriteFaults::markerCannotBeMade_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a folder in the marker's place") << u"folder"_s;
    QTest::newRow("a link into a missing folder") << u"dangling"_s;
    QTest::newRow("a link to itself") << u"loop"_s;
    QTest::newRow("a link to a full device") << u"full"_s;
    QTest::newRow("a named pipe") << u"fifo"_s;
    QTest::newRow("a folder that takes no new files") << u"read-only folder"_s;
}

void TestWriteFaults::markerCannotBeMade()
{
    QFETCH(QString, kind);
    if (kind == u"read-only folder" && RunningAsRoot())
        QSKIP("permissions do not hold for root");
    WindowFixture w;
    w.writeConfig(ResultsOn());
    const QString path = w.platform.file(Marker);
    int pipe = -1;
    // Opens the folder again for the temporary folder's removal.
    struct Writable
    {
        QString folder;
        ~Writable() { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    } writable{w.platform.testFolder()};
    if (kind == u"read-only folder") {
        // The results file is there already: appending to it needs no new file.
        w.writeRaw(Results, QByteArray());
        QVERIFY(QFile::setPermissions(w.platform.testFolder(), QFile::ReadOwner | QFile::ExeOwner));
    } else if (kind == u"folder") {
        QVERIFY(QDir().mkpath(path));
        w.writeRaw(Marker + u"/kept.txt"_s, "kept");
    } else if (kind == u"dangling") {
        QVERIFY(QFile::link(w.platform.file(u"missing/KT_VELO7.0AS"_s), path));
    } else if (kind == u"loop") {
        QCOMPARE(symlink(QFile::encodeName(path).constData(), QFile::encodeName(path).constData()), 0);
    } else if (kind == u"full") {
        QVERIFY(QFile::link(u"/dev/full"_s, path));
    } else if (kind == u"fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // A reader keeps a program that opens the pipe from hanging.
        pipe = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(pipe >= 0);
    }
    // What stands there: a link (and to what), a folder, something else.
    auto standing = [&path] {
        const QFileInfo info(path);
        return QStringList{info.isSymLink() ? u"link to "_s + info.symLinkTarget() : QString(),
                           info.isDir() ? u"folder"_s : QString(), info.exists() ? u"there"_s : QString()};
    };
    const QStringList before = standing();

    // The program starts without a marker, takes a whole run and writes its results.
    QVERIFY(w.start());
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    QVERIFY(Register(w));
    QVERIFY(AnswerTwo(w));
    QVERIFY(Leave(w));
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{MessageCode::ConfirmExit});
    const std::optional<QStringList> lines = WholeLines(w.read(Results));
    QVERIFY(lines);
    QCOMPARE(lines->size(), 4);

    // What stood in the marker's place is left as it was, and nothing was written into it.
    QCOMPARE(standing(), before);
    if (kind == u"folder")
        QCOMPARE(w.read(Marker + u"/kept.txt"_s), QByteArray("kept"));
    char buffer[16];
    if (pipe >= 0) {
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(::read(pipe, buffer, sizeof buffer), ssize_t(0)); // no writer left, nothing sent
    }

    // A later start meets the same fault and starts again.
    w.platform.ended = 0;
    w.platform.shown.clear();
    QVERIFY(w.start());
    QCOMPARE(w.platform.shownCodes(), QList<quint8>{});
    w.form.reset();
    if (pipe >= 0) {
        QCOMPARE(::read(pipe, buffer, sizeof buffer), ssize_t(0));
        ::close(pipe);
    }
}

QTEST_MAIN(TestWriteFaults)
#include "tst_writefaults.moc"
