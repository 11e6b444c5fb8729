// The printable report: a text document of headings, tables and charts, laid out on A4 pages
// and painted into a PDF. The charts are objects of the document, so they keep their place in
// the text and are drawn as vectors; the page foot carries the test and the page number.
#include "tools/results/core/exports.h"
#include "tools/results/export/reportcharts.h"
#include "tools/results/export/reporttables.h"
#include "config/fileerrors.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTextTable>

#include <memory>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

// Layout happens in pixels of this many dots per inch; the painter scales them to the PDF.
constexpr qreal LayoutDpi = 96;
constexpr int ChartObjectType = QTextFormat::UserObject + 1;
constexpr int ChartKindProperty = QTextFormat::UserProperty + 1;
const QSizeF ChartSize(640, 320); // design size of a chart, in layout pixels

// Draws the charts where the document holds a chart object.
class ChartObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit ChartObject(const Report &report) : m_report(report) {}

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &) override { return ChartSize; }

    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        const auto kind = ChartKind(format.property(ChartKindProperty).toInt());
        PaintChart(painter, MakeChart(kind, m_report), rect);
    }

private:
    const Report &m_report;
};

QString Escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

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

// The printed columns' shares of the page's width, for the table's format.
QList<QTextLength> ColumnWidths(const ReportTable &table)
{
    double total = 0;
    for (const TableColumn &c : table.columns)
        if (c.printed)
            total += WidthWeight(c);
    QList<QTextLength> widths;
    for (const TableColumn &c : table.columns)
        if (c.printed)
            widths.append(QTextLength(QTextLength::PercentageLength, 100 * WidthWeight(c) / total));
    return widths;
}

// A table's printed columns, its heading row repeated on every page it spans. Built through
// the cursor, cell by cell in order: the HTML importer takes time that grows with the square
// of a long table's rows.
void InsertTable(QTextCursor &cursor, const ReportTable &table, const QString &emptyText, const QFont &font)
{
    cursor.insertBlock(QTextBlockFormat());
    if (table.rows.isEmpty()) {
        cursor.insertText(emptyText);
        return;
    }
    QList<int> printed;
    for (int c = 0; c < table.columns.size(); ++c)
        if (table.columns[c].printed)
            printed << c;

    QTextTableFormat format;
    format.setHeaderRowCount(1);
    format.setBorder(1);
    format.setBorderCollapse(true); // one grid line between cells
    format.setBorderBrush(QColor(0x88, 0x88, 0x88));
    format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
    format.setCellSpacing(0);
    format.setCellPadding(3);
    format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
    format.setColumnWidthConstraints(ColumnWidths(table));
    QTextTable *t = cursor.insertTable(int(table.rows.size()) + 1, int(printed.size()), format);

    QTextCharFormat heading;
    QFont headingFont = font;
    headingFont.setBold(true);
    headingFont.setPointSizeF(7);
    heading.setFont(headingFont);
    QTextCharFormat body;
    body.setFont(font);
    QTextCharFormat headingCell;
    headingCell.setBackground(QColor(0xe4, 0xe9, 0xf0));
    QTextBlockFormat left, right;
    left.setAlignment(Qt::AlignLeft);
    right.setAlignment(Qt::AlignRight);

    // The cursor walks the cells in the table's order: the next cell follows the last one.
    QTextCursor cell = t->cellAt(0, 0).firstCursorPosition();
    for (int r = 0; r <= table.rows.size(); ++r) {
        for (int k = 0; k < printed.size(); ++k) {
            const TableColumn &column = table.columns[printed[k]];
            if (r == 0) {
                t->cellAt(0, k).setFormat(headingCell);
                cell.setBlockFormat(left);
                cell.insertText(column.title, heading);
            } else {
                const QVariantList &row = table.rows[r - 1];
                const bool number = column.kind != CellKind::Text && column.kind != CellKind::DateTime;
                cell.setBlockFormat(number ? right : left);
                cell.insertText(FormatCell(printed[k] < row.size() ? row[printed[k]] : QVariant(), column), body);
            }
            cell.movePosition(QTextCursor::NextBlock);
        }
    }
    cursor = t->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
}

