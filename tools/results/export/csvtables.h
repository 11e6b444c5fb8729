// The report's tables as CSV, one file per table, for the window's export: a spreadsheet
// opens each as one table. UTF-8 with a byte order mark, comma-separated, CR LF, fields
// quoted where needed, numbers with a decimal point, times as "yyyy-MM-dd HH:mm:ss".
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QString>
#include <QStringList>

class QIODevice;

namespace dlt::results {

// One file per table beside path: "report.csv" gives "report-Опити.csv", "report-Класът.csv",
// ... (the tables of ReportTables). Each file appears only whole; the paths written are
// appended to *written (when not null); false with the reason in Bulgarian.
bool WriteCsvTables(const Report &report, const QString &path, QStringList *written, QString *error);

// One table, named by its key ("Оценки"), as CSV into device.
bool WriteCsvTable(const Report &report, const QString &key, QIODevice *device, QString *error);

} // namespace dlt::results
