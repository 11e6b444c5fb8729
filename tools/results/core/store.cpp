#include "tools/results/core/store.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimeZone>
#include <QVariant>

#include <atomic>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// Times are kept as local date and time in ISO form, which sorts and compares as text the
// same way in both databases: the lab's machines write local time without a zone.
constexpr auto TimeFormat = "yyyy-MM-ddTHH:mm:ss";

// The tables; the key column is the one place where the two databases differ.
QStringList Schema(bool postgres)
{
    const QString key = postgres ? u"BIGINT PRIMARY KEY"_s : u"INTEGER PRIMARY KEY"_s;
    return {
        u"CREATE TABLE IF NOT EXISTS store_info (name TEXT PRIMARY KEY, value TEXT NOT NULL)"_s,
        u"CREATE TABLE IF NOT EXISTS attempts ("
         "id %1, "
         "content_key TEXT NOT NULL UNIQUE, "
         "test_code TEXT NOT NULL, "
         "class_name TEXT NOT NULL, "
         "number_in_class TEXT NOT NULL, "
         "name TEXT NOT NULL, "
         "started TEXT NOT NULL, "
         "registered INTEGER NOT NULL, "
         "interrupted INTEGER NOT NULL, "
         "percent DOUBLE PRECISION, "
         "grade TEXT NOT NULL, "
         "total_seconds INTEGER, "
         "questions_reached INTEGER NOT NULL, "
         "choice_order TEXT NOT NULL, "
         // One attempt's per-question lines, PackAnswers' form: the reports read them all
         // at once, a row per attempt rather than per answer.
         "answers TEXT NOT NULL, "
         "source_file TEXT NOT NULL, "
         "source_line INTEGER NOT NULL)"_s.arg(key),
        u"CREATE INDEX IF NOT EXISTS attempts_by_test ON attempts (test_code, started)"_s,
        u"CREATE TABLE IF NOT EXISTS test_questions ("
         "test_code TEXT NOT NULL, bank_number INTEGER NOT NULL, PRIMARY KEY (test_code, bank_number))"_s,
    };
}

constexpr auto SchemaVersion = "1";

QString SqlError(const QSqlError &error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    return text.isEmpty() ? u"неизвестна грешка на базата данни"_s : text;
}

bool Run(QSqlQuery &query, QString *error)
{
    if (query.exec())
        return true;
    if (error)
        *error = SqlError(query.lastError());
    return false;
}

bool Run(const QSqlDatabase &db, const QString &sql, QString *error)
{
    QSqlQuery query(db);
    if (query.exec(sql))
        return true;
    if (error)
        *error = SqlError(query.lastError());
    return false;
}

// An empty text is stored as one, not as NULL.
QVariant Text(const QString &text) { return text.isNull() ? QVariant(u""_s) : QVariant(text); }

QVariant NullDouble() { return QVariant(QMetaType::fromType<double>()); }
QVariant NullInt() { return QVariant(QMetaType::fromType<int>()); }

// A whole number of the packed form; the cursor moves past it and one separator.
int ParseInt(QStringView text, qsizetype &at)
{
    bool negative = false;
    if (at < text.size() && text[at] == u'-') {
        negative = true;
        ++at;
    }
    int value = 0;
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9') {
        value = value * 10 + (text[at].unicode() - u'0');
        ++at;
    }
    ++at;
    return negative ? -value : value;
}

double ParseNumber(QStringView text, qsizetype &at)
{
    const qsizetype start = at;
    while (at < text.size() && text[at] != u' ' && text[at] != u';')
        ++at;
    const QStringView field = text.mid(start, at - start);
    ++at;
    bool whole = !field.isEmpty();
    for (QChar c : field)
        whole = whole && c >= u'0' && c <= u'9';
    if (whole) {
        qsizetype from = 0;
        return ParseInt(field, from);
    }
    return field.toDouble();
}

