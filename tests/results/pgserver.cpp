#include "pgserver.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVersionNumber>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Port = 5432;

// Debian keeps the server's programs under /usr/lib/postgresql/VERSION/bin.
QString ServerBin()
{
    QString best;
    QVersionNumber bestVersion;
    const QDir root(u"/usr/lib/postgresql"_s);
    for (const QString &version : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString bin = root.filePath(version + u"/bin"_s);
        const QVersionNumber number = QVersionNumber::fromString(version);
        if (QFile::exists(bin + u"/initdb"_s) && QFile::exists(bin + u"/pg_ctl"_s) && number > bestVersion) {
            best = bin;
            bestVersion = number;
        }
    }
    return best;
}

} // namespace

PgServer::PgServer() = default;

PgServer::~PgServer()
{
    if (m_running)
        run(m_bin + u"/pg_ctl"_s, {u"-D"_s, m_dir->filePath(u"data"_s), u"-m"_s, u"immediate"_s, u"-w"_s, u"stop"_s},
            nullptr);
}

bool PgServer::run(const QString &program, const QStringList &arguments, QString *why, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(m_dir->path());
    if (m_switchUser) {
        const uid_t uid = m_uid;
        const gid_t gid = m_gid;
        // The server refuses to run as root: the child becomes the unprivileged account.
        process.setChildProcessModifier([uid, gid] {
            if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                _exit(127);
        });
    }
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (why)
            *why = u"%1 %2: %3"_s.arg(program, arguments.join(u' '), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

bool PgServer::start(QString *why)
{
    m_bin = ServerBin();
    if (m_bin.isEmpty()) {
        *why = u"the PostgreSQL server (Debian package postgresql) is not installed"_s;
        return false;
    }
    if (!QSqlDatabase::isDriverAvailable(u"QPSQL"_s)) {
        *why = u"Qt's PostgreSQL driver (Debian package libqt6sql6-psql) is not installed"_s;
        return false;
    }
    // A short path: the socket's path must fit in 107 bytes.
    m_dir = std::make_unique<QTemporaryDir>(u"/tmp/dlt-pg-XXXXXX"_s);
    if (!m_dir->isValid()) {
        *why = u"no temporary folder"_s;
        return false;
    }
    if (geteuid() == 0) {
        const passwd *nobody = getpwnam("nobody");
        if (!nobody) {
            *why = u"running as root, and there is no account nobody to run the server as"_s;
            return false;
        }
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        m_switchUser = true;
        if (chown(QFile::encodeName(m_dir->path()).constData(), m_uid, m_gid) != 0) {
            *why = u"the temporary folder cannot be given to nobody"_s;
            return false;
        }
    }
    const QString data = m_dir->filePath(u"data"_s);
    if (!run(m_bin + u"/initdb"_s,
             {u"-D"_s, data, u"-A"_s, u"trust"_s, u"-U"_s, u"postgres"_s, u"-E"_s, u"UTF8"_s, u"--locale=C"_s,
              u"--no-sync"_s},
             why, 120000))
        return false;
    const QString options = u"-k %1 -c listen_addresses= -p %2 -F"_s.arg(m_dir->path()).arg(Port);
    if (!run(m_bin + u"/pg_ctl"_s,
             {u"-D"_s, data, u"-o"_s, options, u"-l"_s, m_dir->filePath(u"server.log"_s), u"-w"_s, u"-t"_s, u"60"_s,
              u"start"_s},
             why, 90000)) {
        QFile log(m_dir->filePath(u"server.log"_s));
        if (log.open(QIODevice::ReadOnly))
            *why += u"\n"_s + QString::fromLocal8Bit(log.readAll());
        return false;
    }
    m_running = true;
    return true;
}

QString PgServer::connectionString(const QString &database) const
{
    return u"host=%1 port=%2 user=postgres dbname=%3"_s.arg(m_dir->path()).arg(Port).arg(database);
}

QString PgServer::createDatabase(const QString &name, QString *why)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QPSQL"_s, u"pg-admin"_s);
        db.setConnectOptions(connectionString(u"postgres"_s));
        if (!db.open()) {
            *why = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (query.exec(u"CREATE DATABASE %1"_s.arg(name)))
                result = connectionString(name);
            else
                *why = query.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(u"pg-admin"_s);
    return result;
}
