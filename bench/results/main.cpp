// What a teacher waits for in dlt-results: the import of a school year's results files into
// SQLite on one core, the memory it takes whatever the number of files, each report on that
// year and the whole year's report saved as a PDF, a workbook and CSV. Run by hand: build/bench/results/dlt-results-bench [--attempts N] [--files N]
#include "tools/results/core/csvexport.h"
#include "tools/results/core/exports.h"
#include "tools/results/core/importer.h"
#include "tools/results/core/report.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>

#include <sched.h>
#include <sys/resource.h>

using namespace Qt::StringLiterals;
using namespace dlt::results;

namespace {

constexpr int Questions = 20;     // the shipped test's bank
constexpr int Shown = 19;         // questions reached in a finished run
const QStringList Classes{u"5а"_s, u"5б"_s, u"6а"_s, u"6б"_s, u"7а"_s, u"7б"_s, u"8а"_s, u"8б"_s};

// A school year's files: a folder per machine, each run registration, report line and one
// line per question shown (20 lines a finished run); one run in thirty cut off.
struct Year
{
    int attempts = 0, lines = 0, files = 0;
};

Year WriteYear(const QString &folder, int attempts, int files)
{
    QRandomGenerator random(20260309);
    QStringEncoder encoder("windows-1251");
    Year year;
    year.files = files;
    const int perFile = (attempts + files - 1) / files;
    int made = 0;
    for (int f = 0; f < files && made < attempts; ++f) {
        const QString dir = u"%1/pc%2"_s.arg(folder).arg(f + 1, 3, 10, QChar(u'0'));
        QDir().mkpath(dir);
        QStringList lines;
        const QDate firstDay(2025, 9, 15);
        for (int a = 0; a < perFile && made < attempts; ++a, ++made) {
            const QString className = Classes[random.bounded(int(Classes.size()))];
            const QString number = QString::number(1 + random.bounded(28));
            const QString name = u"Ученик %1 Фамилия%2"_s.arg(made % 700).arg(made % 13);
            const QDateTime at(firstDay.addDays(random.bounded(270)), QTime(8 + random.bounded(8), random.bounded(60),
                                                                              random.bounded(60)));
            lines << u"KT_VELO7,%1, %2,%3, Дата ,%4, Час ,%5, Вид пермутация ,213"_s.arg(
                className, number, name, at.toString(u"MM-dd-yyyy"_s), at.toString(u"HH:mm:ss"_s));
            if (made % 30 == 29)
                continue;
            const int percent = random.bounded(101);
            lines << u"% успеваемост: , %1%,Словесна оценка ,Добър (4.00), Въпрос , Отговор , Валидност ,Тежест , Секунди ,Опити"_s
                         .arg(percent);
            const int skipped = 1 + random.bounded(Questions);
            for (int q = 1, written = 0; q <= Questions && written < Shown; ++q) {
                if (q == skipped || (q == Questions && skipped == Questions))
                    continue;
                ++written;
                const int entered = random.bounded(4);
                const int correct = 1 + (q % 3);
                const int validity = entered == 0 ? 0 : (entered == correct ? 1 : -1);
                lines << u"KT_VELO7,%1, %2,%3, %4, %5, %6_ %7, 1, %8, %9"_s.arg(className, number, name)
                             .arg(q)
                             .arg(entered)
                             .arg(validity)
                             .arg(correct)
                             .arg(5 + random.bounded(90))
                             .arg(random.bounded(3));
            }
        }
        QByteArray bytes;
        for (const QString &line : std::as_const(lines))
            bytes += encoder.encode(line) + "\r\n";
        QFile file(dir + u"/KT_VELO701.CSV"_s);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        year.lines += int(lines.size());
    }
    year.attempts = made;
    return year;
}

long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void OneCore()
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(0, &one);
    sched_setaffinity(0, sizeof one, &one);
}

