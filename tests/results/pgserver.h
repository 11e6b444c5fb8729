// A throw-away PostgreSQL server for the tests: a cluster made with Debian's initdb in a
// temporary folder, listening on a Unix socket in that folder only, run as an unprivileged
// account when the tests run as root, stopped and removed at the end.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class PgServer
{
public:
    PgServer();
    ~PgServer();

    // Starts the server; false with the reason when it cannot be had.
    bool start(QString *why);
    // A new empty database; its connection string in libpq's form.
    QString createDatabase(const QString &name, QString *why);
    QString connectionString(const QString &database) const;

private:
    bool run(const QString &program, const QStringList &arguments, QString *why, int timeoutMs = 60000);

    QString m_bin;
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_running = false;
    unsigned m_uid = 0, m_gid = 0;
    bool m_switchUser = false;
};
