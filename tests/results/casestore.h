// The store one case of a results test runs against, on either kind of store the tests cover.
#pragma once

#include "pgserver.h"
#include "tools/results/core/store.h"

#include <QTemporaryDir>

#include <memory>

// A new, empty store named `name`: a database of the test's own PostgreSQL server when there is
// one, otherwise an SQLite file in `dir`. Null, with the reason in `error`, when it cannot be
// made.
inline std::unique_ptr<dlt::results::ResultsStore> OpenCaseStore(PgServer *server, const QTemporaryDir &dir,
                                                         const QString &name, QString *error)
{
    dlt::results::StoreLocation location;
    if (server)
        location.postgres = server->createDatabase(name, error);
    else
        location.sqliteFile = dir.filePath(name + QStringLiteral(".sqlite"));
    return dlt::results::ResultsStore::open(location, error);
}