// The stored form back; QDateTime's own reader of formats is many times slower.
QDateTime StoredTime(QStringView text)
{
    if (text.size() != 19 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':')
        return {};
    auto part = [&](qsizetype at, qsizetype length) {
        int value = 0;
        for (qsizetype i = at; i < at + length; ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return -1;
            value = value * 10 + (text[i].unicode() - u'0');
        }
        return value;
    };
    // In the system's time zone, taken once: a QDateTime in local time asks the C library,
    // which looks at /etc/localtime again for every value.
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return QDateTime(QDate(part(0, 4), part(5, 2), part(8, 2)), QTime(part(11, 2), part(14, 2), part(17, 2)), zone);
}

} // namespace

QString StoreLocation::describe() const
{
    if (isPostgres())
        return u"PostgreSQL (%1)"_s.arg(postgres);
    return sqliteFile;
}

QString PackAnswers(const QList<AnswerRecord> &answers)
{
    QString packed;
    packed.reserve(answers.size() * 20);
    for (const AnswerRecord &a : answers) {
        if (!packed.isEmpty())
            packed += u';';
        packed += QString::number(a.bankNumber) + u' ' + QString::number(a.entered) + u' '
                  + QString::number(a.validity) + u' ' + QString::number(a.correctAnswer) + u' '
                  + QString::number(a.weight, 'g', 15) + u' ' + QString::number(a.seconds) + u' '
                  + QString::number(a.selections);
    }
    return packed;
}

QList<AnswerRecord> UnpackAnswers(QStringView packed)
{
    QList<AnswerRecord> answers;
    qsizetype at = 0;
    while (at < packed.size()) {
        AnswerRecord a;
        a.bankNumber = ParseInt(packed, at);
        a.entered = ParseInt(packed, at);
        a.validity = ParseInt(packed, at);
        a.correctAnswer = ParseInt(packed, at);
        a.weight = ParseNumber(packed, at);
        a.seconds = ParseInt(packed, at);
        a.selections = ParseInt(packed, at);
        answers.append(a);
    }
    return answers;
}

struct ResultsStore::Prepared
{
    explicit Prepared(const QSqlDatabase &db) : find(db), insert(db), complete(db), question(db) {}
    QSqlQuery find, insert, complete, question;
    QSet<QPair<QString, int>> questionsKnown;
};

ResultsStore::ResultsStore(const StoreLocation &location, QString connectionName)
    : m_location(location), m_connection(std::move(connectionName))
{
}

