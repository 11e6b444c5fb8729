// The printable report: headings, paragraphs, tables and charts laid out on A4 pages and
// painted into a PDF. The pages are laid out first, as a list of what each one shows, so
// that every page's foot can say how many pages there are; then each page is painted once.
// Tables are laid out row by row here rather than by a text document: a school year's
// attempts are ten thousand rows, and a document lays out and draws such a table in a time
// that grows with the square of its pages.
#include "tools/results/core/exports.h"
#include "tools/results/export/reportcharts.h"
#include "tools/results/export/reporttables.h"
#include "config/fileerrors.h"

#include <QDateTime>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// The layout's unit is the point: the painter is scaled from the writer's dots to points, and
// a font's pixel size is then its size in points.
constexpr qreal PointsPerInch = 72;
constexpr qreal FootHeight = 13.5;          // under the text, for the page foot
constexpr qreal CellPadding = 2.5;
constexpr qreal GridWidth = 0.5;
const QSizeF ChartSize(480, 240);           // a chart on the page, in points
const QColor GridColour(0x88, 0x88, 0x88);
const QColor HeadingCell(0xe4, 0xe9, 0xf0);

enum FontRole { Body, CellHeading, Title, Section, Subsection, Foot, FontRoles };

QFont MakeFont(int points, bool bold)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(points);
    font.setBold(bold);
    return font;
}

// A font with its measures; the widths and wrapped heights of texts already measured are
// kept, since a long table repeats the same grades, classes and numbers row after row.
class MeasuredFont
{
public:
    explicit MeasuredFont(const QFont &font) : m_font(font), m_metrics(font) {}

    const QFont &font() const { return m_font; }
    double lineHeight() const { return m_metrics.height(); }
    double ascent() const { return m_metrics.ascent(); }

    double width(const QString &text)
    {
        auto found = m_widths.constFind(text);
        if (found != m_widths.constEnd())
            return *found;
        return *m_widths.insert(text, m_metrics.horizontalAdvance(text));
    }

    // The height text takes wrapped at width.
    double height(const QString &text, double width)
    {
        if (this->width(text) <= width)
            return lineHeight();
        const QString key = QString::number(qRound(width * 10)) + u'|' + text;
        auto found = m_heights.constFind(key);
        if (found != m_heights.constEnd())
            return *found;
        const QRectF box = m_metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, text);
        return *m_heights.insert(key, std::max(lineHeight(), box.height()));
    }

private:
    QFont m_font;
    QFontMetricsF m_metrics;
    QHash<QString, double> m_widths, m_heights;
};

// One thing a page shows.
struct Mark
{
    enum Kind { Line, WrappedText, Fill, Rule, Chart } kind = Line;
    QRectF rect;          // a text's box, a fill's area, a rule from its top left to bottom right
    QString text;
    FontRole font = Body;
    Qt::Alignment align = Qt::AlignLeft;
    ChartKind chart = ChartKind::GradeDistribution;
};

// How much of a table's width a column takes, by what it holds, and never less than the
// longest word of its heading needs.
double WidthWeight(const TableColumn &column)
{
    double weight = 1.5;
    if (column.wide)
        weight = 3;
    else if (column.kind == CellKind::Integer)
        weight = 0.8;
    else if (column.kind == CellKind::DateTime)
        weight = 3.0;
    else if (column.kind == CellKind::Text)
        weight = 2.2;
    qsizetype longestWord = 0;
    for (const QString &word : column.title.split(u' '))
        longestWord = std::max(longestWord, word.size());
    return std::max(weight, longestWord / 4.8);
}

// The pages as they are laid out: what each shows, top down.
class Pages
{
public:
    explicit Pages(const QSizeF &page)
        : m_page(page)
    {
        const std::pair<int, bool> fonts[FontRoles] = {{8, false}, {7, true}, {16, true}, {12, true}, {10, true}, {7, false}};
        for (const auto &[points, bold] : fonts)
            m_fonts.emplace_back(MakeFont(points, bold));
        m_pages.append(QList<Mark>());
    }

    MeasuredFont &font(FontRole role) { return m_fonts[role]; }
    const QList<QList<Mark>> &pages() const { return m_pages; }
    double width() const { return m_page.width(); }

