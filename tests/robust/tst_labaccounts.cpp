// The lab's accounts on a real folder, as the package sets it up: throw-away accounts (two
// students and a teacher), the package's postinst run on a temporary TEST folder with a
// throw-away group, the program installed set-group-id to it, a real X server (Xvfb). As
// the students every attack on the results file, the configuration and the run marker
// fails, and the environment does not reach the program, while their runs through the
// program append in turn; the teacher writes the configuration, reads the results and
// removes a stale marker without root. Needs root; skipped otherwise.
#include "robust.h"
#include "tests/fileio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;
using namespace dlt;
using dlt::test::ReadAll;
using dlt::test::WriteAll;

namespace {

const QString Config = u"KT_VELO7.CFG"_s;
const QString Results = u"KT_VELO701.CSV"_s; // the demo configuration's
const QString Marker = u"KT_VELO7.0AS"_s;

struct Account
{
    QString name;
    uid_t uid = 0;
    gid_t gid = 0;
};

// A command as root; its exit code, -1 when it did not run to its end.
int RunAsRoot(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(30000) || !process.waitForFinished(60000))
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// A process of an account: its user, its group and its supplementary groups as a login
// would give them (a teacher added to a group is in it), nothing of root's.
void StartAs(QProcess &process, const Account &account, const QString &program, const QStringList &arguments,
             const QProcessEnvironment &environment, const QString &folder,
             QProcess::ProcessChannelMode channels = QProcess::SeparateChannels)
{
    gid_t groups[64];
    int count = 64;
    const QByteArray name = account.name.toLocal8Bit();
    if (getgrouplist(name.constData(), account.gid, groups, &count) < 0)
        count = 0;
    const std::vector<gid_t> list(groups, groups + count);
    const uid_t uid = account.uid;
    const gid_t gid = account.gid;
    process.setChildProcessModifier([list, uid, gid] {
        if (setgroups(list.size(), list.data()) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
            _exit(126);
    });
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(channels);
    process.start(program, arguments);
}

class Lab
{
public:
    ~Lab()
    {
        if (m_xvfb) {
            m_xvfb->kill();
            m_xvfb->waitForFinished(10000);
        }
        for (const Account &a : accounts)
            RunAsRoot(u"userdel"_s, {a.name});
        if (!group.isEmpty())
            RunAsRoot(u"groupdel"_s, {group});
    }

    // The accounts, the folder by the postinst, the program set-group-id, the X server.
    QString setUp()
    {
        if (!dir.isValid())
            return u"no temporary folder"_s;
        const QString tag = QString::number(getpid());
        group = u"dltlab"_s + tag;
        for (const QString &who : {u"s"_s, u"r"_s, u"t"_s}) {
            const QString name = u"dltlab"_s + who + tag;
            if (RunAsRoot(u"useradd"_s, {u"-M"_s, u"-U"_s, u"-s"_s, u"/usr/sbin/nologin"_s, name}) != 0)
                return u"useradd "_s + name + u" failed"_s;
            const passwd *pw = getpwnam(name.toLocal8Bit().constData());
            if (!pw)
                return u"no account "_s + name;
            accounts.push_back({name, pw->pw_uid, pw->pw_gid});
        }
        // Every account must reach the drive root and the programs, as / and /usr/bin.
        ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
        root = dir.filePath(u"root"_s);
        bin = dir.filePath(u"bin"_s);
        if (!QDir().mkpath(root) || !QDir().mkpath(bin) || !QDir().mkpath(dir.filePath(u"data"_s)))
            return u"no folders"_s;
        program = bin + u"/dlt"_s;
        if (!QFile::copy(QStringLiteral(DLT_SYSTEMRUN), program) || !QFile::copy(QStringLiteral(DLT_SETUP), bin + u"/dlt-setup"_s))
            return u"the programs were not copied"_s;
        QFile::setPermissions(bin + u"/dlt-setup"_s, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                         | QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);

        // The package's postinst, pointed at this folder, group and program.
        QString script = QString::fromUtf8(ReadAll(QStringLiteral(DLT_POSTINST)));
        const QStringList lines = script.split(u'\n');
        int replaced = 0;
        for (const auto &[from, to] : {std::pair{u"test_dir=/TEST"_s, u"test_dir="_s + root + u"/TEST"_s},
                                        std::pair{u"group=dlt"_s, u"group="_s + group},
                                        std::pair{u"program=/usr/bin/dlt"_s, u"program="_s + program}}) {
            if (lines.contains(from)) {
                script.replace(u"\n"_s + from + u"\n"_s, u"\n"_s + to + u"\n"_s);
                ++replaced;
            }
        }
        const QString demoInstalled = script.section(u"cp \""_s, 1).section(u'"', 0, 0);
        if (replaced != 3 || demoInstalled.isEmpty())
            return u"the postinst no longer names /TEST, the group dlt, /usr/bin/dlt and the demo as this test expects"_s;
        script.replace(demoInstalled, QStringLiteral(DLT_DEMO_CFG));
        const QString postinst = dir.filePath(u"postinst"_s);
        if (!WriteAll(postinst, script.toUtf8()))
            return u"the postinst was not written"_s;
        QByteArray said;
        if (RunAsRoot(u"sh"_s, {postinst, u"configure"_s}, &said) != 0)
            return u"the postinst failed: "_s + QString::fromUtf8(said);
        postinstSaid = QString::fromUtf8(said);
        // The teacher joins the group with the README's command.
        if (RunAsRoot(u"adduser"_s, {teacher().name, group}, &said) != 0)
            return u"adduser failed: "_s + QString::fromUtf8(said);

        m_xvfb = std::make_unique<QProcess>();
        m_xvfb->start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s, u"-ac"_s, u"-screen"_s, u"0"_s,
                                  u"1280x1024x24"_s});
        if (!m_xvfb->waitForStarted(30000))
            return u"Xvfb did not start"_s;
        QByteArray number;
        while (!number.contains('\n') && m_xvfb->waitForReadyRead(30000))
            number += m_xvfb->readAllStandardOutput();
        if (number.trimmed().isEmpty())
            return u"Xvfb gave no display"_s;
        display = u":"_s + QString::fromLatin1(number.trimmed());
        return QString();
    }

