// On Windows the workbench stores in SQLite only: there is no PostgreSQL server for the tests,
// and the cases on PostgreSQL are skipped with this reason.
#include "pgserver.h"

PgServer::PgServer() = default;
PgServer::~PgServer() = default;

bool PgServer::start(QString *why)
{
    if (why)
        *why = QStringLiteral("PostgreSQL is Linux-only: the Windows workbench stores in SQLite");
    return false;
}

QString PgServer::createDatabase(const QString &, QString *why)
{
    start(why);
    return {};
}

QString PgServer::connectionString(const QString &) const
{
    return {};
}

bool PgServer::run(const QString &, const QStringList &, QString *why, int)
{
    return start(why);
}
