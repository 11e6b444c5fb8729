#include "tools/results/gui/storebackend.h"

#include "tools/results/core/importer.h"
#include "tools/results/core/report.h"
#include "tools/results/core/store.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

QString IssueText(const ReadIssue &issue)
{
    const QString file = QFileInfo(issue.file).fileName();
    if (issue.line > 0)
        return u"%1, ред %2: %3"_s.arg(file).arg(issue.line).arg(issue.reason);
    return u"%1: %2"_s.arg(file, issue.reason);
}

} // namespace

StoreBackend::StoreBackend() = default;
StoreBackend::~StoreBackend() = default;

bool StoreBackend::open(const DatabaseChoice &database, QString *error)
{
    StoreLocation location;
    location.sqliteFile = database.sqliteFile;
    location.postgres = database.postgres;
    std::unique_ptr<ResultsStore> store = ResultsStore::open(location, error);
    if (!store)
        return false;
    m_store = std::move(store);
    return true;
}

bool StoreBackend::isOpen() const
{
    return m_store != nullptr;
}

QString StoreBackend::describe() const
{
    return m_store ? m_store->location().describe() : QString();
}

ImportReport StoreBackend::importPaths(const QStringList &paths, const ImportProgressCallback &progress)
{
    ImportReport report;
    if (!m_store) {
        report.error = u"няма отворена база данни"_s;
        return report;
    }
    const ImportSummary summary = ImportPaths(*m_store, paths, progress);
    report.error = summary.error;
    report.files = int(summary.files.size());
    report.added = summary.added();
    report.completed = summary.completed();
    report.alreadyStored = summary.alreadyStored();
    for (const ReadIssue &issue : summary.issues)
        report.problems << IssueText(issue);
    for (const FileImport &file : summary.files)
        for (const ReadIssue &issue : file.issues)
            report.problems << IssueText(issue);
    return report;
}

QStringList StoreBackend::testCodes() const
{
    return m_store ? m_store->testCodes() : QStringList();
}

QStringList StoreBackend::classes(const QString &testCode) const
{
    return m_store ? m_store->classes(testCode) : QStringList();
}

Report StoreBackend::report(const ReportFilter &filter, QString *error) const
{
    if (!m_store)
        return Report{};
    return buildReport(*m_store, filter, error);
}

std::optional<AttemptDetail> StoreBackend::attempt(qint64 id, QString *error) const
{
    if (!m_store)
        return std::nullopt;
    return buildAttemptDetail(*m_store, id, error);
}

} // namespace dlt::results
