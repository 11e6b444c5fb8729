// Importing results files into the store and reporting from it: the same cases on an
// SQLite file and on a real PostgreSQL server that the test starts itself.
#include "casestore.h"
#include "config/cp1251.h"
#include "tools/results/core/importer.h"
#include "tools/results/core/report.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

// A finished run: registration, report line, one line per question (bank number, entered
// answer, validity, correct answer, weight, seconds, selections).
struct Run
{
    QString className, number, name, date, time;
    int percent;
    QString grade;
    QList<AnswerRecord> answers;
};

QStringList RegistrationOf(const Run &r, QChar sep)
{
    return {QStringList{u"KT_VELO7"_s, r.className, u" "_s + r.number, r.name, u" Дата "_s, r.date, u" Час "_s,
                        r.time, u" Вид пермутация "_s, u"1234"_s}
                .join(sep)};
}

QStringList BlockOf(const Run &r, QChar sep)
{
    QStringList lines{QStringList{u"% успеваемост: "_s, u" %1%"_s.arg(r.percent), u"Словесна оценка "_s, r.grade,
                                  u" Въпрос "_s, u" Отговор "_s, u" Валидност "_s, u"Тежест "_s, u" Секунди "_s,
                                  u"Опити"_s}
                          .join(sep)};
    auto bs = [](double v) { return v < 0 ? QString::number(v) : u" "_s + QString::number(v); };
    for (const AnswerRecord &a : r.answers) {
        lines.append(QStringList{u"KT_VELO7"_s, r.className, u" "_s + r.number, r.name, bs(a.bankNumber), bs(a.entered),
                                 bs(a.validity) + u"_"_s + bs(a.correctAnswer), bs(a.weight), bs(a.seconds),
                                 bs(a.selections)}
                         .join(sep));
    }
    return lines;
}

const Run Ivan{u"7а"_s, u"3"_s, u"Иван Петров"_s, u"03-09-2026"_s, u"09:05:30"_s, 67, u"Добър (4.00)"_s,
               {{1, 2, 1, 2, 1, 30, 1}, {2, 1, -1, 3, 1, 20, 2}, {3, 4, 1, 4, 1, 10, 1}}};
const Run Maria{u"7а"_s, u"12"_s, u"Мария Иванова"_s, u"03-09-2026"_s, u"09:40:00"_s, 100, u"Отличен (6.00)"_s,
                {{1, 2, 1, 2, 1, 25, 1}, {2, 3, 1, 3, 1, 15, 1}, {3, 4, 1, 4, 1, 12, 1}}};
const Run Petar{u"7б"_s, u"5"_s, u"Петър Георгиев"_s, u"03-10-2026"_s, u"11:00:00"_s, 33, u"Слаб (2.00)"_s,
                {{1, 1, -1, 2, 1, 40, 3}, {2, 0, 0, 3, 1, 50, 0}, {3, 4, 1, 4, 1, 20, 1}}};
const Run Ivan2{u"7а"_s, u"3"_s, u"Иван Петров"_s, u"03-11-2026"_s, u"08:00:00"_s, 100, u"Отличен (6.00)"_s,
                {{1, 2, 1, 2, 1, 20, 1}, {2, 3, 1, 3, 1, 20, 1}, {3, 4, 1, 4, 1, 10, 1}}};

QByteArray Encode(const QStringList &lines, QByteArray lineEnd = "\r\n")
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += dlt::EncodeCp1251(line) + lineEnd;
    return bytes;
}