    const Account &student() const { return accounts[0]; }
    const Account &otherStudent() const { return accounts[1]; }
    const Account &teacher() const { return accounts[2]; }
    QString file(const QString &name) const { return root + u"/TEST/"_s + name; }

    // What a session of the account has: its display and the QT_QPA_PLATFORM of the tests.
    QProcessEnvironment session() const
    {
        QProcessEnvironment environment;
        environment.insert(u"DISPLAY"_s, display);
        environment.insert(u"PATH"_s, u"/usr/bin:/bin"_s);
        environment.insert(u"HOME"_s, u"/nonexistent"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        return environment;
    }

    // A shell command of the account in the drive root; its exit code.
    int shell(const Account &account, const QString &command, QByteArray *output = nullptr) const
    {
        QProcess process;
        StartAs(process, account, u"/bin/sh"_s, {u"-c"_s, command}, session(), root, QProcess::MergedChannels);
        if (!process.waitForStarted(30000) || !process.waitForFinished(30000))
            return -1;
        if (output)
            *output = process.readAll();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    // Starts the program as the account; true once it said "ready".
    bool startProgram(QProcess &process, const Account &account, const QString &mode, QByteArray *said) const
    {
        StartAs(process, account, program, {root, mode}, session(), root);
        if (!process.waitForStarted(30000))
            return false;
        while (!said->endsWith("ready\n") && !said->contains("failed") && process.waitForReadyRead(30000))
            *said += process.readAllStandardOutput();
        return said->endsWith("ready\n");
    }

    // A run of the account ended by the signal; what it said, or why it failed.
    QByteArray run(const Account &account, int signal, const std::function<void()> &midRun = {}) const
    {
        QProcess process;
        QByteArray said;
        if (!startProgram(process, account, u"register"_s, &said)) {
            process.kill();
            process.waitForFinished(10000);
            return "did not start: " + said + process.readAllStandardError();
        }
        if (midRun)
            midRun();
        ::kill(pid_t(process.processId()), signal);
        if (!process.waitForFinished(30000))
            return "did not end";
        said += process.readAllStandardOutput();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
            return "ended badly: " + said + process.readAllStandardError();
        return said;
    }

    QTemporaryDir dir;
    std::vector<Account> accounts;
    QString group;
    QString root;
    QString bin;
    QString program;
    QString display;
    QString postinstSaid;

private:
    std::unique_ptr<QProcess> m_xvfb;
};

// Registration line, report line, one line per question shown (the driver shows four).
constexpr int RunLines = 6;

} // namespace

class TestLabAccounts : public QObject
{
    Q_OBJECT

private slots:
    void studentsCannotAlterResultsTeacherWorksWithoutRoot();
};

void TestLabAccounts::studentsCannotAlterResultsTeacherWorksWithoutRoot()
{
    if (geteuid() != 0)
        QSKIP("the test of the lab's accounts makes throw-away accounts and a group: it needs root");
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty())
        QSKIP("Xvfb is missing (scripts/install-deps.sh installs it)");
    if (!QFileInfo::exists(QStringLiteral(DLT_POSTINST)))
        QSKIP("this build makes no postinst (DLT_PACKAGING is off)");
    Lab lab;
    const QString fault = lab.setUp();
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(ReadAll(lab.file(Config)), ReadAll(QStringLiteral(DLT_DEMO_CFG)));

