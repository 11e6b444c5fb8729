// The teacher's figures from results files, worked out by hand, on an SQLite file and on a
// PostgreSQL server the test starts itself: the same files give the same figures on both.
//
// The class: four students, test KT_VELO7 (its bank: 20 questions of 3 answers, keys 1, 2, 3
// for questions 1 to 3), each shown questions 1 to 3 with weight 1. 1 = right.
//
//        Q1 Q2 Q3   entered    percent
//   A    1  1  1    1 2 3      100
//   B    1  1  0    1 2 1       66
//   C    1  0  0    1 1 1       33
//   D    0  0  0    2 1 2        0
//
// KR-20: totals 3 2 1 0, mean 1.5, variance 5/4; p q = 3/16 + 4/16 + 3/16 = 10/16;
// r = 3/2 (1 - (10/16)/(5/4)) = 3/4. The percentages on the three are 100/3 times the
// totals: deviation 100/3 sqrt(5/4), standard error that times sqrt(1/4) = 100/3 sqrt(5/16).
// Item-rest (rest = right answers on the other two):
//   Q1: x 1110, rest 2100: Sxy = 3/4, Sxx = 3/4, Syy = 11/4, r = sqrt(3/11)
//   Q2: x 1100, rest 2110: Sxy = 1, Sxx = 1, Syy = 2, r = 1/sqrt(2)
//   Q3: x 1000, rest 2210: Sxy = 3/4, Sxx = 3/4, Syy = 11/4, r = sqrt(3/11)
// Groups: g = round(1.08) = 1: A above, D below; every discrimination is 1 - 0 = 1.
//
// Each case changes the class as its rows say, and works its figures out beside them.
#include "casestore.h"
#include "config/cp1251.h"
#include "tools/results/core/importer.h"
#include "tools/results/core/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

// One file of a lab machine: its name under the case's folder and its lines.
struct LabFile
{
    QString name;
    QStringList lines;
    QDateTime written; // the file's last write; invalid: when the test wrote it
};

struct Figures
{
    int questions = 0, attempts = 0;       // behind the reliability
    std::optional<double> reliability, standardError;
    QList<std::optional<double>> facility, discrimination, itemRest; // questions 1 to 3
    int choices = 3;                       // answers listed per question
    QStringList flags;                     // "question: reason", each must be among the question's
};

} // namespace

Q_DECLARE_METATYPE(QList<LabFile>)
Q_DECLARE_METATYPE(Figures)