void Write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray Digest(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Everything a report says, as one text, to compare the two stores.
QString Describe(const Report &report)
{
    QStringList out;
    for (const AttemptRow &a : report.attempts) {
        out << u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(a.className, a.numberInClass, a.name,
                                                   a.started.toString(Qt::ISODate),
                                                   a.percent ? QString::number(*a.percent) : u"-"_s, a.grade,
                                                   a.totalSeconds ? QString::number(*a.totalSeconds) : u"-"_s)
                   .arg(a.questionsReached)
                   .arg(a.interrupted)
            + (a.dateFromFile ? u"|file's date"_s : QString());
    }
    const ClassSummary &s = report.summary;
    out << u"summary %1 %2 %3 %4 %5 %6 %7"_s.arg(s.count).arg(s.interrupted).arg(s.mean).arg(s.median)
               .arg(s.standardDeviation).arg(s.lowest).arg(s.highest);
    for (const GradeCount &g : s.distribution)
        out << u"grade %1 %2"_s.arg(g.grade).arg(g.count);
    auto opt = [](const std::optional<double> &v) { return v ? QString::number(*v, 'g', 12) : u"-"_s; };
    for (const ItemStats &i : report.items) {
        QStringList choices;
        for (const ChoiceCount &c : i.choices)
            choices << u"%1%2:%3"_s.arg(c.bankAnswer).arg(c.correct ? u"*"_s : QString()).arg(c.count);
        out << u"item %1 seen %2 unanswered %3 f %4 d %5 r %6 s %7/%8 ch %9"_s.arg(i.bankNumber).arg(i.seen)
                   .arg(i.unanswered).arg(opt(i.facility), opt(i.discrimination), opt(i.itemRestCorrelation),
                                          opt(i.meanSeconds), opt(i.medianSeconds))
                   .arg(i.answerChanges)
                   + u" groups %1 over %2"_s.arg(i.groupSeen).arg(i.correlationAttempts)
            << choices.join(u' ') << i.flags.join(u"; "_s);
    }
    out << u"test %1 %2 %3 on %4 questions, %5 attempts"_s.arg(report.test.method, opt(report.test.reliability),
                                                            opt(report.test.standardError))
               .arg(report.test.questions)
               .arg(report.test.attempts);
    for (const SummaryPart &part : report.parts)
        out << u"part %1 %2 %3 %4"_s.arg(part.label).arg(part.summary.count).arg(part.summary.mean)
                   .arg(part.summary.standardDeviation);
    return out.join(u'\n');
}

} // namespace

class TestResultsStore : public QObject
{
    Q_OBJECT

public:
    explicit TestResultsStore(bool postgres) : m_postgres(postgres) {}
    static inline QString sqliteReport, postgresReport; // the same report from each store

private slots:
    void initTestCase();
    void init();
    void importsEveryKindFromFolders();
    void reimportAndOverlappingCopiesAddNothing();
    void grownFileAddsOnlyItsNewAttempts();
    void cutOffRunIsKeptAsInterrupted();
    void damagedLineIsReportedAndTheRestStored();
    void sourcesAreNeverChanged();
    void reportSelectsByTestClassAndDate();
    void reportIsTheSameOnBothStores();

private:
    bool m_postgres;
    std::unique_ptr<PgServer> m_server;
    QTemporaryDir m_dir;
    QString m_files;  // a fresh folder for each test's results files
    std::unique_ptr<ResultsStore> m_store;
    int m_case = 0;
};

void TestResultsStore::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!m_postgres)
        return;
    m_server = std::make_unique<PgServer>();
    QString why;
    if (!m_server->start(&why))
        QSKIP(qPrintable(u"no PostgreSQL server for the tests: "_s + why));
}

void TestResultsStore::init()
{
    ++m_case;
    m_store.reset();
    QString error;
    m_store = OpenCaseStore(m_server.get(), m_dir, u"results_%1"_s.arg(m_case), &error);
    QVERIFY2(m_store, qPrintable(error));
    m_files = m_dir.filePath(u"files-%1"_s.arg(m_case));
    QVERIFY(QDir().mkpath(m_files));
}

