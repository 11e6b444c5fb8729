// The exports of a report besides CSV: a printable PDF (A4, Bulgarian, tables and charts)
// and an .xlsx workbook with one sheet per table. They live in the library
// dlt_results_export (tools/results/export), which implements these two functions for the
// command line and the window. Each writes the file at path and returns true, or returns
// false with the reason in Bulgarian in error. The PDF needs a QGuiApplication for its fonts.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QString>

namespace dlt::results {

bool WritePdfReport(const Report &report, const QString &path, QString *error);
bool WriteXlsxReport(const Report &report, const QString &path, QString *error);
// One student's attempt on its own pages, question by question, for a parent.
bool WriteAttemptPdf(const AttemptDetail &detail, const QString &path, QString *error);

} // namespace dlt::results