namespace {

const QString Code = u"KT_VELO7"_s;

QString Registration(const QString &name, int number, const QString &time, const QString &order = u"123"_s)
{
    return u"%1,7а, %2,%3, Дата ,03-09-2026, Час ,%4, Вид пермутация ,%5"_s.arg(Code).arg(number).arg(name, time, order);
}

QString ReportLine(int percent)
{
    return u"% успеваемост: , %1%,Словесна оценка ,Добър (4.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s
        .arg(percent);
}

// A per-question line: the validity follows from the entered answer and the key.
QString Answer(const QString &name, int number, int question, int entered, int key)
{
    const int validity = entered == 0 ? 0 : (entered == key ? 1 : -1);
    return u"%1,7а, %2,%3, %4, %5, %6_ %7, 1, %8, 1"_s.arg(Code)
        .arg(number)
        .arg(name)
        .arg(question)
        .arg(entered)
        .arg(validity < 0 ? u"-1"_s : u" "_s + QString::number(validity))
        .arg(key)
        .arg(10 * question);
}

struct Student
{
    QString name;
    int number;
    QString time;
    int percent;
    QList<int> entered; // questions 1, 2, 3 ... as far as the run got
};

const QList<Student> Class{{u"Ана"_s, 1, u"09:00:00"_s, 100, {1, 2, 3}},
                           {u"Борис"_s, 2, u"09:01:00"_s, 66, {1, 2, 1}},
                           {u"Вера"_s, 3, u"09:02:00"_s, 33, {1, 1, 1}},
                           {u"Георги"_s, 4, u"09:03:00"_s, 0, {2, 1, 2}}};
const int Keys[3] = {1, 2, 3};

// A student's registration (unless left out) and report block under the keys given.
QStringList Run(const Student &s, const int (&keys)[3] = Keys, bool registered = true,
                const QString &order = u"123"_s)
{
    QStringList lines;
    if (registered)
        lines << Registration(s.name, s.number, s.time, order);
    lines << ReportLine(s.percent);
    for (int q = 0; q < s.entered.size(); ++q)
        lines << Answer(s.name, s.number, q + 1, s.entered[q], keys[q]);
    return lines;
}

QStringList WholeClass(const QString &order = u"123"_s)
{
    QStringList lines;
    for (const Student &s : Class)
        lines += Run(s, Keys, true, order);
    return lines;
}

QByteArray Encode(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += dlt::EncodeCp1251(line) + "\r\n";
    return bytes;
}

Figures BaseFigures()
{
    Figures f;
    f.questions = 3;
    f.attempts = 4;
    f.reliability = 0.75;
    f.standardError = 100.0 / 3 * std::sqrt(5.0 / 16);
    f.facility = {0.75, 0.5, 0.25};
    f.discrimination = {1.0, 1.0, 1.0};
    f.itemRest = {std::sqrt(3.0 / 11), 1 / std::sqrt(2.0), std::sqrt(3.0 / 11)};
    return f;
}

bool Near(const std::optional<double> &actual, const std::optional<double> &expected)
{
    if (actual.has_value() != expected.has_value())
        return false;
    return !actual || std::abs(*actual - *expected) < 1e-9;
}

QString Show(const std::optional<double> &v)
{
    return v ? QString::number(*v, 'g', 12) : u"none"_s;
}

} // namespace

class TestResultsFigures : public QObject
{
    Q_OBJECT

public:
    explicit TestResultsFigures(bool postgres) : m_postgres(postgres) {}

private slots:
    void initTestCase();
    void init();
    void figuresFromTheFiles_data();
    void figuresFromTheFiles();
    void reportOnlyAttemptHasOnlyItsFilesDate();
    void attemptQuestionByQuestion();

private:
    ImportSummary import(const QList<LabFile> &files);

    bool m_postgres;
    std::unique_ptr<PgServer> m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<ResultsStore> m_store;
    int m_case = 0;
};

void TestResultsFigures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (!m_postgres)
        return;
    m_server = std::make_unique<PgServer>();
    QString why;
    if (!m_server->start(&why))
        QSKIP(qPrintable(u"no PostgreSQL server for the tests: "_s + why));
}

void TestResultsFigures::init()
{
    ++m_case;
    m_store.reset();
    QString error;
    m_store = OpenCaseStore(m_server.get(), m_dir, u"figures_%1"_s.arg(m_case), &error);
    QVERIFY2(m_store, qPrintable(error));
}

// Writes the files into a fresh folder and imports it.
ImportSummary TestResultsFigures::import(const QList<LabFile> &files)
{
    const QString folder = m_dir.filePath(u"files-%1"_s.arg(m_case));
    for (const LabFile &file : files) {
        const QString path = folder + u'/' + file.name;
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(Encode(file.lines)) < 0)
            return {};
        out.flush(); // before the time is set: a later write would set it again
        if (file.written.isValid())
            out.setFileTime(file.written, QFileDevice::FileModificationTime);
    }
    return ImportPaths(*m_store, {folder});
}