void TestResultsStore::importsEveryKindFromFolders()
{
    // A folder per lab machine, each holding the file of its kind.
    Write(m_files + u"/pc01/KT_VELO701.CSV"_s, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',')));
    Write(m_files + u"/pc02/KT_VELO701.TXT"_s, Encode(RegistrationOf(Maria, u'\t') + BlockOf(Maria, u'\t')));
    Write(m_files + u"/pc03/old/KT_VELO705.TXT"_s,
          Encode(RegistrationOf(Petar, QChar(0)) + BlockOf(Petar, QChar(0)), "\n"));
    Write(m_files + u"/pc04/kt_velo701.csv"_s,
          Encode(QStringList{u"Име на теста,клас,№ в клас,Име презиме фамилия,№ въпрос,№ въведен отговор,"
                             "валидност_верен,тежест на въпроса,време[s],брой опити"_s}
                 + RegistrationOf(Ivan2, u',') + BlockOf(Ivan2, u',')));
    Write(m_files + u"/pc04/KT_VELO7.CFG"_s, QByteArray(48 * 83, '\x01'));

    int calls = 0;
    const ImportSummary summary = ImportPaths(*m_store, {m_files}, [&](int, int total, const QString &) {
        ++calls;
        QCOMPARE(total, 4);
    });
    QVERIFY2(summary.ok(), qPrintable(summary.error));
    QCOMPARE(summary.files.size(), 4);
    QCOMPARE(calls, 5);
    QCOMPARE(summary.added(), 4);
    QCOMPARE(summary.unreadableLines(), 0);
    QCOMPARE(m_store->attemptCount(), 4);

    const Report report = buildReport(*m_store, {});
    QCOMPARE(report.attempts.size(), 4);
    // By class, number as a number, name, then time: Ivan's two attempts together.
    QCOMPARE(report.attempts[0].name, u"Иван Петров"_s);
    QCOMPARE(report.attempts[1].name, u"Иван Петров"_s);
    QVERIFY(report.attempts[0].started < report.attempts[1].started);
    QCOMPARE(report.attempts[2].name, u"Мария Иванова"_s);
    QCOMPARE(report.attempts[3].className, u"7б"_s);
    QCOMPARE(report.attempts[3].totalSeconds, std::optional<int>(110));
    QCOMPARE(report.attempts[3].questionsReached, 3);
    QVERIFY(report.attempts[3].sourceFile.endsWith(u"pc03/old/KT_VELO705.TXT"_s));
    QCOMPARE(m_store->classes(), (QStringList{u"7а"_s, u"7б"_s}));
    QCOMPARE(m_store->testCodes(), QStringList{u"KT_VELO7"_s});
}

void TestResultsStore::reimportAndOverlappingCopiesAddNothing()
{
    const QStringList all = RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',') + RegistrationOf(Maria, u',')
                            + BlockOf(Maria, u',');
    Write(m_files + u"/pc01/KT_VELO701.CSV"_s, Encode(all));
    QCOMPARE(ImportPaths(*m_store, {m_files + u"/pc01/KT_VELO701.CSV"_s}).added(), 2);

    // The same file again, the same folder twice, a copy of its second half, a tab copy.
    Write(m_files + u"/stick/KT_VELO701.CSV"_s, Encode(all.mid(5)));
    Write(m_files + u"/share/KT_VELO701.TXT"_s, Encode(QStringList(all).replaceInStrings(u","_s, u"\t"_s)));
    const ImportSummary again = ImportPaths(*m_store, {m_files + u"/pc01/KT_VELO701.CSV"_s, m_files, m_files});
    QVERIFY2(again.ok(), qPrintable(again.error));
    QCOMPARE(again.files.size(), 3);
    QCOMPARE(again.added(), 0);
    QCOMPARE(again.completed(), 0);
    QCOMPARE(again.alreadyStored(), 5);
    QCOMPARE(m_store->attemptCount(), 2);
}

