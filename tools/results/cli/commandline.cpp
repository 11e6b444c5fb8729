#include "tools/results/cli/commandline.h"

#include "tools/results/core/csvexport.h"
#include "tools/results/core/exports.h"
#include "tools/results/core/importer.h"
#include "tools/results/core/report.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

const QString Usage = uR"(Употреба:
  dlt-results import [--db ФАЙЛ | --pg ВРЪЗКА] ПЪТ...
  dlt-results report [--db ФАЙЛ | --pg ВРЪЗКА] [--test КОД] [--class КЛАС]...
                     [--from ДАТА] [--to ДАТА] [--csv [ФАЙЛ]] [--pdf ФАЙЛ] [--xlsx ФАЙЛ]

import   внася файловете с резултати (.CSV и .TXT) и папките с тях, заедно с подпапките;
         файл или опит, който вече е внесен, не се добавя втори път. Файловете само се четат.
report   пише отчета за избраните опити: опитите, класа, въпросите и надеждността на теста.

  --db ФАЙЛ      базата данни SQLite (по подразбиране %1)
  --pg ВРЪЗКА    база данни PostgreSQL, например "host=сървър dbname=rezultati user=uchitel"
  --test КОД     само опитите на теста с този код, например KT_VELO7
  --class КЛАС   само опитите на този клас; може да се даде няколко пъти
  --from ДАТА    от този ден нататък (2026-03-09 или 09.03.2026)
  --to ДАТА      до този ден включително
  --csv [ФАЙЛ]   отчетът като CSV във файла, или на екрана без ФАЙЛ
  --pdf ФАЙЛ     отчетът за печат в PDF
  --xlsx ФАЙЛ    отчетът като работна книга .xlsx
Без --csv, --pdf и --xlsx отчетът се показва като CSV на екрана.
)"_s;

// Bulgarian counts: "1 нов опит", "3 нови опита".
QString Count(int n, const QString &one, const QString &many)
{
    return u"%1 %2"_s.arg(n).arg(n == 1 ? one : many);
}

QDate ParseDate(const QString &text)
{
    QDate date = QDate::fromString(text, Qt::ISODate);
    if (!date.isValid())
        date = QDate::fromString(text, u"d.M.yyyy"_s);
    return date;
}

struct Options
{
    StoreLocation location;
    ReportFilter filter;
    bool csv = false;
    QString csvFile;  // empty: the screen
    QString pdfFile, xlsxFile;
    QStringList paths;
};