void TestResultsFigures::figuresFromTheFiles_data()
{
    QTest::addColumn<QList<LabFile>>("files");
    QTest::addColumn<int>("unreadable");
    QTest::addColumn<Figures>("figures");

    QTest::newRow("every question seen by every attempt")
        << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, WholeClass(), {}}} << 0 << BaseFigures();

    {
        // Георги's run ended by the time limit after question 1 (his 0 % counts the two he
        // did not reach). They count 0 for him, so the table is the class's above and so are
        // the reliability and the correlations; only the facilities of 2 and 3 are over the
        // three who saw them: 2/3 and 1/3, and the lower group (Георги) never saw them, so
        // they have no discrimination. (Over the questions everyone saw there would be one
        // question and no reliability.)
        QStringList lines;
        for (int i = 0; i < 3; ++i)
            lines += Run(Class[i]);
        Student cut = Class[3];
        cut.entered = {2};
        lines += Run(cut);
        Figures f = BaseFigures();
        f.facility = {0.75, 2.0 / 3, 1.0 / 3};
        f.discrimination = {1.0, std::nullopt, std::nullopt};
        QTest::newRow("a run stopped by the time limit")
            << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, lines, {}}} << 0 << f;
    }
    {
        // Ана's (right) line of question 3 is cut in the middle: the line is missing for her
        // alone and counts as not right. Table A 110, B 110, C 100, D 000: totals 2 2 1 0,
        // mean 5/4, variance 11/16; p q = 3/16 + 4/16 + 0; KR-20 = 3/2 (1 - 7/11) = 6/11.
        // Standard error 100/3 sqrt(11/16) sqrt(5/11) = 100/3 sqrt(5/16). Facility of 3:
        // 0 of the three who saw it. Item-rest: Q1 x 1110, rest 1100: Sxy 1/2, Sxx 3/4,
        // Syy 1, r = 1/sqrt(3); Q2 x 1100, rest 1110: Sxy 1/2, Sxx 1, Syy 3/4, r = 1/sqrt(3);
        // Q3 is right for nobody: no correlation; the upper group (Ана) lost its line, so
        // it has no discrimination either.
        QStringList lines = WholeClass();
        lines[4] = u"KT_VELO7,7а, 1,Ана, 3, 3, 1_"_s;
        Figures f;
        f.questions = 3;
        f.attempts = 4;
        f.reliability = 6.0 / 11;
        f.standardError = 100.0 / 3 * std::sqrt(5.0 / 16);
        f.facility = {0.75, 0.5, 0.0};
        f.discrimination = {1.0, 1.0, std::nullopt};
        f.itemRest = {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), std::nullopt};
        f.flags = {u"3: почти никой не отговаря вярно"_s};
        QTest::newRow("a damaged line") << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, lines, {}}} << 1 << f;
    }
    {
        // Вера's and Георги's files come from an earlier build whose key of question 2 was 3,
        // and Вера chose 3: right by her file. Table A 111, B 110, C 110, D 000: totals
        // 3 2 2 0, mean 7/4, variance 19/16; p q = 3/16 each, 9/16; KR-20 = 3/2 (1 - 9/19)
        // = 15/19. Standard error 100/3 sqrt(19/16) sqrt(4/19) = 100/3 sqrt(1/4) = 50/3.
        // Item-rest: Q1 x 1110, rest 2110 (mean 1): Sxy = 4 - 3 = 1, Sxx 3/4, Syy 6 - 4 = 2,
        // r = 1/sqrt(3/2) = sqrt(2/3); Q2 x 1110, rest 2110: the same; Q3 x 1000, rest 2220
        // (mean 3/2): Sxy = 2 - 3/2 = 1/2, Sxx 3/4, Syy 12 - 9 = 3, r = (1/2)/(3/2) = 1/3.
        const int earlier[3] = {1, 3, 3};
        Student vera = Class[2];
        vera.entered = {1, 3, 1};
        vera.percent = 66;
        Figures f;
        f.questions = 3;
        f.attempts = 4;
        f.reliability = 15.0 / 19;
        f.standardError = 50.0 / 3;
        f.facility = {0.75, 0.75, 0.25};
        f.discrimination = {1.0, 1.0, 1.0};
        f.itemRest = {std::sqrt(2.0 / 3), std::sqrt(2.0 / 3), 1.0 / 3};
        f.flags = {u"2: файловете записват различни верни отговори: 2 (2 реда), 3 (2 реда)"_s,
                   u"2: в банката на dlt-results верният отговор е 2, а файловете записват 2 и 3"_s};
        QTest::newRow("files under two keys")
            << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, Run(Class[0]) + Run(Class[1]), {}},
                              {u"pc02/KT_VELO701.CSV"_s, Run(vera, earlier) + Run(Class[3], earlier), {}}}
            << 0 << f;
    }
    {
        // Георги's run was written to a file started afresh at every run: no registration.
        // His attempt counts as every other finished one; the figures are the class's.
        QStringList lines;
        for (int i = 0; i < 3; ++i)
            lines += Run(Class[i]);
        QTest::newRow("a report-only attempt")
            << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, lines, {}},
                              {u"pc02/KT_VELO700.CSV"_s, Run(Class[3], Keys, false), {}}}
            << 0 << BaseFigures();
    }
    {
        // The runs drew orders of four answers (a build of the test with a fourth answer):
        // each question lists four, and the fourth, chosen by nobody, is flagged.
        Figures f = BaseFigures();
        f.choices = 4;
        f.flags = {u"1: никой не е избрал грешния отговор 4"_s, u"2: никой не е избрал грешния отговор 4"_s,
                   u"3: никой не е избрал грешния отговор 4"_s};
        QTest::newRow("the test's number of answers")
            << QList<LabFile>{{u"pc01/KT_VELO701.CSV"_s, WholeClass(u"2143"_s), {}}} << 0 << f;
    }
}