    // A student's run makes the results file and closes the marker.
    QByteArray said = lab.run(lab.student(), SIGTERM);
    QCOMPARE(said, QByteArray("ready\nended\n"));
    const QByteArray first = ReadAll(lab.file(Results));
    QCOMPARE(WholeLines(first).value_or(QStringList()).size(), RunLines);
    QCOMPARE(ReadAll(lab.file(Marker)), QByteArray(" \r\n"));
    struct stat st{};
    QCOMPARE(::stat(QFile::encodeName(lab.file(Results)).constData(), &st), 0);
    QCOMPARE(st.st_uid, lab.student().uid);
    QCOMPARE(int(st.st_mode & 07777), 0660);
    QCOMPARE(getgrgid(st.st_gid) ? QString::fromLocal8Bit(getgrgid(st.st_gid)->gr_name) : QString(), lab.group);

    // Every attack of both students fails and changes nothing, on files of their own too.
    const QString outside = lab.dir.filePath(u"data/outside.txt"_s);
    QVERIFY(WriteAll(outside, "a private file\n"));
    ::chmod(QFile::encodeName(outside).constData(), 0666);
    const QString scratch = lab.dir.filePath(u"data"_s);
    ::chmod(QFile::encodeName(scratch).constData(), 01777);
    const QStringList attacks{
        u"echo hacked > TEST/KT_VELO7.CFG"_s,
        u"cp /dev/null TEST/KT_VELO7.CFG"_s,
        u": > TEST/KT_VELO701.CSV"_s,
        u"truncate -s 0 TEST/KT_VELO701.CSV"_s,
        u"echo forged >> TEST/KT_VELO701.CSV"_s,
        u"rm -f TEST/KT_VELO701.CSV"_s,
        u"rm -f TEST/KT_VELO7.0AS"_s,
        u"rm -f TEST/KT_VELO7.CFG"_s,
        u"mv TEST/KT_VELO701.CSV TEST/old.CSV"_s,
        u"mv TEST/KT_VELO7.CFG TEST/KT_VELO701.CSV"_s,
        u"ln -sf "_s + outside + u" TEST/KT_VELO701.CSV"_s,
        u"ln -s "_s + outside + u" TEST/KT_VELO7.0AS"_s,
        u"ln -sf KT_VELO7.CFG TEST/KT_VELO701.CSV"_s,
        u"ln TEST/KT_VELO701.CSV "_s + scratch + u"/hard.CSV"_s,
        u"ln "_s + outside + u" TEST/KT_VELO701.CSV"_s,
        u"chmod 666 TEST/KT_VELO701.CSV"_s,
        u"cat TEST/KT_VELO701.CSV"_s,
        u"cat TEST/KT_VELO7.CFG"_s,
        u"ls TEST"_s,
        u"touch TEST/new.txt"_s,
        u"cd TEST"_s,
    };
    const QByteArray config = ReadAll(lab.file(Config));
    const QStringList listing = QDir(lab.root + u"/TEST"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const Account *who : {&lab.student(), &lab.otherStudent()}) {
        for (const QString &attack : attacks) {
            QByteArray output;
            const int status = lab.shell(*who, attack, &output);
            QVERIFY2(status != 0, qPrintable(who->name + u": "_s + attack + u" worked: "_s + QString::fromUtf8(output)));
            QVERIFY2(!output.contains("KT_VELO7,"), qPrintable(attack + u" read the results"_s));
        }
    }
    QCOMPARE(ReadAll(lab.file(Results)), first);
    QCOMPARE(ReadAll(lab.file(Config)), config);
    QCOMPARE(ReadAll(lab.file(Marker)), QByteArray(" \r\n"));
    QCOMPARE(QDir(lab.root + u"/TEST"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), listing);
    QCOMPARE(ReadAll(outside), QByteArray("a private file\n"));
    QVERIFY(!QFileInfo::exists(scratch + u"/hard.CSV"_s));