// Reads the options of a command; false with the reason when they are wrong.
bool ParseOptions(const QString &command, QStringList args, Options &options, QString *why)
{
    bool haveDb = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        QString value;
        bool inlineValue = false;
        if (arg.startsWith(u"--"_s) && arg.contains(u'=')) {
            value = arg.mid(arg.indexOf(u'=') + 1);
            arg = arg.left(arg.indexOf(u'='));
            inlineValue = true;
        }
        auto takeValue = [&](QString *target) {
            if (inlineValue) {
                *target = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                *why = u"след %1 липсва стойност"_s.arg(arg);
                return false;
            }
            *target = args[++i];
            return true;
        };
        const bool report = command == u"report";
        if (arg == u"--db") {
            if (!takeValue(&options.location.sqliteFile))
                return false;
            haveDb = true;
        } else if (arg == u"--pg") {
            if (!takeValue(&options.location.postgres))
                return false;
            if (options.location.postgres.trimmed().isEmpty()) {
                *why = u"връзката към PostgreSQL след --pg е празна"_s;
                return false;
            }
        } else if (report && arg == u"--test") {
            if (!takeValue(&options.filter.testCode))
                return false;
            options.filter.testCode = options.filter.testCode.trimmed().toUpper();
        } else if (report && arg == u"--class") {
            QString className;
            if (!takeValue(&className))
                return false;
            options.filter.classes.append(className.trimmed());
        } else if (report && (arg == u"--from" || arg == u"--to")) {
            QString text;
            if (!takeValue(&text))
                return false;
            const QDate date = ParseDate(text);
            if (!date.isValid()) {
                *why = u"„%1“ не е дата (пишете 2026-03-09 или 09.03.2026)"_s.arg(text);
                return false;
            }
            (arg == u"--from" ? options.filter.from : options.filter.to) = date;
        } else if (report && arg == u"--csv") {
            options.csv = true;
            if (inlineValue)
                options.csvFile = value;
            else if (i + 1 < args.size() && !args[i + 1].startsWith(u"--"_s))
                options.csvFile = args[++i];
            if (options.csvFile == u"-")
                options.csvFile.clear();
        } else if (report && arg == u"--pdf") {
            if (!takeValue(&options.pdfFile))
                return false;
        } else if (report && arg == u"--xlsx") {
            if (!takeValue(&options.xlsxFile))
                return false;
        } else if (!report && !arg.startsWith(u"--"_s)) {
            options.paths.append(arg);
        } else {
            *why = arg.startsWith(u"--"_s) ? u"непозната настройка %1"_s.arg(arg)
                                           : u"излишен аргумент „%1“"_s.arg(arg);
            return false;
        }
    }
    if (haveDb && options.location.isPostgres()) {
        *why = u"дайте или --db, или --pg, не двете"_s;
        return false;
    }
    if (!options.location.isPostgres() && options.location.sqliteFile.isEmpty())
        options.location.sqliteFile = DefaultDatabaseFile();
    if (options.filter.from.isValid() && options.filter.to.isValid() && options.filter.from > options.filter.to) {
        *why = u"началната дата е след крайната"_s;
        return false;
    }
    if (command == u"import" && options.paths.isEmpty()) {
        *why = u"не е даден файл или папка за внасяне"_s;
        return false;
    }
    return true;
}

// The database the options name, or nothing, the reason told, when it cannot be opened.
std::unique_ptr<ResultsStore> OpenStore(const Options &options, QTextStream &err)
{
    QString error;
    std::unique_ptr<ResultsStore> store = ResultsStore::open(options.location, &error);
    if (!store)
        err << u"Грешка: %1\n"_s.arg(error);
    return store;
}

int Import(const Options &options, QTextStream &out, QTextStream &err)
{
    if (!options.location.isPostgres()) {
        const QString folder = QFileInfo(options.location.sqliteFile).absolutePath();
        if (!QDir().mkpath(folder)) {
            err << u"Папката %1 за базата данни не може да се създаде.\n"_s.arg(folder);
            return 1;
        }
    }
    const std::unique_ptr<ResultsStore> store = OpenStore(options, err);
    if (!store)
        return 1;
    const ImportSummary summary = ImportPaths(*store, options.paths);
    for (const ReadIssue &issue : summary.issues)
        err << issue.text() << u'\n';
    if (!summary.ok()) {
        err << u"Грешка в базата данни %1: %2\nНищо не е внесено.\n"_s.arg(options.location.describe(), summary.error);
        return 1;
    }
    int interrupted = 0;
    for (const FileImport &file : summary.files) {
        QStringList parts;
        if (file.added > 0)
            parts << Count(file.added, u"нов опит"_s, u"нови опита"_s);
        if (file.completed > 0)
            parts << Count(file.completed, u"допълнен опит"_s, u"допълнени опита"_s);
        if (file.alreadyStored > 0)
            parts << Count(file.alreadyStored, u"вече внесен"_s, u"вече внесени"_s);
        if (file.interrupted > 0)
            parts << u"прекъснати: %1"_s.arg(file.interrupted);
        out << file.path << u": "_s << (parts.isEmpty() ? u"няма опити"_s : parts.join(u", "_s)) << u'\n';
        for (const ReadIssue &issue : file.issues)
            err << issue.text() << u'\n';
        interrupted += file.interrupted;
    }
    QStringList total{Count(int(summary.files.size()), u"файл"_s, u"файла"_s),
                      Count(summary.added(), u"нов опит"_s, u"нови опита"_s),
                      Count(summary.completed(), u"допълнен"_s, u"допълнени"_s),
                      Count(summary.alreadyStored(), u"вече внесен"_s, u"вече внесени"_s)};
    out << u"Внесено в %1: %2.\n"_s.arg(options.location.describe(), total.join(u", "_s));
    if (interrupted > 0)
        out << u"Прекъснатите опити (регистрация без отчет) са запазени и се показват като прекъснати.\n"_s;
    if (summary.unreadableLines() > 0) {
        const int n = summary.unreadableLines();
        out << (n == 1 ? u"1 ред не може да се прочете и е пропуснат; всички други редове са внесени.\n"_s
                       : u"%1 реда не могат да се прочетат и са пропуснати; всички други редове са внесени.\n"_s.arg(n));
    }
    return summary.issues.isEmpty() ? 0 : 1;
}

