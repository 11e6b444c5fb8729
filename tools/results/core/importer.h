// Importing results files and folders into the store: every file once, every attempt once.
#pragma once

#include "tools/results/core/resultsfile.h"
#include "tools/results/core/store.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace dlt::results {

struct FileImport
{
    QString path;
    int added = 0;          // attempts new to the store
    int completed = 0;      // stored interrupted attempts now finished
    int alreadyStored = 0;  // attempts the store held already
    int interrupted = 0;    // of the attempts read, those without a report
    QList<ReadIssue> issues;
};

struct ImportSummary
{
    QList<FileImport> files;
    QList<ReadIssue> issues;  // paths that could not be read as a whole
    QString error;            // a database error: then nothing was stored
    bool ok() const { return error.isEmpty(); }
    int added() const;
    int completed() const;
    int alreadyStored() const;
    int unreadableLines() const;
};

// Called before each file with the count done so far and the count of all files.
using ImportProgress = std::function<void(int done, int total, const QString &path)>;

// The files named, and the ".CSV" and ".TXT" files (any case) in the folders named and in
// all their subfolders; each file once, in the order of their paths. A path that does not
// exist is an issue.
QStringList CollectResultsFiles(const QStringList &paths, QList<ReadIssue> *issues);

// Reads each file (read-only) and stores its attempts, all in one transaction.
ImportSummary ImportPaths(ResultsStore &store, const QStringList &paths, const ImportProgress &progress = {});

} // namespace dlt::results
