// The workbook, through libxlsxwriter: a sheet per table, numbers as numbers, times as Excel
// dates, a bold heading row that stays in view and filters, and the workbook's own charts of
// the grade distribution, facility against discrimination and seconds per question.
#include "tools/results/core/exports.h"
#include "tools/results/export/reporttables.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#ifdef Q_OS_WIN
#include <QDir>

#include <windows.h>
#endif

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

struct Formats
{
    lxw_format *heading = nullptr;
    lxw_format *dateTime = nullptr;
    lxw_format *wrapped = nullptr;
    lxw_format *decimals[4] = {};
};

lxw_format *NumberFormat(lxw_workbook *book, const char *pattern)
{
    lxw_format *format = workbook_add_format(book);
    format_set_num_format(format, pattern);
    return format;
}

Formats MakeFormats(lxw_workbook *book)
{
    Formats f;
    f.heading = workbook_add_format(book);
    format_set_bold(f.heading);
    format_set_text_wrap(f.heading);
    format_set_align(f.heading, LXW_ALIGN_VERTICAL_TOP);
    format_set_bottom(f.heading, LXW_BORDER_THIN);
    f.dateTime = NumberFormat(book, "dd.mm.yyyy hh:mm");
    f.wrapped = workbook_add_format(book);
    format_set_text_wrap(f.wrapped);
    format_set_align(f.wrapped, LXW_ALIGN_VERTICAL_TOP);
    f.decimals[0] = NumberFormat(book, "0");
    f.decimals[1] = NumberFormat(book, "0.0");
    f.decimals[2] = NumberFormat(book, "0.00");
    f.decimals[3] = NumberFormat(book, "0.000");
    return f;
}

double ColumnWidth(const TableColumn &column)
{
    if (column.wide)
        return 40;
    return std::clamp(double(column.title.size()) + 2, 8.0, 24.0);
}

lxw_error WriteCell(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t col, const QVariant &value,
                    const TableColumn &column, const Formats &f)
{
    if (!value.isValid() || value.isNull())
        return LXW_NO_ERROR;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return worksheet_write_number(sheet, row, col, value.toDouble(), nullptr);
    case QMetaType::Double:
        return worksheet_write_number(sheet, row, col, value.toDouble(),
                                      f.decimals[std::clamp(column.decimals, 0, 3)]);
    case QMetaType::QDateTime: {
        const QDateTime t = value.toDateTime();
        lxw_datetime when{t.date().year(), t.date().month(), t.date().day(),
                          t.time().hour(), t.time().minute(), double(t.time().second())};
        return worksheet_write_datetime(sheet, row, col, &when, f.dateTime);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return worksheet_write_string(sheet, row, col, text.constData(), column.wide ? f.wrapped : nullptr);
    }
    }
}

lxw_worksheet *WriteSheet(lxw_workbook *book, const ReportTable &table, const Formats &f, lxw_error *error)
{
    const QByteArray name = table.key.toUtf8();
    lxw_worksheet *sheet = workbook_add_worksheet(book, name.constData());
    if (!sheet) {
        *error = LXW_ERROR_MEMORY_MALLOC_FAILED;
        return nullptr;
    }
    for (int c = 0; c < table.columns.size(); ++c) {
        const QByteArray title = table.columns[c].title.toUtf8();
        worksheet_set_column(sheet, c, c, ColumnWidth(table.columns[c]), nullptr);
        if (lxw_error e = worksheet_write_string(sheet, 0, c, title.constData(), f.heading)) {
            *error = e;
            return nullptr;
        }
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList &row = table.rows[r];
        for (int c = 0; c < table.columns.size() && c < row.size(); ++c) {
            if (lxw_error e = WriteCell(sheet, r + 1, c, row[c], table.columns[c], f)) {
                *error = e;
                return nullptr;
            }
        }
    }
    worksheet_freeze_panes(sheet, 1, 0);
    if (!table.rows.isEmpty())
        worksheet_autofilter(sheet, 0, 0, table.rows.size(), table.columns.size() - 1);
    return sheet;
}

int ColumnOf(const ReportTable &table, const QString &title)
{
    for (int c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].title == title)
            return c;
    return -1;
}

void NameAxes(lxw_chart *chart, const char *title, const char *x, const char *y)
{
    chart_title_set_name(chart, title);
    chart_axis_set_name(chart->x_axis, x);
    chart_axis_set_name(chart->y_axis, y);
    chart_legend_set_position(chart, LXW_CHART_LEGEND_NONE);
}

