// The printable report: a text document of headings, tables and charts, laid out on A4 pages
// and painted into a PDF. The charts are objects of the document, so they keep their place in
// the text and are drawn as vectors; the page foot carries the test and the page number.
#include "tools/results/core/exports.h"
#include "tools/results/export/reportcharts.h"
#include "tools/results/export/reporttables.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QChart>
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
        std::unique_ptr<QChart> chart(MakeChart(kind, m_report));
        RenderChart(chart.get(), painter, rect, ChartSize);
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
        weight = 2.6;
    else if (column.kind == CellKind::Text)
        weight = 2.2;
    qsizetype longestWord = 0;
    for (const QString &word : column.title.split(u' '))
        longestWord = std::max(longestWord, word.size());
    return std::max(weight, longestWord / 5.5);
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

// The HTML importer does not keep the columns' widths; they are set on the tables it made,
// which come in the order of the document.
void SetColumnWidths(QTextDocument &doc, const QList<QList<QTextLength>> &widths)
{
    int next = 0;
    for (QTextFrame *frame : doc.rootFrame()->childFrames()) {
        auto *table = qobject_cast<QTextTable *>(frame);
        if (!table || next >= widths.size())
            continue;
        QTextTableFormat format = table->format();
        if (widths[next].size() == table->columns())
            format.setColumnWidthConstraints(widths[next]);
        table->setFormat(format);
        ++next;
    }
}

// A table's printed columns as HTML, its heading row repeated on every page it spans.
QString TableHtml(const ReportTable &table, const QString &emptyText, QList<QList<QTextLength>> &widths)
{
    if (table.rows.isEmpty())
        return u"<p>%1</p>"_s.arg(Escaped(emptyText));
    widths.append(ColumnWidths(table));
    QString html = u"<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" "
                   "style=\"border-collapse: collapse; border-color: #888888;\"><thead><tr>"_s;
    for (const TableColumn &column : table.columns)
        if (column.printed)
            html += u"<th bgcolor=\"#e4e9f0\" align=\"left\">%1</th>"_s.arg(Escaped(column.title));
    html += u"</tr></thead>"_s;
    for (const QVariantList &row : table.rows) {
        html += u"<tr>"_s;
        for (int c = 0; c < table.columns.size(); ++c) {
            const TableColumn &column = table.columns[c];
            if (!column.printed)
                continue;
            const bool number = column.kind != CellKind::Text && column.kind != CellKind::DateTime;
            html += u"<td%1>%2</td>"_s.arg(number ? u" align=\"right\""_s : QString(),
                                            Escaped(FormatCell(c < row.size() ? row[c] : QVariant(), column)));
        }
        html += u"</tr>"_s;
    }
    return html + u"</table>"_s;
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
    return u"<p>Метод: %1<br>Надеждност: %2<br>Стандартна грешка на измерването: %3 процентни пункта</p>"_s
        .arg(Escaped(method), value(report.test.reliability), value(report.test.standardError));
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

void BuildDocument(QTextDocument &doc, const Report &report)
{
    const QList<ReportTable> tables = ReportTables(report);
    QList<QList<QTextLength>> widths;
    QTextCursor cursor(&doc);
    const QString title = report.filter.testCode.isEmpty()
                              ? u"Резултати от теста"_s
                              : u"Резултати от тест %1"_s.arg(report.filter.testCode);
    cursor.insertHtml(u"<h1>%1</h1><p>%2<br>Изготвен на %3</p>"_s.arg(
        Escaped(title), Escaped(FilterDescription(report.filter)),
        QDateTime::currentDateTime().toString(u"dd.MM.yyyy HH:mm"_s)));

    Html(cursor, Heading(u"Класът"_s) + TableHtml(Table(tables, u"Класът"_s), QString(), widths));
    Html(cursor, u"<h3>Разпределение на оценките</h3>"_s
                     + TableHtml(Table(tables, u"Оценки"_s), u"Няма завършени опити."_s, widths));
    if (!report.summary.distribution.isEmpty())
        InsertChart(cursor, ChartKind::GradeDistribution);

    Html(cursor, Heading(u"Опити"_s) + TableHtml(Table(tables, u"Опити"_s), u"Няма опити в този избор."_s, widths));

    Html(cursor, Heading(u"Анализ на въпросите"_s)
                     + TableHtml(Table(tables, u"Въпроси"_s), u"Няма въпроси в този избор."_s, widths));
    Html(cursor, u"<h3>Въпроси за преглед</h3>"_s + ReviewHtml(report));
    if (!report.items.isEmpty()) {
        InsertChart(cursor, ChartKind::FacilityDiscrimination);
        Html(cursor, u"<h3>Избрани отговори</h3>"_s + TableHtml(Table(tables, u"Отговори"_s), QString(), widths));
        InsertChart(cursor, ChartKind::SecondsPerQuestion);
    }

    Html(cursor, Heading(u"Надеждност на теста"_s) + TestHtml(report));
    SetColumnWidths(doc, widths);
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
    // Qt Charts draws through graphics widgets, which need a QApplication; without one they
    // would crash the program.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return Fail(error, u"Отчетът в PDF не може да бъде записан: графиките се рисуват само в QApplication."_s);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, u"Файлът %1 не може да бъде създаден: %2."_s.arg(path, file.errorString()));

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
    BuildDocument(doc, report);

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
        return Fail(error, u"Файлът %1 не е записан: %2."_s.arg(path, file.errorString()));
    return true;
}

} // namespace dlt::results

#include "pdfexport.moc"