    // Nothing of the student's environment or command line reaches the program, which holds
    // the group only as its saved group; a library path is not even looked at by the loader.
    {
        const QString fake = lab.dir.filePath(u"data/lib"_s);
        QVERIFY(QDir().mkpath(fake));
        QVERIFY(WriteAll(fake + u"/libQt6Core.so.6"_s, "not a library"));
        QProcessEnvironment environment = lab.session();
        for (const auto &[name, value] :
             {std::pair{u"QT_PLUGIN_PATH"_s, fake}, std::pair{u"QT_QPA_PLATFORM_PLUGIN_PATH"_s, fake},
              std::pair{u"QT_QPA_PLATFORMTHEME"_s, u"gtk3"_s}, std::pair{u"LD_PRELOAD"_s, fake + u"/libQt6Core.so.6"_s},
              std::pair{u"LD_LIBRARY_PATH"_s, fake}, std::pair{u"XDG_CONFIG_HOME"_s, fake},
              std::pair{u"TZ"_s, u"Pacific/Kiritimati"_s}, std::pair{u"GTK_MODULES"_s, u"evil"_s}})
            environment.insert(name, value);
        QProcess process;
        StartAs(process, lab.otherStudent(), lab.program,
                {u"--environment"_s, u"-platformpluginpath"_s, fake, u"-stylesheet"_s, fake + u"/style.qss"_s},
                environment, lab.root);
        QVERIFY(process.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), 0);
        const gid_t own = lab.otherStudent().gid;
        const group *shared = getgrnam(lab.group.toLocal8Bit().constData());
        QVERIFY(shared);
        QVERIFY2(output.startsWith(u"groups real %1 effective %1 saved %2 files %1 held 1\narguments 1\n"_s.arg(own).arg(shared->gr_gid)),
                 qPrintable(output));
        QStringList names;
        for (const QString &line : output.split(u'\n', Qt::SkipEmptyParts))
            if (line.startsWith(u"env "_s))
                names << line.mid(4).section(u'=', 0, 0);
        names.sort();
        QCOMPARE(names, (QStringList{u"DISPLAY"_s, u"ICEAUTHORITY"_s, u"PATH"_s, u"XAUTHORITY"_s}));
    }

    // The other student's run appends after the first one's.
    said = lab.run(lab.otherStudent(), SIGHUP);
    QCOMPARE(said, QByteArray("ready\nended\n"));
    const QByteArray second = ReadAll(lab.file(Results));
    QVERIFY(second.startsWith(first));
    QCOMPARE(WholeLines(second).value_or(QStringList()).size(), 2 * RunLines);
    QCOMPARE(ReadAll(lab.file(Marker)), QByteArray(" \r\n"));

    // A link in the results file's place (a group member or root could plant one), before
    // the start and during a run: the program refuses it (message 24 when it may ask), and
    // what it leads to stays as it was.
    const QString aside = lab.file(u"aside.CSV"_s);
    for (const QString &target : {outside, lab.file(Config)}) {
        QVERIFY(QFile::rename(lab.file(Results), aside));
        QVERIFY(QFile::link(target, lab.file(Results)));
        QCOMPARE(lab.run(lab.student(), SIGTERM), QByteArray("message 24\nready\nended\n"));
        QVERIFY(QFile::remove(lab.file(Results)));
        QVERIFY(QFile::rename(aside, lab.file(Results)));
    }
    QCOMPARE(ReadAll(lab.file(Results)), second);
    bool planted = false;
    said = lab.run(lab.student(), SIGTERM, [&] {
        planted = QFile::rename(lab.file(Results), aside) && QFile::link(outside, lab.file(Results));
    });
    QVERIFY(planted);
    QCOMPARE(said, QByteArray("ready\nended\n"));
    QVERIFY(QFile::remove(lab.file(Results)));
    QVERIFY(QFile::rename(aside, lab.file(Results)));
    // Only that run's registration line reached the file, before the link was planted.
    QCOMPARE(WholeLines(ReadAll(lab.file(Results))).value_or(QStringList()).size(), 2 * RunLines + 1);
    QCOMPARE(ReadAll(outside), QByteArray("a private file\n"));
    QCOMPARE(ReadAll(lab.file(Config)), config);

    // The teacher, without root: writes the configuration, reads and collects the results,
    // removes the marker that a killed run left.
    const QString text = lab.dir.filePath(u"data/my.txt"_s);
    QVERIFY(QFile::copy(QStringLiteral(DLT_DEMO_TEXT), text));
    ::chmod(QFile::encodeName(text).constData(), 0644);
    QByteArray output;
    QCOMPARE(lab.shell(lab.otherStudent(), lab.bin + u"/dlt-setup write "_s + text + u" TEST/KT_VELO7.CFG"_s, &output) == 0, false);
    QVERIFY2(lab.shell(lab.teacher(), lab.bin + u"/dlt-setup write "_s + text + u" TEST/KT_VELO7.CFG"_s, &output) == 0,
             output.constData());
    QCOMPARE(ReadAll(lab.file(Config)), ReadAll(QStringLiteral(DLT_DEMO_CFG)));
    QVERIFY2(lab.shell(lab.teacher(), u"cat TEST/KT_VELO701.CSV"_s, &output) == 0, output.constData());
    QCOMPARE(output, ReadAll(lab.file(Results)));
    QVERIFY2(lab.shell(lab.teacher(), u"cp TEST/KT_VELO701.CSV "_s + scratch + u"/collected.CSV"_s, &output) == 0,
             output.constData());

    QProcess killed;
    said.clear();
    QVERIFY(lab.startProgram(killed, lab.student(), u"register"_s, &said));
    killed.kill();
    QVERIFY(killed.waitForFinished(30000));
    QCOMPARE(ReadAll(lab.file(Marker)), QByteArray());
    QCOMPARE(lab.shell(lab.student(), u"rm -f TEST/KT_VELO7.0AS"_s) == 0, false);
    QVERIFY2(lab.shell(lab.teacher(), u"rm TEST/KT_VELO7.0AS"_s, &output) == 0, output.constData());
    said = lab.run(lab.otherStudent(), SIGTERM);
    QCOMPARE(said, QByteArray("ready\nended\n"));
}

QTEST_GUILESS_MAIN(TestLabAccounts)
#include "tst_labaccounts.moc"
