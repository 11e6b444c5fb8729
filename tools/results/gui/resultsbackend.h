// What the results window asks of the store: open it, import files into it, list what it
// holds and build a report. The window talks to this interface only, so that its tests run
// on a scripted store; StoreBackend is the real one over the core's ResultsStore.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace dlt::results {

// Where the attempts are kept: an SQLite file, or a PostgreSQL server given by a connection
// string in libpq's "keyword=value" form. Exactly one of the two is set.
struct DatabaseChoice
{
    QString sqliteFile;
    QString postgres;

    bool isEmpty() const { return sqliteFile.isEmpty() && postgres.isEmpty(); }
    bool operator==(const DatabaseChoice &) const = default;
};

// What an import did, in numbers and in the words the window shows.
struct ImportReport
{
    int files = 0;
    int added = 0;           // attempts new to the store
    int completed = 0;       // stored interrupted attempts whose report came now
    int alreadyStored = 0;   // attempts the store held already
    QStringList problems;    // "file, ред N: what is wrong", one per line that could not be read
    QString error;           // a database error: then nothing was stored
};

// Called before each file: files done so far, files in all, the file's path.
using ImportProgressCallback = std::function<void(int done, int total, const QString &path)>;

class ResultsBackend
{
public:
    virtual ~ResultsBackend() = default;

    // Opens (and creates, when it is a new SQLite file) the store; on failure the one open
    // before stays open and error says why, in Bulgarian.
    virtual bool open(const DatabaseChoice &database, QString *error) = 0;
    virtual bool isOpen() const = 0;
    // The open store in words, for the window's title and status ("/home/…/2025-26.sqlite").
    virtual QString describe() const = 0;

    virtual ImportReport importPaths(const QStringList &paths, const ImportProgressCallback &progress) = 0;

    virtual QStringList testCodes() const = 0;
    virtual QStringList classes(const QString &testCode) const = 0;
    virtual Report report(const ReportFilter &filter, QString *error) const = 0;
    // One attempt of a report (AttemptRow::id) question by question; nothing when it is gone.
    virtual std::optional<AttemptDetail> attempt(qint64 id, QString *error) const = 0;
};

} // namespace dlt::results