int WriteReport(const Options &options, QTextStream &out, QTextStream &err)
{
    if (!options.location.isPostgres() && !QFileInfo::exists(options.location.sqliteFile)) {
        err << u"Няма база данни %1. Внесете първо резултатите: dlt-results import --db %1 ПАПКА\n"_s.arg(
            options.location.sqliteFile);
        return 1;
    }
    const std::unique_ptr<ResultsStore> store = OpenStore(options, err);
    if (!store)
        return 1;
    QString error;
    const Report report = buildReport(*store, options.filter, &error);
    if (!error.isEmpty()) {
        err << u"Грешка в базата данни: %1\n"_s.arg(error);
        return 1;
    }
    if (report.attempts.isEmpty())
        err << u"В този избор няма опити.\n"_s;
    if (options.filter.testCode.isEmpty()) {
        QSet<QString> codes;
        for (const AttemptRow &a : report.attempts)
            codes.insert(a.testCode);
        if (codes.size() > 1) {
            QStringList sorted(codes.cbegin(), codes.cend());
            sorted.sort();
            err << u"В избора има няколко теста (%1); въпросите и надеждността се изчисляват за един тест: "
                   "изберете го с --test.\n"_s.arg(sorted.join(u", "_s));
        }
    }

    int status = 0;
    const bool toScreen = (options.csv && options.csvFile.isEmpty())
                          || (!options.csv && options.pdfFile.isEmpty() && options.xlsxFile.isEmpty());
    if (toScreen)
        out << QString::fromUtf8(ReportCsv(report));
    if (options.csv && !options.csvFile.isEmpty()) {
        if (WriteReportCsv(report, options.csvFile, &error)) {
            err << u"Отчетът е записан в %1.\n"_s.arg(options.csvFile);
        } else {
            err << u"Грешка: %1\n"_s.arg(error);
            status = 1;
        }
    }
    const struct
    {
        const QString &file;
        bool (*write)(const Report &, const QString &, QString *);
    } exports[] = {
        {options.pdfFile, &WritePdfReport},
        {options.xlsxFile, &WriteXlsxReport},
    };
    for (const auto &e : exports) {
        if (e.file.isEmpty())
            continue;
        if (e.write(report, e.file, &error)) {
            err << u"Отчетът е записан в %1.\n"_s.arg(e.file);
        } else {
            err << u"Грешка: %1\n"_s.arg(error);
            status = 1;
        }
    }
    return status;
}

} // namespace

QString DefaultDatabaseFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/dlt-results/results.sqlite"_s;
}

int RunCommandLine(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const QString command = arguments.value(0);
    if (command.isEmpty() || command == u"--help" || command == u"-h" || command == u"help") {
        (command.isEmpty() ? err : out) << Usage.arg(DefaultDatabaseFile());
        return command.isEmpty() ? 2 : 0;
    }
    if (command != u"import" && command != u"report") {
        err << u"Непозната команда „%1“.\n\n"_s.arg(command) << Usage.arg(DefaultDatabaseFile());
        return 2;
    }
    Options options;
    QString why;
    if (!ParseOptions(command, arguments.mid(1), options, &why)) {
        err << u"dlt-results %1: %2.\n\n"_s.arg(command, why) << Usage.arg(DefaultDatabaseFile());
        return 2;
    }
    const int status = command == u"import" ? Import(options, out, err) : WriteReport(options, out, err);
    out.flush();
    err.flush();
    return status;
}

} // namespace dlt::results