void TestResultsFigures::figuresFromTheFiles()
{
    QFETCH(QList<LabFile>, files);
    QFETCH(int, unreadable);
    QFETCH(Figures, figures);

    const ImportSummary imported = import(files);
    QVERIFY2(imported.ok(), qPrintable(imported.error));
    QCOMPARE(imported.added(), 4);
    QCOMPARE(imported.unreadableLines(), unreadable);
    const Report report = buildReport(*m_store, {Code, {}, {}, {}});
    QCOMPARE(report.summary.count, 4);

    const TestStats &test = report.test;
    QCOMPARE(test.method, u"KR-20"_s);
    QCOMPARE(test.questions, figures.questions);
    QCOMPARE(test.attempts, figures.attempts);
    QVERIFY2(Near(test.reliability, figures.reliability),
             qPrintable(Show(test.reliability) + u" expected "_s + Show(figures.reliability)));
    QVERIFY2(Near(test.standardError, figures.standardError),
             qPrintable(Show(test.standardError) + u" expected "_s + Show(figures.standardError)));

    // Every question of the bank is listed; those nobody was shown say so.
    QCOMPARE(report.items.size(), 20);
    for (const ItemStats &item : report.items) {
        QCOMPARE(item.choices.size(), figures.choices);
        if (item.bankNumber <= 3)
            continue;
        QCOMPARE(item.seen, 0);
        QCOMPARE(item.flags, QStringList{u"не е показван"_s});
    }
    for (int q = 0; q < 3; ++q) {
        const ItemStats &item = report.items[q];
        QCOMPARE(item.bankNumber, q + 1);
        QVERIFY2(Near(item.facility, figures.facility[q]),
                 qPrintable(u"facility of %1: %2"_s.arg(q + 1).arg(Show(item.facility))));
        QVERIFY2(Near(item.itemRestCorrelation, figures.itemRest[q]),
                 qPrintable(u"item-rest of %1: %2"_s.arg(q + 1).arg(Show(item.itemRestCorrelation))));
        QVERIFY2(Near(item.discrimination, figures.discrimination[q]),
                 qPrintable(u"discrimination of %1: %2"_s.arg(q + 1).arg(Show(item.discrimination))));
        // The attempts behind each figure: the groups' members who saw it, every finished one.
        QCOMPARE(item.groupSeen, item.discrimination ? 2 : 0);
        QCOMPARE(item.correlationAttempts, item.itemRestCorrelation ? 4 : 0);
    }
    for (const QString &flag : std::as_const(figures.flags)) {
        const int q = flag.section(u": "_s, 0, 0).toInt();
        const QString reason = flag.section(u": "_s, 1);
        QVERIFY2(report.items[q - 1].flags.contains(reason),
                 qPrintable(u"question %1 lacks „%2“: %3"_s.arg(q).arg(reason, report.items[q - 1].flags.join(u"; "_s))));
    }
    // Marked against the files' own key: the answers table's right answers are theirs.
    const bool twoKeys = figures.flags.join(u'\n').contains(u"различни верни"_s);
    QCOMPARE(report.items[1].choices[1].correct, true);
    QCOMPARE(report.items[1].choices[2].correct, twoKeys);

}

