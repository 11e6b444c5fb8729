// The window's store: the core's ResultsStore (SQLite or PostgreSQL), its import and its
// reports behind the window's ResultsBackend.
#pragma once

#include "tools/results/gui/resultsbackend.h"

#include <memory>

namespace dlt::results {

class ResultsStore;

class StoreBackend : public ResultsBackend
{
public:
    StoreBackend();
    ~StoreBackend() override;

    bool open(const DatabaseChoice &database, QString *error) override;
    bool isOpen() const override;
    QString describe() const override;
    ImportReport importPaths(const QStringList &paths, const ImportProgressCallback &progress) override;
    QStringList testCodes() const override;
    QStringList classes(const QString &testCode) const override;
    Report report(const ReportFilter &filter, QString *error) const override;
    std::optional<AttemptDetail> attempt(qint64 id, QString *error) const override;

private:
    std::unique_ptr<ResultsStore> m_store;
};

} // namespace dlt::results
