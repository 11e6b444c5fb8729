// A report as CSV for a spreadsheet: the selection, the attempts, the class, the questions
// and the test, one table after another with a blank line between; commas, fields quoted
// where they need it, CR LF, numbers with a decimal point.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace dlt::results {

// The text in UTF-8, without a byte order mark.
QByteArray ReportCsv(const Report &report);

// Writes the file, with a UTF-8 byte order mark so that spreadsheets read the Cyrillic;
// false with the reason when it cannot.
bool WriteReportCsv(const Report &report, const QString &path, QString *error);

} // namespace dlt::results