void TestResultsFigures::reportOnlyAttemptHasOnlyItsFilesDate()
{
    const QDateTime copied(QDate(2026, 5, 20), QTime(14, 30));
    QStringList lines;
    for (int i = 0; i < 3; ++i)
        lines += Run(Class[i]);
    QCOMPARE(import({{u"pc01/KT_VELO701.CSV"_s, lines, {}},
                     {u"pc02/KT_VELO700.CSV"_s, Run(Class[3], Keys, false), copied}})
                 .added(),
             4);
    const Report report = buildReport(*m_store, {Code, {}, {}, {}});
    QCOMPARE(report.attempts.size(), 4);
    for (const AttemptRow &row : report.attempts) {
        const bool georgi = row.name == u"Георги"_s;
        QCOMPARE(row.dateFromFile, georgi);
        QCOMPARE(row.started, georgi ? copied : QDateTime(QDate(2026, 3, 9), QTime::fromString(
                                                                                Class[row.numberInClass.toInt() - 1].time)));
    }
}

void TestResultsFigures::attemptQuestionByQuestion()
{
    // Ана's line of question 3 is damaged; Георги was stopped after question 1.
    QStringList lines = Run(Class[0]);
    lines[4] = u"KT_VELO7,7а, 1,Ана, 3, 3, 1_"_s;
    Student cut = Class[3];
    cut.entered = {2};
    lines += Run(cut);
    QCOMPARE(import({{u"pc01/KT_VELO701.CSV"_s, lines, {}}}).added(), 2);
    const Report report = buildReport(*m_store, {Code, {}, {}, {}});
    QCOMPARE(report.attempts.size(), 2);

    const std::optional<AttemptDetail> ana = buildAttemptDetail(*m_store, report.attempts[0].id);
    QVERIFY(ana);
    QCOMPARE(ana->row.name, u"Ана"_s);
    QCOMPARE(ana->choiceOrder, u"123"_s);
    QCOMPARE(ana->answers.size(), 2);
    QCOMPARE(ana->answers[1].bankNumber, 2);
    QCOMPARE(ana->answers[1].entered, 2);
    QCOMPARE(ana->answers[1].validity, 1);
    QCOMPARE(ana->answers[1].seconds, 20);
    QCOMPARE(ana->notShown.size(), 18); // 3 (its line lost) and 4 to 20
    QCOMPARE(ana->notShown.first(), 3);
    QVERIFY(!ana->texts.value(1).isEmpty()); // the bank's text: the test is the bank's

    const std::optional<AttemptDetail> georgi = buildAttemptDetail(*m_store, report.attempts[1].id);
    QVERIFY(georgi);
    QCOMPARE(georgi->answers.size(), 1);
    QCOMPARE(georgi->answers[0].validity, -1);
    QCOMPARE(georgi->notShown.size(), 19);

    QString error;
    QVERIFY(!buildAttemptDetail(*m_store, 999, &error));
    QVERIFY(error.isEmpty()); // none such, no database error
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestResultsFigures onSqlite(false);
    TestResultsFigures onPostgres(true);
    int failures = QTest::qExec(&onSqlite, argc, argv);
    failures += QTest::qExec(&onPostgres, argc, argv);
    return failures;
}

#include "tst_resultsfigures.moc"