    void heading(const QString &text, FontRole role)
    {
        MeasuredFont &f = font(role);
        const double before = m_y > 0 ? f.lineHeight() * 0.8 : 0;
        const double height = f.height(text, width());
        // A heading stays with at least a few lines of what it heads.
        fit(before + height + 4 * font(Body).lineHeight());
        m_y += m_y > 0 ? before : 0;
        add({Mark::WrappedText, QRectF(0, m_y, width(), height), text, role});
        m_y += height + f.lineHeight() * 0.3;
    }

    // Lines of text, each wrapped at the page's width.
    void paragraph(const QStringList &lines, FontRole role = Body)
    {
        MeasuredFont &f = font(role);
        for (const QString &line : lines) {
            const double height = f.height(line, width());
            fit(height);
            add({Mark::WrappedText, QRectF(0, m_y, width(), height), line, role});
            m_y += height;
        }
        m_y += f.lineHeight() * 0.5;
    }

    void chart(ChartKind kind)
    {
        fit(ChartSize.height());
        add({Mark::Chart, QRectF(QPointF((width() - ChartSize.width()) / 2, m_y), ChartSize), {}, Body, {}, kind});
        m_y += ChartSize.height() + font(Body).lineHeight() * 0.5;
    }

    // The table's printed columns, its heading row repeated on every page it spans; a row is
    // never split between pages.
    void table(const ReportTable &table, const QString &emptyText)
    {
        if (table.rows.isEmpty()) {
            paragraph({emptyText});
            return;
        }
        QList<int> printed;
        double total = 0;
        for (int c = 0; c < table.columns.size(); ++c) {
            if (table.columns[c].printed) {
                printed << c;
                total += WidthWeight(table.columns[c]);
            }
        }
        QList<double> edges{0};
        for (int c : std::as_const(printed))
            edges << edges.last() + width() * WidthWeight(table.columns[c]) / total;

        QStringList titles;
        for (int c : std::as_const(printed))
            titles << table.columns[c].title;
        const double headingHeight = rowHeight(titles, edges, CellHeading);

        double partTop = -1; // where the table's part on this page begins
        auto closePart = [&] {
            rule(QPointF(0, m_y), QPointF(width(), m_y));
            for (double x : std::as_const(edges))
                rule(QPointF(x, partTop), QPointF(x, m_y));
        };
        auto openPart = [&] {
            partTop = m_y;
            add({Mark::Fill, QRectF(0, m_y, width(), headingHeight), {}, Body});
            addRow(titles, edges, headingHeight, CellHeading, QList<bool>(titles.size(), false));
        };

        QList<bool> right;
        for (int c : std::as_const(printed)) {
            const CellKind kind = table.columns[c].kind;
            right << (kind != CellKind::Text && kind != CellKind::DateTime);
        }
        QStringList cells;
        for (const QVariantList &row : table.rows) {
            cells.clear();
            for (int c : std::as_const(printed))
                cells << FormatCell(c < row.size() ? row[c] : QVariant(), table.columns[c]);
            const double height = rowHeight(cells, edges, Body);
            if (partTop < 0 || m_y + height > m_page.height()) {
                if (partTop >= 0) {
                    closePart();
                    newPage();
                } else {
                    fit(headingHeight + height);
                }
                openPart();
            }
            addRow(cells, edges, height, Body, right);
        }
        closePart();
        m_y += font(Body).lineHeight() * 0.5;
    }

private:
    void add(Mark mark) { m_pages.last().append(std::move(mark)); }
    void rule(const QPointF &from, const QPointF &to) { add({Mark::Rule, QRectF(from, to), {}, Body}); }

    void newPage()
    {
        m_pages.append(QList<Mark>());
        m_y = 0;
    }

    // Starts a new page unless height still fits on this one (or this one is empty).
    void fit(double height)
    {
        if (m_y > 0 && m_y + height > m_page.height())
            newPage();
    }

    double rowHeight(const QStringList &cells, const QList<double> &edges, FontRole role)
    {
        MeasuredFont &f = font(role);
        double height = f.lineHeight();
        for (qsizetype k = 0; k < cells.size(); ++k)
            height = std::max(height, f.height(cells[k], edges[k + 1] - edges[k] - 2 * CellPadding));
        return height + 2 * CellPadding;
    }

