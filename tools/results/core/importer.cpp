/*
 * Brings results files into the store in a single transaction. CollectResultsFiles turns the given
 * paths into a list of distinct files; ImportPaths then reads them one by one, hands each attempt
 * to the store and tallies the outcomes per file. The totals of the summary are added up from
 * those tallies on demand. A file that yields no attempts does not stop the import, but a database
 * error undoes all of it.
 */
#include "tools/results/core/importer.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

bool IsResultsName(const QString &fileName)
{
    return fileName.endsWith(u".csv"_s, Qt::CaseInsensitive) || fileName.endsWith(u".txt"_s, Qt::CaseInsensitive);
}

// The member is a pointer to one of FileImport's int counters, so one loop serves the three totals
// below.
template<typename Member>
int Sum(const QList<FileImport> &files, Member member)
{
    int total = 0;
    for (const FileImport &file : files)
        total += file.*member;
    return total;
}

} // namespace

int ImportSummary::added() const { return Sum(files, &FileImport::added); }
int ImportSummary::completed() const { return Sum(files, &FileImport::completed); }
int ImportSummary::alreadyStored() const { return Sum(files, &FileImport::alreadyStored); }

int ImportSummary::unreadableLines() const
{
    int total = 0;
    for (const FileImport &file : files) {
        for (const ReadIssue &issue : file.issues)
            total += issue.line > 0 ? 1 : 0;
    }
    return total;
}

QStringList CollectResultsFiles(const QStringList &paths, QList<ReadIssue> *issues)
{
    QStringList files;
    QSet<QString> seen;
    auto add = [&](const QFileInfo &info) {
        // The canonical path resolves links and "..", so a file reached by two routes is taken
        // once. It is empty when the file does not exist, for example behind a broken link.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || seen.contains(canonical))
            return;
        seen.insert(canonical);
        files.append(info.absoluteFilePath());
    };
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.exists()) {
            if (issues)
                issues->append({path, 0, u"няма такъв файл или папка"_s});
            continue;
        }
        // A file named directly is taken whatever its extension; the name test applies only to
        // files found in folders.
        if (info.isFile()) {
            add(info);
            continue;
        }
        if (!info.isDir()) {
            if (issues)
                issues->append({path, 0, u"не е файл, нито папка"_s});
            continue;
        }
        QStringList found;
        QDirIterator walk(path, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString file = walk.next();
            if (IsResultsName(walk.fileName()))
                found.append(file);
        }
        // QDirIterator promises no order. Sorting makes repeated imports of a folder take its
        // files in the same order; the paths given keep their own order.
        std::sort(found.begin(), found.end());
        for (const QString &file : std::as_const(found))
            add(QFileInfo(file));
    }
    return files;
}

ImportSummary ImportPaths(ResultsStore &store, const QStringList &paths, const ImportProgress &progress)
{
    ImportSummary summary;
    const QStringList files = CollectResultsFiles(paths, &summary.issues);
    if (files.isEmpty())
        return summary;
    if (!store.begin(&summary.error))
        return summary;
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The count is of files finished before this one: for three files the calls give 0, 1 and
        // 2, then 3 with an empty path after the loop.
        if (progress)
            progress(int(i), int(files.size()), files[i]);
        // One file at a time: what is held in memory is one file's attempts.
        const ReadResult read = readResultsFile(files[i]);
        FileImport file;
        file.path = files[i];
        file.issues = read.issues;
        for (const AttemptRecord &attempt : read.attempts) {
            const std::optional<StoreOutcome> outcome = store.store(attempt, files[i], &summary.error);
            // The error text was already filled by the store. Clearing the files brings the totals
            // back to 0, in line with the rollback, which also drops what earlier files had added.
            if (!outcome) {
                store.rollback();
                summary.files.clear();
                return summary;
            }
            // Counted from the attempt as read, whatever the store did with it, so it overlaps
            // with the three counters below.
            file.interrupted += attempt.interrupted() ? 1 : 0;
            switch (*outcome) {
            case StoreOutcome::Added:
                ++file.added;
                break;
            case StoreOutcome::Completed:
                ++file.completed;
                break;
            case StoreOutcome::AlreadyStored:
                ++file.alreadyStored;
                break;
            }
        }
        summary.files.append(std::move(file));
    }
    if (progress)
        progress(int(files.size()), int(files.size()), QString());
    // Until the commit succeeds nothing is lasting, so a failure here also empties the tallies.
    if (!store.commit(&summary.error))
        summary.files.clear();
    return summary;
}

} // namespace dlt::results