void TestResultsStore::grownFileAddsOnlyItsNewAttempts()
{
    const QString path = m_files + u"/KT_VELO701.CSV"_s;
    // Copied while Maria's run was going on.
    Write(path, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',') + RegistrationOf(Maria, u',')));
    ImportSummary first = ImportPaths(*m_store, {path});
    QVERIFY2(first.ok(), qPrintable(first.error));
    QCOMPARE(first.added(), 2);
    QCOMPARE(first.files[0].interrupted, 1);

    Write(path, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',') + RegistrationOf(Maria, u',')
                       + BlockOf(Maria, u',') + RegistrationOf(Petar, u',') + BlockOf(Petar, u',')));
    const ImportSummary grown = ImportPaths(*m_store, {path});
    QCOMPARE(grown.added(), 1);
    QCOMPARE(grown.completed(), 1);
    QCOMPARE(grown.alreadyStored(), 1);
    QCOMPARE(m_store->attemptCount(), 3);

    const Report report = buildReport(*m_store, {});
    QCOMPARE(report.summary.interrupted, 0);
    QCOMPARE(report.summary.count, 3);
    QCOMPARE(report.attempts[1].name, u"Мария Иванова"_s);
    QCOMPARE(report.attempts[1].percent, std::optional<double>(100));
    QCOMPARE(report.attempts[1].questionsReached, 3);

    // An older copy, from before the run finished, does not take the finish back.
    Write(m_files + u"/old/KT_VELO701.CSV"_s, Encode(RegistrationOf(Maria, u',')));
    QCOMPARE(ImportPaths(*m_store, {m_files + u"/old"_s}).alreadyStored(), 1);
    QCOMPARE(buildReport(*m_store, {}).summary.interrupted, 0);
}

void TestResultsStore::cutOffRunIsKeptAsInterrupted()
{
    // Petar's run was cut off; Maria's file was started afresh and lost her registration.
    Write(m_files + u"/pc01/KT_VELO701.CSV"_s, Encode(RegistrationOf(Petar, u',') + RegistrationOf(Ivan, u',')
                                                      + BlockOf(Ivan, u',')));
    Write(m_files + u"/pc02/KT_VELO700.CSV"_s, Encode(BlockOf(Maria, u',')));
    const ImportSummary summary = ImportPaths(*m_store, {m_files});
    QCOMPARE(summary.added(), 3);
    const Report report = buildReport(*m_store, {});
    QCOMPARE(report.summary.count, 2);
    QCOMPARE(report.summary.interrupted, 1);
    const AttemptRow &petar = report.attempts[2];
    QCOMPARE(petar.name, u"Петър Георгиев"_s);
    QVERIFY(petar.interrupted);
    QVERIFY(!petar.percent);
    QVERIFY(petar.grade.isEmpty());
    QCOMPARE(petar.questionsReached, 0);
    QCOMPARE(petar.started, QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
    QVERIFY(!petar.dateFromFile);
    const AttemptRow &maria = report.attempts[1];
    QCOMPARE(maria.name, u"Мария Иванова"_s);
    QVERIFY(!maria.interrupted);
    QCOMPARE(maria.started.date(), QFileInfo(m_files + u"/pc02/KT_VELO700.CSV"_s).lastModified().date());
    QVERIFY(maria.dateFromFile); // and the report says so
}

void TestResultsStore::damagedLineIsReportedAndTheRestStored()
{
    QStringList lines = RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',') + RegistrationOf(Maria, u',')
                        + BlockOf(Maria, u',');
    lines[3] = u"KT_VELO7,7а, 3,Иван Петров, 2, 1,-1_"_s; // cut in the middle
    const QString path = m_files + u"/KT_VELO701.CSV"_s;
    Write(path, Encode(lines));
    const ImportSummary summary = ImportPaths(*m_store, {path});
    QVERIFY(summary.ok());
    QCOMPARE(summary.unreadableLines(), 1);
    QCOMPARE(summary.files[0].issues[0].line, 4);
    QCOMPARE(summary.files[0].issues[0].file, QFileInfo(path).absoluteFilePath());
    QCOMPARE(summary.added(), 2);
    const Report report = buildReport(*m_store, {});
    QCOMPARE(report.attempts[0].questionsReached, 2);
    QCOMPARE(report.attempts[1].questionsReached, 3);
}

void TestResultsStore::sourcesAreNeverChanged()
{
    const QString path = m_files + u"/KT_VELO701.CSV"_s;
    Write(path, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',')));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QByteArray before = Digest(path);
    const QDateTime written = QFileInfo(path).lastModified();
    QCOMPARE(ImportPaths(*m_store, {path}).added(), 1);
    QCOMPARE(Digest(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), written);
    QCOMPARE(QDir(m_files).entryList(QDir::Files), QStringList{u"KT_VELO701.CSV"_s});

    const ImportSummary missing = ImportPaths(*m_store, {m_files + u"/none"_s});
    QCOMPARE(missing.issues.size(), 1);
    QVERIFY(missing.ok());
}