ResultsStore::~ResultsStore()
{
    m_prepared.reset();
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QSqlDatabase ResultsStore::database() const
{
    return QSqlDatabase::database(m_connection, false);
}

std::unique_ptr<ResultsStore> ResultsStore::open(const StoreLocation &location, QString *error)
{
    static std::atomic<int> connections{0};
    const QString name = u"dlt-results-%1"_s.arg(++connections);
    const QString driver = location.isPostgres() ? u"QPSQL"_s : u"QSQLITE"_s;
    std::unique_ptr<ResultsStore> store(new ResultsStore(location, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    if (!db.isValid()) {
        if (error) {
            *error = location.isPostgres()
                         ? u"няма драйвер за PostgreSQL (пакетът libqt6sql6-psql не е инсталиран)"_s
                         : u"няма драйвер за SQLite (пакетът libqt6sql6-sqlite не е инсталиран)"_s;
        }
        return nullptr;
    }
    if (location.isPostgres()) {
        db.setConnectOptions(location.postgres);
    } else {
        if (location.sqliteFile.isEmpty()) {
            if (error)
                *error = u"не е дадено име на файла на базата данни"_s;
            return nullptr;
        }
        if (QFileInfo(location.sqliteFile).isDir()) {
            if (error)
                *error = u"%1 е папка, а не файл на база данни"_s.arg(location.sqliteFile);
            return nullptr;
        }
        db.setDatabaseName(location.sqliteFile);
        // Another import into the same file waits its turn instead of failing at once.
        db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=10000"_s);
    }
    if (!db.open()) {
        if (error)
            *error = u"базата данни %1 не може да се отвори: %2"_s.arg(location.describe(), SqlError(db.lastError()));
        return nullptr;
    }
    if (!store->createTables(error))
        return nullptr;
    return store;
}

bool ResultsStore::createTables(QString *error)
{
    const QSqlDatabase db = database();
    QString why;
    if (!m_location.isPostgres()) {
        // A file that is not an SQLite database fails here, on its first read.
        QSqlQuery probe(db);
        if (!probe.exec(u"SELECT count(*) FROM sqlite_master"_s)) {
            if (error)
                *error = u"%1 не е база данни на dlt-results: %2"_s.arg(m_location.describe(), SqlError(probe.lastError()));
            return false;
        }
    }
    for (const QString &sql : Schema(m_location.isPostgres())) {
        if (!Run(db, sql, &why)) {
            if (error)
                *error = u"таблиците в %1 не могат да се създадат: %2"_s.arg(m_location.describe(), why);
            return false;
        }
    }
    QSqlQuery version(db);
    version.prepare(u"SELECT value FROM store_info WHERE name = 'schema'"_s);
    if (!Run(version, &why)) {
        if (error)
            *error = why;
        return false;
    }
    if (version.next()) {
        if (version.value(0).toString() != QLatin1StringView(SchemaVersion)) {
            if (error)
                *error = u"базата данни %1 е от друга версия на dlt-results (%2)"_s.arg(m_location.describe(),
                                                                                        version.value(0).toString());
            return false;
        }
    } else {
        QSqlQuery mark(db);
        mark.prepare(u"INSERT INTO store_info (name, value) VALUES ('schema', ?)"_s);
        mark.addBindValue(QString::fromLatin1(SchemaVersion));
        if (!Run(mark, error))
            return false;
    }
    return true;
}

bool ResultsStore::begin(QString *error)
{
    const QSqlDatabase db = database();
    // SQLite: the write lock from the start, so that the next key read below stays ours.
    // PostgreSQL: the same for the table, against another import running at once.
    if (m_location.isPostgres()) {
        if (!Run(db, u"BEGIN"_s, error))
            return false;
        if (!Run(db, u"LOCK TABLE attempts IN SHARE ROW EXCLUSIVE MODE"_s, error)) {
            rollback();
            return false;
        }
    } else if (!Run(db, u"BEGIN IMMEDIATE"_s, error)) {
        return false;
    }
    QSqlQuery next(db);
    if (!next.exec(u"SELECT COALESCE(MAX(id), 0) + 1 FROM attempts"_s) || !next.next()) {
        if (error)
            *error = SqlError(next.lastError());
        rollback();
        return false;
    }
    m_nextId = next.value(0).toLongLong();

    m_prepared = std::make_unique<Prepared>(db);
    Prepared &p = *m_prepared;
    const bool prepared =
        p.find.prepare(u"SELECT id, interrupted FROM attempts WHERE content_key = ?"_s)
        && p.insert.prepare(u"INSERT INTO attempts (id, content_key, test_code, class_name, number_in_class, name, "
                             "started, registered, interrupted, percent, grade, total_seconds, questions_reached, "
                             "choice_order, answers, source_file, source_line) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s)
        && p.complete.prepare(u"UPDATE attempts SET interrupted = 0, percent = ?, grade = ?, total_seconds = ?, "
                               "questions_reached = ?, answers = ? WHERE id = ?"_s)
        && p.question.prepare(u"INSERT INTO test_questions (test_code, bank_number) VALUES (?, ?) "
                               "ON CONFLICT DO NOTHING"_s);
    if (!prepared) {
        if (error)
            *error = SqlError(p.find.lastError().isValid() ? p.find.lastError() : p.insert.lastError());
        rollback();
        return false;
    }
    return true;
}

bool ResultsStore::commit(QString *error)
{
    m_prepared.reset();
    const QSqlDatabase db = database();
    if (Run(db, u"COMMIT"_s, error))
        return true;
    rollback();
    return false;
}

void ResultsStore::rollback()
{
    m_prepared.reset();
    Run(database(), u"ROLLBACK"_s, nullptr);
}

std::optional<StoreOutcome> ResultsStore::store(const AttemptRecord &attempt, const QString &sourceFile,
                                                QString *error)
{
    if (!m_prepared) {
        if (error)
            *error = u"записът е извън транзакция"_s;
        return std::nullopt;
    }
    Prepared &p = *m_prepared;
    const std::optional<int> total = attempt.totalSeconds();

    StoreOutcome outcome = StoreOutcome::Added;
    p.find.addBindValue(Text(attempt.key));
    if (!Run(p.find, error))
        return std::nullopt;
    if (p.find.next()) {
        const qint64 id = p.find.value(0).toLongLong();
        const bool storedInterrupted = p.find.value(1).toInt() != 0;
        p.find.finish();
        if (!storedInterrupted || attempt.interrupted())
            return StoreOutcome::AlreadyStored;
        // The run was still going when the first copy was made; now it is finished.
        outcome = StoreOutcome::Completed;
        p.complete.addBindValue(attempt.percent ? QVariant(*attempt.percent) : NullDouble());
        p.complete.addBindValue(Text(attempt.grade));
        p.complete.addBindValue(total ? QVariant(*total) : NullInt());
        p.complete.addBindValue(int(attempt.answers.size()));
        p.complete.addBindValue(Text(PackAnswers(attempt.answers)));
        p.complete.addBindValue(id);
        if (!Run(p.complete, error))
            return std::nullopt;
    } else {
        p.find.finish();
        p.insert.addBindValue(m_nextId);
        p.insert.addBindValue(Text(attempt.key));
        p.insert.addBindValue(Text(attempt.testCode));
        p.insert.addBindValue(Text(attempt.className));
        p.insert.addBindValue(Text(attempt.numberInClass));
        p.insert.addBindValue(Text(attempt.name));
        p.insert.addBindValue(attempt.started.toString(QLatin1StringView(TimeFormat)));
        p.insert.addBindValue(attempt.registered ? 1 : 0);
        p.insert.addBindValue(attempt.interrupted() ? 1 : 0);
        p.insert.addBindValue(attempt.percent ? QVariant(*attempt.percent) : NullDouble());
        p.insert.addBindValue(Text(attempt.grade));
        p.insert.addBindValue(total ? QVariant(*total) : NullInt());
        p.insert.addBindValue(int(attempt.answers.size()));
        p.insert.addBindValue(Text(attempt.choiceOrder));
        p.insert.addBindValue(Text(PackAnswers(attempt.answers)));
        p.insert.addBindValue(Text(sourceFile));
        p.insert.addBindValue(attempt.line);
        if (!Run(p.insert, error))
            return std::nullopt;
        ++m_nextId;
    }
    for (const AnswerRecord &answer : attempt.answers) {
        const QPair<QString, int> question(attempt.testCode, answer.bankNumber);
        if (p.questionsKnown.contains(question))
            continue;
        p.question.addBindValue(Text(attempt.testCode));
        p.question.addBindValue(answer.bankNumber);
        if (!Run(p.question, error))
            return std::nullopt;
        p.questionsKnown.insert(question);
    }
    return outcome;
}

namespace {

// The columns StoredAttemptOf reads, in its order.
constexpr auto AttemptColumns = "id, test_code, class_name, number_in_class, name, started, interrupted, percent, grade, "
                                "total_seconds, questions_reached, source_file, answers, registered, choice_order";

StoredAttempt StoredAttemptOf(const QSqlQuery &query)
{
    StoredAttempt a;
    AttemptRow &row = a.row;
    row.id = query.value(0).toLongLong();
    row.testCode = query.value(1).toString();
    row.className = query.value(2).toString();
    row.numberInClass = query.value(3).toString();
    row.name = query.value(4).toString();
    a.startedText = query.value(5).toString();
    row.started = StoredTime(a.startedText);
    row.interrupted = query.value(6).toInt() != 0;
    const QVariant percent = query.value(7);
    if (!percent.isNull())
        row.percent = percent.toDouble();
    row.grade = query.value(8).toString();
    const QVariant total = query.value(9);
    if (!total.isNull())
        row.totalSeconds = total.toInt();
    row.questionsReached = query.value(10).toInt();
    row.sourceFile = query.value(11).toString();
    a.answers = UnpackAnswers(query.value(12).toString());
    row.dateFromFile = query.value(13).toInt() == 0;
    a.choiceOrder = query.value(14).toString();
    return a;
}

} // namespace

std::optional<StoredAttempt> ResultsStore::attempt(qint64 id, QString *error) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(u"SELECT %1 FROM attempts WHERE id = ?"_s.arg(QLatin1StringView(AttemptColumns)))) {
        if (error)
            *error = SqlError(query.lastError());
        return std::nullopt;
    }
    query.addBindValue(id);
    if (!Run(query, error) || !query.next())
        return std::nullopt;
    return StoredAttemptOf(query);
}

std::optional<QList<StoredAttempt>> ResultsStore::attempts(const ReportFilter &filter, QString *error) const
{
    QString sql = u"SELECT %1 FROM attempts WHERE 1 = 1"_s.arg(QLatin1StringView(AttemptColumns));
    QVariantList values;
    if (!filter.testCode.isEmpty()) {
        sql += u" AND test_code = ?"_s;
        values.append(filter.testCode);
    }
    if (!filter.classes.isEmpty()) {
        QStringList marks;
        for (const QString &className : filter.classes) {
            marks.append(u"?"_s);
            values.append(className);
        }
        sql += u" AND class_name IN (%1)"_s.arg(marks.join(u", "_s));
    }
    if (filter.from.isValid()) {
        sql += u" AND started >= ?"_s;
        values.append(filter.from.toString(Qt::ISODate));
    }
    if (filter.to.isValid()) {
        sql += u" AND started < ?"_s;
        values.append(filter.to.addDays(1).toString(Qt::ISODate));
    }
    QSqlQuery query(database());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        if (error)
            *error = SqlError(query.lastError());
        return std::nullopt;
    }
    for (const QVariant &value : std::as_const(values))
        query.addBindValue(value);
    if (!Run(query, error))
        return std::nullopt;

    QList<StoredAttempt> attempts;
    while (query.next())
        attempts.append(StoredAttemptOf(query));
    if (query.lastError().isValid()) {
        if (error)
            *error = SqlError(query.lastError());
        return std::nullopt;
    }
    return attempts;
}

std::optional<QList<int>> ResultsStore::questionsOf(const QString &testCode, QString *error) const
{
    QSqlQuery query(database());
    query.setForwardOnly(true);
    query.prepare(u"SELECT bank_number FROM test_questions WHERE test_code = ? ORDER BY bank_number"_s);
    query.addBindValue(testCode);
    if (!Run(query, error))
        return std::nullopt;
    QList<int> numbers;
    while (query.next())
        numbers.append(query.value(0).toInt());
    return numbers;
}

QStringList ResultsStore::testCodes() const
{
    QSqlQuery query(database());
    QStringList codes;
    if (query.exec(u"SELECT DISTINCT test_code FROM attempts"_s)) {
        while (query.next())
            codes.append(query.value(0).toString());
    }
    codes.sort();
    return codes;
}

QStringList ResultsStore::classes(const QString &testCode) const
{
    QSqlQuery query(database());
    if (testCode.isEmpty()) {
        query.prepare(u"SELECT DISTINCT class_name FROM attempts"_s);
    } else {
        query.prepare(u"SELECT DISTINCT class_name FROM attempts WHERE test_code = ?"_s);
        query.addBindValue(testCode);
    }
    QStringList names;
    if (query.exec()) {
        while (query.next())
            names.append(query.value(0).toString());
    }
    names.sort();
    return names;
}

int ResultsStore::attemptCount() const
{
    QSqlQuery query(database());
    if (query.exec(u"SELECT COUNT(*) FROM attempts"_s) && query.next())
        return query.value(0).toInt();
    return 0;
}

} // namespace dlt::results