// The import alone, in this process, for the memory measurement: prints the attempts
// stored, the milliseconds and the peak resident kilobytes.
int ImportOnly(const QString &folder, const QString &db)
{
    OneCore();
    QString error;
    const std::unique_ptr<ResultsStore> store = ResultsStore::open({db, {}}, &error);
    if (!store)
        qFatal("%s", qPrintable(error));
    QElapsedTimer clock;
    clock.start();
    const ImportSummary summary = ImportPaths(*store, {folder});
    const qint64 ms = clock.elapsed();
    if (!summary.ok())
        qFatal("%s", qPrintable(summary.error));
    std::printf("%d %lld %ld\n", summary.added(), static_cast<long long>(ms), PeakKilobytes());
    return 0;
}

struct Measured
{
    int added = 0;
    qint64 ms = 0;
    long peakKb = 0;
};

Measured ImportInChild(const QString &folder, const QString &db)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {u"--import-only"_s, folder, u"--db"_s, db});
    if (!child.waitForFinished(600000) || child.exitCode() != 0)
        qFatal("the import failed: %s", child.readAllStandardError().constData());
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    return {parts.value(0).toInt(), parts.value(1).toLongLong(), parts.value(2).trimmed().toLong()};
}

} // namespace

int main(int argc, char **argv)
{
    // The PDF's fonts need a QGuiApplication, and no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(u"Measures dlt-results' import and reports on a generated school year."_s);
    parser.addHelpOption();
    parser.addOption({u"attempts"_s, u"Attempts in the year (default 10000)."_s, u"n"_s, u"10000"_s});
    parser.addOption({u"files"_s, u"Files the year is spread over (default 250); memory is measured with this and ten times as many."_s,
                      u"n"_s, u"250"_s});
    parser.addOption({u"import-only"_s, u"(internal) Import one folder and print the figures."_s, u"folder"_s});
    parser.addOption({u"db"_s, u"(internal) The store for --import-only."_s, u"file"_s});
    parser.process(app);
    if (parser.isSet(u"import-only"_s))
        return ImportOnly(parser.value(u"import-only"_s), parser.value(u"db"_s));

    const int attempts = parser.value(u"attempts"_s).toInt();
    const int files = parser.value(u"files"_s).toInt();
    QTemporaryDir dir;
    QTextStream out(stdout);

    const Year few = WriteYear(dir.filePath(u"few"_s), attempts, files);
    const Year many = WriteYear(dir.filePath(u"many"_s), attempts, files * 10);
    out << u"School year: %1 attempts, %2 lines, in %3 files (and again in %4 files)\n\n"_s.arg(few.attempts)
               .arg(few.lines)
               .arg(few.files)
               .arg(many.files);

    const QString db = dir.filePath(u"year.sqlite"_s);
    const Measured first = ImportInChild(dir.filePath(u"few"_s), db);
    const Measured second = ImportInChild(dir.filePath(u"many"_s), dir.filePath(u"many.sqlite"_s));
    const Measured again = ImportInChild(dir.filePath(u"few"_s), db);
    out << u"| measurement | value | goal | met |\n|---|---|---|---|\n"_s;
    out << u"| import into SQLite, one core, %1 files | %2 ms (%3 attempts) | < 5000 ms | %4 |\n"_s.arg(few.files)
               .arg(first.ms)
               .arg(first.added)
               .arg(first.ms < 5000 ? u"yes"_s : u"no"_s);
    out << u"| import into SQLite, one core, %1 files | %2 ms | < 5000 ms | %3 |\n"_s.arg(many.files)
               .arg(second.ms)
               .arg(second.ms < 5000 ? u"yes"_s : u"no"_s);
    out << u"| the same year again (nothing new) | %1 ms (%2 added) | - | - |\n"_s.arg(again.ms).arg(again.added);
    const double growth = double(second.peakKb) / double(std::max(1L, first.peakKb));
    out << u"| peak memory, %1 files vs %2 files | %3 MB vs %4 MB | not growing | %5 |\n"_s.arg(few.files)
               .arg(many.files)
               .arg(first.peakKb / 1024.0, 0, 'f', 1)
               .arg(second.peakKb / 1024.0, 0, 'f', 1)
               .arg(growth < 1.25 ? u"yes"_s : u"no"_s);

    OneCore();
    QString error;
    const std::unique_ptr<ResultsStore> store = ResultsStore::open({db, {}}, &error);
    if (!store)
        qFatal("%s", qPrintable(error));
    const struct
    {
        QString name;
        ReportFilter filter;
    } reports[] = {
        {u"report: the whole year"_s, {u"KT_VELO7"_s, {}, {}, {}}},
        {u"report: one class"_s, {u"KT_VELO7"_s, {u"7а"_s}, {}, {}}},
        {u"report: two classes, one month"_s, {u"KT_VELO7"_s, {u"7а"_s, u"7б"_s}, QDate(2025, 11, 1), QDate(2025, 11, 30)}},
        {u"report: one day"_s, {u"KT_VELO7"_s, {}, QDate(2026, 2, 2), QDate(2026, 2, 2)}},
        {u"report: no test chosen"_s, {{}, {}, {}, {}}},
    };
    for (const auto &r : reports) {
        QList<double> times;
        qsizetype count = 0;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            const Report report = buildReport(*store, r.filter);
            times.append(clock.nsecsElapsed() / 1e6);
            count = report.attempts.size();
        }
        const double ms = Median(times);
        out << u"| %1 (%2 attempts), median of 7 | %3 ms | < 200 ms | %4 |\n"_s.arg(r.name)
                   .arg(count)
                   .arg(ms, 0, 'f', 1)
                   .arg(ms < 200 ? u"yes"_s : u"no"_s);
    }
    {
        QList<double> times;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            const auto stored = store->attempts(reports[0].filter, &error);
            times.append(clock.nsecsElapsed() / 1e6);
        }
        out << u"| of the whole year's report: reading the attempts from the store, median of 7 | %1 ms | - | - |\n"_s.arg(
            Median(times), 0, 'f', 1);
        const auto stored = store->attempts(reports[0].filter, &error);
        QList<ScoredAttempt> scored;
        for (const StoredAttempt &a : *stored) {
            if (a.row.percent)
                scored.append({*a.row.percent, a.answers});
        }
        times.clear();
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            const QList<ItemStats> items = AnalyseItems(scored, BankQuestions(u"KT_VELO7"_s));
            times.append(clock.nsecsElapsed() / 1e6);
        }
        out << u"| of the whole year's report: the item analysis, median of 7 | %1 ms | - | - |\n"_s.arg(
            Median(times), 0, 'f', 1);
    }
    {
        const Report report = buildReport(*store, reports[0].filter);
        QList<double> times;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            const QByteArray csv = ReportCsv(report);
            times.append(clock.nsecsElapsed() / 1e6);
            Q_UNUSED(csv);
        }
        out << u"| CSV of the whole year's report, median of 7 | %1 ms | - | - |\n"_s.arg(Median(times), 0, 'f', 1);

        // The saved files, each the median of 3: the PDF as a teacher prints the year.
        const struct
        {
            QString name, file;
            bool (*write)(const Report &, const QString &, QString *);
            double goal;
        } exports[] = {{u"PDF"_s, u"year.pdf"_s, WritePdfReport, 2000}, {u"workbook"_s, u"year.xlsx"_s, WriteXlsxReport, 0}};
        for (const auto &e : exports) {
            times.clear();
            for (int i = 0; i < 3; ++i) {
                QElapsedTimer clock;
                clock.start();
                if (!e.write(report, dir.filePath(e.file), &error))
                    qFatal("%s", qPrintable(error));
                times.append(clock.nsecsElapsed() / 1e6);
            }
            const double ms = Median(times);
            out << u"| %1 of the whole year's report (%2 attempts), median of 3 | %3 ms | %4 | %5 |\n"_s.arg(e.name)
                       .arg(report.attempts.size())
                       .arg(ms, 0, 'f', 1)
                       .arg(e.goal > 0 ? u"< %1 ms"_s.arg(e.goal) : u"-"_s)
                       .arg(e.goal > 0 ? (ms < e.goal ? u"yes"_s : u"no"_s) : u"-"_s);
        }
    }
    return 0;
}