void TestResultsStore::reportSelectsByTestClassAndDate()
{
    Write(m_files + u"/a.CSV"_s, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',') + RegistrationOf(Maria, u',')
                                        + BlockOf(Maria, u',') + RegistrationOf(Petar, u',') + BlockOf(Petar, u',')
                                        + RegistrationOf(Ivan2, u',') + BlockOf(Ivan2, u',')));
    QCOMPARE(ImportPaths(*m_store, {m_files}).added(), 4);

    QCOMPARE(buildReport(*m_store, {u"KT_VELO7"_s, {u"7а"_s}, {}, {}}).attempts.size(), 3);
    QCOMPARE(buildReport(*m_store, {u"KT_VELO7"_s, {u"7а"_s, u"7б"_s}, {}, {}}).attempts.size(), 4);
    QCOMPARE(buildReport(*m_store, {u"KT_OTHER"_s, {}, {}, {}}).attempts.size(), 0);
    // Both days of the range are included.
    const Report days = buildReport(*m_store, {{}, {}, QDate(2026, 3, 9), QDate(2026, 3, 10)});
    QCOMPARE(days.attempts.size(), 3);
    QCOMPARE(buildReport(*m_store, {{}, {}, QDate(2026, 3, 11), {}}).attempts.size(), 1);
    QCOMPARE(buildReport(*m_store, {{}, {}, {}, QDate(2026, 3, 9)}).attempts.size(), 2);

    // The bank's texts and every bank question, those nobody saw too.
    const Report all = buildReport(*m_store, {u"KT_VELO7"_s, {}, {}, {}});
    const QList<QuestionInfo> bank = BankQuestions(u"KT_VELO7"_s);
    QVERIFY(!bank.isEmpty());
    QCOMPARE(all.items.size(), bank.size());
    QCOMPARE(all.items[0].text, bank[0].text);
    QVERIFY(!all.items[0].text.isEmpty());
    QCOMPARE(all.items[0].seen, 4);
    QCOMPARE(all.items.last().seen, 0);
    QVERIFY(!all.items.last().facility);
}

void TestResultsStore::reportIsTheSameOnBothStores()
{
    Write(m_files + u"/pc01/KT_VELO701.CSV"_s, Encode(RegistrationOf(Ivan, u',') + BlockOf(Ivan, u',')
                                                      + RegistrationOf(Petar, u',') + BlockOf(Petar, u',')
                                                      + RegistrationOf(Ivan2, u',')));
    Write(m_files + u"/pc02/KT_VELO701.TXT"_s, Encode(RegistrationOf(Maria, u'\t') + BlockOf(Maria, u'\t')));
    Write(m_files + u"/pc03/KT_VELO701.CSV"_s, Encode(RegistrationOf(Ivan2, u',') + BlockOf(Ivan2, u',')));
    QFile dated(m_files + u"/pc02/KT_VELO701.TXT"_s);
    QVERIFY(dated.open(QIODevice::ReadWrite));
    QVERIFY(dated.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(10, 0)), QFileDevice::FileModificationTime));
    dated.close();
    QCOMPARE(ImportPaths(*m_store, {m_files}).added(), 4);
    const QString text = Describe(buildReport(*m_store, {u"KT_VELO7"_s, {}, {}, {}}));
    QVERIFY(text.contains(u"item 2 seen 4 unanswered 1"_s));
    (m_postgres ? postgresReport : sqliteReport) = text;
    if (m_postgres) {
        QVERIFY(!sqliteReport.isEmpty());
        QCOMPARE(postgresReport, sqliteReport);
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestResultsStore onSqlite(false);
    TestResultsStore onPostgres(true);
    int failures = QTest::qExec(&onSqlite, argc, argv);
    failures += QTest::qExec(&onPostgres, argc, argv);
    return failures;
}

#include "tst_resultsstore.moc"
