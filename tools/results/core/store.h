// The store of attempts: an SQLite file by default, or a PostgreSQL database, through QtSql
// with the same tables and queries. An attempt is kept once by its content key; a stored
// interrupted attempt is completed when its finished copy comes.
#pragma once

#include "tools/results/core/reportmodel.h"
#include "tools/results/core/resultsfile.h"

#include <QSqlDatabase>
#include <QString>

#include <memory>
#include <optional>

namespace dlt::results {

// Where the store is: an SQLite file, or a PostgreSQL connection string in libpq's
// "keyword=value" form ("host=/run/postgresql dbname=results user=teacher").
struct StoreLocation
{
    QString sqliteFile;
    QString postgres;

    bool isPostgres() const { return !postgres.isEmpty(); }
    QString describe() const; // for messages
};

// What storing one attempt did.
enum class StoreOutcome { Added, Completed, AlreadyStored };

// A stored attempt as the reports read it.
struct StoredAttempt
{
    AttemptRow row;
    QList<AnswerRecord> answers;
    QString startedText;   // the time as stored, "yyyy-MM-ddTHH:mm:ss", which sorts as text
    QString choiceOrder;   // the registration's order of the answers ("2134"); empty without one
};

class ResultsStore
{
public:
    // Opens the store, creating the file and the tables when they are missing; nothing on
    // failure, with the reason in Bulgarian.
    static std::unique_ptr<ResultsStore> open(const StoreLocation &location, QString *error);
    ~ResultsStore();
    ResultsStore(const ResultsStore &) = delete;
    ResultsStore &operator=(const ResultsStore &) = delete;

    const StoreLocation &location() const { return m_location; }
    QSqlDatabase database() const;

    // An import is one transaction: all of it is stored, or nothing.
    bool begin(QString *error);
    bool commit(QString *error);
    void rollback();

    // Within a transaction. Nothing on a database error.
    std::optional<StoreOutcome> store(const AttemptRecord &attempt, const QString &sourceFile, QString *error);

    // The attempts of a selection, in no particular order; nothing on a database error.
    std::optional<QList<StoredAttempt>> attempts(const ReportFilter &filter, QString *error) const;
    // One stored attempt by its key; nothing when there is none or on a database error (then
    // with error set).
    std::optional<StoredAttempt> attempt(qint64 id, QString *error) const;
    // Every bank number stored for a test, whatever the selection.
    std::optional<QList<int>> questionsOf(const QString &testCode, QString *error) const;
    // The tests and the classes stored, sorted.
    QStringList testCodes() const;
    QStringList classes(const QString &testCode = {}) const;
    int attemptCount() const;

private:
    explicit ResultsStore(const StoreLocation &location, QString connectionName);
    bool createTables(QString *error);

    StoreLocation m_location;
    QString m_connection;
    qint64 m_nextId = 1;
    struct Prepared;
    std::unique_ptr<Prepared> m_prepared;
};

// The answers of an attempt in the store's compact text form and back.
QString PackAnswers(const QList<AnswerRecord> &answers);
QList<AnswerRecord> UnpackAnswers(QStringView packed);

} // namespace dlt::results