// A chart of column valueColumn against column categoryColumn of the table's rows, placed
// to the right of the table.
void AddChart(lxw_workbook *book, lxw_worksheet *sheet, const ReportTable &table, uint8_t type,
              int categoryColumn, int valueColumn, const char *title, const char *x, const char *y)
{
    if (table.rows.isEmpty() || categoryColumn < 0 || valueColumn < 0)
        return;
    const QByteArray sheetName = table.key.toUtf8();
    lxw_chart *chart = workbook_add_chart(book, type);
    lxw_chart_series *series = chart_add_series(chart, nullptr, nullptr);
    const lxw_row_t last = table.rows.size();
    chart_series_set_categories(series, sheetName.constData(), 1, categoryColumn, last, categoryColumn);
    chart_series_set_values(series, sheetName.constData(), 1, valueColumn, last, valueColumn);
    if (type == LXW_CHART_SCATTER)
        chart_series_set_marker_type(series, LXW_CHART_MARKER_CIRCLE);
    NameAxes(chart, title, x, y);
    lxw_chart_options placement{};
    placement.x_scale = 1.2;
    placement.y_scale = 1.2;
    worksheet_insert_chart_opt(sheet, 1, table.columns.size() + 1, chart, &placement);
}

QString Message(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

} // namespace

bool WriteXlsxReport(const Report &report, const QString &path, QString *error)
{
    const auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return false;
    };
    // libxlsxwriter writes the file itself: it goes to a name beside the target and takes the
    // target's name only when it is whole.
    const QString partPath = u"%1.%2.part"_s.arg(path).arg(QCoreApplication::applicationPid());
#ifdef Q_OS_WIN
    // libxlsxwriter opens its file by a UTF-8 name on Windows (as UTF-16), whatever the code page.
    const QByteArray partName = partPath.toUtf8();
#else
    const QByteArray partName = QFile::encodeName(partPath);
#endif
    lxw_workbook_options options{};
    options.constant_memory = LXW_FALSE;
    lxw_workbook *book = workbook_new_opt(partName.constData(), &options);
    if (!book)
        return fail(u"Работната книга %1 не може да бъде създадена."_s.arg(path));

    QByteArray title = (u"Резултати от тест "_s + report.filter.testCode).toUtf8();
    QByteArray subject = FilterDescription(report.filter).toUtf8();
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.subject = subject.data();
    workbook_set_properties(book, &properties);

    const Formats formats = MakeFormats(book);
    lxw_error failure = LXW_NO_ERROR;
    for (const ReportTable &table : ReportTables(report)) {
        lxw_worksheet *sheet = WriteSheet(book, table, formats, &failure);
        if (!sheet)
            break;
        if (table.key == u"Оценки"_s) {
            AddChart(book, sheet, table, LXW_CHART_COLUMN, 0, 1, "Разпределение на оценките", "Оценка",
                     "Брой");
        } else if (table.key == u"Въпроси"_s) {
            AddChart(book, sheet, table, LXW_CHART_SCATTER, ColumnOf(table, u"Дял верни"_s),
                     ColumnOf(table, u"Дискриминация"_s), "Дял верни и дискриминация", "Дял верни",
                     "Дискриминация");
            AddChart(book, sheet, table, LXW_CHART_COLUMN, ColumnOf(table, u"№"_s),
                     ColumnOf(table, u"Средно време, s"_s), "Средно време по въпроси", "Въпрос",
                     "Секунди");
        }
    }
    const lxw_error closed = workbook_close(book);
    if (failure == LXW_NO_ERROR)
        failure = closed;
    if (failure != LXW_NO_ERROR) {
        QFile::remove(partPath);
        return fail(u"Работната книга %1 не е записана: %2."_s.arg(path, Message(failure)));
    }
#ifdef Q_OS_WIN
    const bool renamed = MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(partPath).utf16()),
                                     reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(path).utf16()),
                                     MOVEFILE_REPLACE_EXISTING) != 0;
#else
    const bool renamed = std::rename(partName.constData(), QFile::encodeName(path).constData()) == 0;
#endif
    if (!renamed) {
        QFile::remove(partPath);
        return fail(u"Работната книга %1 не е записана: файлът не може да бъде заменен."_s.arg(path));
    }
    return true;
}

} // namespace dlt::results
