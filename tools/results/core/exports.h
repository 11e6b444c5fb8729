// The files a report is exported to: a PDF to print, an .xlsx workbook with one sheet per
// table, and one CSV file per table. Written by tools/results/export (library
// dlt_results_export); the command line's --pdf, --xlsx and --csv and the window call them.
//
// Each writes the whole file or nothing: the file appears under its name only when it is
// complete, an existing file of that name is replaced only then, and on failure the function
// returns false with a Bulgarian message in *error (when error is not null).
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace dlt::results {

// A4 portrait, Bulgarian: the selection, the attempts, the class, the grade distribution,
// the item analysis with the questions flagged for review, the test's reliability and
// standard error, and the charts. Needs a QApplication: the charts are Qt Charts' graphics
// widgets (a command line without a display runs on QT_QPA_PLATFORM=offscreen).
bool writePdf(const Report &report, const QString &path, QString *error);

// One sheet per table ("Опити", "Класът", "Оценки", "Въпроси", "Отговори", "Тестът"), a
// heading row, numbers as numbers and times as dates; the sheets "Оценки" and "Въпроси" carry
// the workbook's own charts.
bool writeXlsx(const Report &report, const QString &path, QString *error);

// One CSV file per table beside path: "report.csv" gives "report-Опити.csv",
// "report-Класът.csv", ... UTF-8 with a byte order mark, comma-separated, CR LF, fields
// quoted where needed, numbers with a decimal point, times as "yyyy-MM-dd HH:mm:ss". The
// paths written are appended to *written (when not null).
bool writeCsv(const Report &report, const QString &path, QStringList *written, QString *error);

// One table as CSV into device, in the format above; key is a table's name as in the
// workbook's sheets. For the command line's --csv to standard output.
bool writeCsvTable(const Report &report, const QString &key, QIODevice *device, QString *error);

} // namespace dlt::results