    void addRow(const QStringList &cells, const QList<double> &edges, double height, FontRole role,
                const QList<bool> &right)
    {
        MeasuredFont &f = font(role);
        rule(QPointF(0, m_y), QPointF(width(), m_y));
        for (qsizetype k = 0; k < cells.size(); ++k) {
            const QRectF box(edges[k] + CellPadding, m_y + CellPadding, edges[k + 1] - edges[k] - 2 * CellPadding,
                             height - 2 * CellPadding);
            const bool oneLine = f.width(cells[k]) <= box.width();
            add({oneLine ? Mark::Line : Mark::WrappedText, box, cells[k], role,
                 right[k] ? Qt::AlignRight : Qt::AlignLeft});
        }
        m_y += height;
    }

    QSizeF m_page;
    std::vector<MeasuredFont> m_fonts;
    QList<QList<Mark>> m_pages;
    double m_y = 0;
};

const ReportTable &Table(const QList<ReportTable> &tables, const QString &key)
{
    for (const ReportTable &t : tables)
        if (t.key == key)
            return t;
    return tables.first();
}

QStringList ReviewLines(const Report &report)
{
    QStringList lines;
    for (const ItemStats &item : report.items) {
        if (item.flags.isEmpty())
            continue;
        QString line = u"• № %1"_s.arg(item.bankNumber);
        if (!item.text.isEmpty())
            line += u" „%1“"_s.arg(item.text);
        line += u": %1."_s.arg(item.flags.join(u"; "_s));
        lines << line;
    }
    if (lines.isEmpty())
        lines << u"Няма въпроси за преглед."_s;
    return lines;
}

QStringList TestLines(const Report &report)
{
    const TableColumn number{QString(), CellKind::Share, 2};
    const auto value = [&](const std::optional<double> &v) { return FormatCell(v ? QVariant(*v) : QVariant(), number); };
    QString method = MethodName(report.test.method);
    if (method.isEmpty())
        method = u"—"_s;
    return {u"Метод: %1"_s.arg(method), u"Надеждност: %1"_s.arg(value(report.test.reliability)),
            u"Стандартна грешка на измерването: %1 процентни пункта"_s.arg(value(report.test.standardError)),
            u"Изчислени върху въпроси: %1, завършени опити: %2"_s.arg(report.test.questions).arg(report.test.attempts)};
}

void LayOut(Pages &pages, const Report &report, const QString &title)
{
    const QList<ReportTable> tables = ReportTables(report);
    pages.heading(title, Title);
    pages.paragraph({FilterDescription(report.filter),
                     u"Изготвен на %1"_s.arg(QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s))});

    pages.heading(u"Класът"_s, Section);
    pages.table(Table(tables, u"Класът"_s), QString());
    pages.heading(u"Разпределение на оценките"_s, Subsection);
    pages.table(Table(tables, u"Оценки"_s), u"Няма завършени опити."_s);
    if (!report.summary.distribution.isEmpty())
        pages.chart(ChartKind::GradeDistribution);

    // The attempts class by class, each class under its own heading when there are several,
    // as a teacher reads them.
    pages.heading(u"Опити"_s, Section);
    const ReportTable &attempts = Table(tables, u"Опити"_s);
    QList<ReportTable> byClass;
    for (const QVariantList &row : attempts.rows) {
        if (byClass.isEmpty() || byClass.last().title != row.value(0).toString()) {
            byClass.append(ReportTable{attempts.key, row.value(0).toString(), attempts.columns, {}});
        }
        byClass.last().rows.append(row);
    }
    if (byClass.size() <= 1) {
        pages.table(attempts, u"Няма опити в този избор."_s);
    } else {
        for (const ReportTable &part : std::as_const(byClass)) {
            pages.heading(u"Клас %1"_s.arg(part.title), Subsection);
            pages.table(part, QString());
        }
    }

    pages.heading(u"Анализ на въпросите"_s, Section);
    pages.table(Table(tables, u"Въпроси"_s), u"Няма въпроси в този избор."_s);
    pages.heading(u"Въпроси за преглед"_s, Subsection);
    pages.paragraph(ReviewLines(report));
    if (!report.items.isEmpty()) {
        pages.chart(ChartKind::FacilityDiscrimination);
        pages.heading(u"Избрани отговори"_s, Subsection);
        pages.table(Table(tables, u"Отговори"_s), QString());
        pages.chart(ChartKind::SecondsPerQuestion);
    }

    pages.heading(u"Надеждност на теста"_s, Section);
    pages.paragraph(TestLines(report));
}