const ReportTable &Table(const QList<ReportTable> &tables, const QString &key)
{
    for (const ReportTable &t : tables)
        if (t.key == key)
            return t;
    return tables.first();
}

QString ReviewHtml(const Report &report)
{
    QString html;
    for (const ItemStats &item : report.items) {
        if (item.flags.isEmpty())
            continue;
        QString line = u"<b>№ %1</b>"_s.arg(item.bankNumber);
        if (!item.text.isEmpty())
            line += u" „%1“"_s.arg(Escaped(item.text));
        line += u": %1."_s.arg(Escaped(item.flags.join(u"; "_s)));
        html += u"<li>%1</li>"_s.arg(line);
    }
    if (html.isEmpty())
        return u"<p>Няма въпроси за преглед.</p>"_s;
    return u"<ul>%1</ul>"_s.arg(html);
}

QString TestHtml(const Report &report)
{
    const TableColumn number{QString(), CellKind::Share, 2};
    const auto value = [&](const std::optional<double> &v) {
        return Escaped(FormatCell(v ? QVariant(*v) : QVariant(), number));
    };
    QString method = MethodName(report.test.method);
    if (method.isEmpty())
        method = u"—"_s;
    return u"<p>Метод: %1<br>Надеждност: %2<br>Стандартна грешка на измерването: %3 процентни пункта<br>"
           "Изчислени върху въпроси: %4, завършени опити: %5</p>"_s
        .arg(Escaped(method), value(report.test.reliability), value(report.test.standardError))
        .arg(report.test.questions)
        .arg(report.test.attempts);
}

void InsertChart(QTextCursor &cursor, ChartKind kind)
{
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    centred.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    cursor.insertBlock(centred);
    QTextCharFormat chart;
    chart.setObjectType(ChartObjectType);
    chart.setProperty(ChartKindProperty, int(kind));
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), chart);
    cursor.insertBlock(QTextBlockFormat());
}

void Html(QTextCursor &cursor, const QString &html)
{
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertHtml(html);
}

QString Heading(const QString &text)
{
    return u"<h2>%1</h2>"_s.arg(Escaped(text));
}

void BuildDocument(QTextDocument &doc, const Report &report, const QFont &font)
{
    const QList<ReportTable> tables = ReportTables(report);
    QTextCursor cursor(&doc);
    const QString title = report.filter.testCode.isEmpty()
                              ? u"Резултати от теста"_s
                              : u"Резултати от тест %1"_s.arg(report.filter.testCode);
    cursor.insertHtml(u"<h1>%1</h1><p>%2<br>Изготвен на %3</p>"_s.arg(
        Escaped(title), Escaped(FilterDescription(report.filter)),
        QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s)));

    Html(cursor, Heading(u"Класът"_s));
    InsertTable(cursor, Table(tables, u"Класът"_s), QString(), font);
    Html(cursor, u"<h3>Разпределение на оценките</h3>"_s);
    InsertTable(cursor, Table(tables, u"Оценки"_s), u"Няма завършени опити."_s, font);
    if (!report.summary.distribution.isEmpty())
        InsertChart(cursor, ChartKind::GradeDistribution);

    // The attempts class by class, each class under its own heading when there are several:
    // as a teacher reads them, and short tables are drawn page by page in linear time.
    Html(cursor, Heading(u"Опити"_s));
    const ReportTable &attempts = Table(tables, u"Опити"_s);
    QList<ReportTable> byClass;
    for (const QVariantList &row : attempts.rows) {
        if (byClass.isEmpty() || byClass.last().title != row.value(0).toString()) {
            byClass.append(attempts);
            byClass.last().title = row.value(0).toString();
            byClass.last().rows.clear();
        }
        byClass.last().rows.append(row);
    }
    if (byClass.size() <= 1) {
        InsertTable(cursor, attempts, u"Няма опити в този избор."_s, font);
    } else {
        for (const ReportTable &part : byClass) {
            Html(cursor, u"<h3>Клас %1</h3>"_s.arg(Escaped(part.title)));
            InsertTable(cursor, part, QString(), font);
        }
    }

    Html(cursor, Heading(u"Анализ на въпросите"_s));
    InsertTable(cursor, Table(tables, u"Въпроси"_s), u"Няма въпроси в този избор."_s, font);
    Html(cursor, u"<h3>Въпроси за преглед</h3>"_s + ReviewHtml(report));
    if (!report.items.isEmpty()) {
        InsertChart(cursor, ChartKind::FacilityDiscrimination);
        Html(cursor, u"<h3>Избрани отговори</h3>"_s);
        InsertTable(cursor, Table(tables, u"Отговори"_s), QString(), font);
        InsertChart(cursor, ChartKind::SecondsPerQuestion);
    }

    Html(cursor, Heading(u"Надеждност на теста"_s) + TestHtml(report));
}

bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool WritePdfReport(const Report &report, const QString &path, QString *error)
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
    writer.setTitle(report.filter.testCode.isEmpty() ? u"Резултати от теста"_s
                                                     : u"Резултати от тест %1"_s.arg(report.filter.testCode));
    writer.setCreator(u"dlt-results"_s);

    // The document is laid out on an image of LayoutDpi, so font sizes in points and the
    // HTML's pixel sizes mean what they mean on a screen.
    QImage metrics(1, 1, QImage::Format_RGB32);
    metrics.setDotsPerMeterX(qRound(LayoutDpi / 0.0254));
    metrics.setDotsPerMeterY(qRound(LayoutDpi / 0.0254));
    QTextDocument doc;
    doc.documentLayout()->setPaintDevice(&metrics);
    QFont font(u"DejaVu Sans"_s);
    font.setPointSizeF(8);
    doc.setDefaultFont(font);
    doc.setDefaultStyleSheet(u"h1 { font-size: 16pt; } h2 { font-size: 12pt; } h3 { font-size: 10pt; } th { font-size: 7pt; }"_s);
    ChartObject charts(report);
    doc.documentLayout()->registerHandler(ChartObjectType, &charts);

    const qreal scale = writer.resolution() / LayoutDpi;
    const QRectF paper = writer.pageLayout().paintRectPixels(writer.resolution());
    const qreal footHeight = 18; // layout pixels under the text for the page foot
    const QSizeF page(paper.width() / scale, paper.height() / scale - footHeight);
    doc.setPageSize(page);
    doc.setDocumentMargin(0);
    // One edit block: the document is laid out once, when it is whole, not at every cell.
    doc.setUndoRedoEnabled(false);
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    BuildDocument(doc, report, font);
    edit.endEditBlock();

    QPainter painter;
    if (!painter.begin(&writer))
        return Fail(error, u"Файлът %1 не може да бъде записан."_s.arg(path));
    painter.scale(scale, scale);
    const int pages = doc.pageCount();
    // Text drawn by the painter directly is sized in layout pixels, as the document's is.
    QFont footFont = font;
    footFont.setPixelSize(qRound(7 * LayoutDpi / 72));
    const QString foot = writer.title();
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            writer.newPage();
        painter.save();
        const QRectF visible(0, p * page.height(), page.width(), page.height());
        painter.translate(0, -visible.top());
        painter.setClipRect(visible);
        // The layout draws every line and table cell that touches the clip, and a cell's
        // border or a block's margin may reach a little over the page's edge: the clip leaves
        // out a band at both edges no line of text fits in, so that each text is drawn (and
        // read back from the PDF) on its own page only.
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = visible.adjusted(0, 4, 0, -4);
        doc.documentLayout()->draw(&painter, context);
        painter.restore();

        painter.setFont(footFont);
        painter.setPen(Qt::darkGray);
        const QRectF footRect(0, page.height() + 4, page.width(), footHeight - 4);
        painter.drawText(footRect, Qt::AlignLeft | Qt::AlignBottom, foot);
        painter.drawText(footRect, Qt::AlignRight | Qt::AlignBottom, u"стр. %1 от %2"_s.arg(p + 1).arg(pages));
    }
    if (!painter.end())
        return Fail(error, u"Файлът %1 не може да бъде записан."_s.arg(path));
    if (!file.commit())
        return Fail(error, u"Файлът %1 не е записан: %2."_s.arg(path, dlt::WriteFailure(file)));
    return true;
}

} // namespace dlt::results

#include "pdfexport.moc"
