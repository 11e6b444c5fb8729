// A report laid out as the tables a teacher reads: the attempts, the class, the grades, the
// questions, their answers and the test. The window, the PDF, the workbook and the CSV files
// all show these same tables, so a column is named and formatted in one place.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace dlt::results {

// How a column's values are kept and shown. Text and Integer are what they say; Number is a
// decimal with the column's decimals; Percent is a percentage (72.5 is 72.5 %); Share is a
// proportion 0..1 or a coefficient such as a correlation; DateTime is a local date and time.
enum class CellKind { Text, Integer, Number, Percent, Share, DateTime };

struct TableColumn
{
    QString title;
    CellKind kind = CellKind::Text;
    int decimals = 0;
    bool printed = true;  // false: in the workbook and the CSV only (too wide for a page)
    bool wide = false;    // a long text (a question, the reasons for review)
};

struct ReportTable
{
    QString key;    // the table's name in files: the workbook's sheet, the CSV file's name
    QString title;  // the heading above it
    QList<TableColumn> columns;
    // One QVariant per column: a QString, an int, a double or a QDateTime as the column's kind
    // says; a null QVariant where the value is missing (an interrupted attempt's percentage, a
    // question nobody saw).
    QList<QVariantList> rows;
};

// The tables in the order the PDF prints them and the workbook holds its sheets:
// "Опити", "Класът", "Оценки", "Въпроси", "Отговори", "Тестът".
QList<ReportTable> ReportTables(const Report &report);

// One attempt question by question: the answer chosen, right or wrong, the seconds and the
// selections; the bank's questions it has no line for as "не е показан".
ReportTable AttemptTable(const AttemptDetail &detail);
// The lines above that table: who, when, the percentage and grade, the time and the counts.
QStringList AttemptHeading(const AttemptDetail &detail);

// A cell as a teacher reads it in Bulgarian: decimal comma, "—" for a missing value,
// "дд.ММ.гггг чч:мм" for a date and time.
QString FormatCell(const QVariant &value, const TableColumn &column);

// The name of the reliability method as the tables write it ("KR-20", "алфа на Кронбах").
QString MethodName(const QString &method);

// A line that says which attempts the report covers, e.g.
// "Тест KT_VELO7 · класове 7а, 7б · от 01.03.2026 до 31.03.2026".
QString FilterDescription(const ReportFilter &filter);

} // namespace dlt::results