void Paint(QPainter &painter, Pages &pages, const QList<Mark> &marks, const Report &report)
{
    for (const Mark &mark : marks) {
        switch (mark.kind) {
        case Mark::Line: {
            MeasuredFont &f = pages.font(mark.font);
            painter.setFont(f.font());
            painter.setPen(Qt::black);
            const double x = mark.align & Qt::AlignRight ? mark.rect.right() - f.width(mark.text) : mark.rect.left();
            painter.drawText(QPointF(x, mark.rect.top() + f.ascent()), mark.text);
            break;
        }
        case Mark::WrappedText:
            painter.setFont(pages.font(mark.font).font());
            painter.setPen(Qt::black);
            painter.drawText(mark.rect, int(mark.align | Qt::AlignTop | Qt::TextWordWrap), mark.text);
            break;
        case Mark::Fill:
            painter.fillRect(mark.rect, HeadingCell);
            break;
        case Mark::Rule:
            painter.setPen(QPen(GridColour, GridWidth));
            painter.drawLine(mark.rect.topLeft(), mark.rect.bottomRight());
            break;
        case Mark::Chart:
            PaintChart(&painter, MakeChart(mark.chart, report), mark.rect);
            break;
        }
    }
}

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

namespace {

// Lays the pages out with layOut and paints them into a new PDF at path, each page with a foot
// of title and page number.
bool WritePages(const QString &path, const QString &title, const std::function<void(Pages &)> &layOut,
                const Report &report, QString *error)
{
    // Fonts need a QGuiApplication; without one they would crash the program.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return Fail(error, u"Отчетът в PDF не може да бъде записан: текстът се рисува само в QGuiApplication."_s);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, u"Файлът %1 не може да бъде създаден: %2."_s.arg(path, dlt::WriteFailure(file)));

    QPdfWriter writer(&file);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageOrientation(QPageLayout::Portrait);
    writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    writer.setResolution(600);
    writer.setTitle(title);
    writer.setCreator(u"dlt-results"_s);

    const qreal scale = writer.resolution() / PointsPerInch;
    const QRectF paper = writer.pageLayout().paintRectPixels(writer.resolution());
    const QSizeF page(paper.width() / scale, paper.height() / scale - FootHeight);
    Pages pages(page);
    layOut(pages);

    QPainter painter;
    if (!painter.begin(&writer))
        return Fail(error, u"Файлът %1 не може да бъде записан."_s.arg(path));
    painter.scale(scale, scale);
    const qsizetype count = pages.pages().size();
    MeasuredFont &foot = pages.font(Foot);
    for (qsizetype p = 0; p < count; ++p) {
        if (p > 0)
            writer.newPage();
        Paint(painter, pages, pages.pages()[p], report);
        painter.setFont(foot.font());
        painter.setPen(Qt::darkGray);
        const QRectF footRect(0, page.height() + 3, page.width(), FootHeight - 3);
        painter.drawText(footRect, Qt::AlignLeft | Qt::AlignBottom, title);
        painter.drawText(footRect, Qt::AlignRight | Qt::AlignBottom, u"стр. %1 от %2"_s.arg(p + 1).arg(count));
    }
    if (!painter.end())
        return Fail(error, u"Файлът %1 не може да бъде записан."_s.arg(path));
    if (!file.commit())
        return Fail(error, u"Файлът %1 не е записан: %2."_s.arg(path, dlt::WriteFailure(file)));
    return true;
}

} // namespace

bool WritePdfReport(const Report &report, const QString &path, QString *error)
{
    const QString title = report.filter.testCode.isEmpty() ? u"Резултати от теста"_s
                                                           : u"Резултати от тест %1"_s.arg(report.filter.testCode);
    return WritePages(path, title, [&](Pages &pages) { LayOut(pages, report, title); }, report, error);
}

bool WriteAttemptPdf(const AttemptDetail &detail, const QString &path, QString *error)
{
    const QString title = u"Опитът на %1 на тест %2"_s.arg(detail.row.name, detail.row.testCode);
    const auto layOut = [&](Pages &pages) {
        pages.heading(title, Title);
        pages.paragraph(AttemptHeading(detail));
        pages.table(AttemptTable(detail), u"Опитът няма редове за въпроси."_s);
    };
    return WritePages(path, title, layOut, Report(), error);
}

} // namespace dlt::results
