#include "screencheck.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextDocument>
#include <QTextLayout>

namespace dlt {

PlainTextFit MeasurePlainText(const QPlainTextEdit *box, const QString &text)
{
    const double margin = box->document()->documentMargin();
    PlainTextFit fit;
    fit.width = box->viewport()->width() - 2 * margin;
    // The box offers a scroll range once its lines take more than the viewport less both
    // margins and a pixel.
    fit.height = box->viewport()->height() - 2 * margin - 1;
    const QTextOption option = box->document()->defaultTextOption();
    // One layout per paragraph, as the box's document holds one block per line of the text.
    for (const QString &paragraph : text.split(u'\n')) {
        // The document's font is the box's, or the smaller one a question box shows a long
        // question in.
        QTextLayout layout(paragraph, box->document()->defaultFont());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(fit.width);
            if (fit.lines == 0)
                fit.lineHeight = line.height();
            fit.textHeight += line.height();
            fit.widestLine = qMax(fit.widestLine, line.naturalTextWidth());
            ++fit.lines;
        }
        layout.endLayout();
    }
    return fit;
}

bool ShowsWhole(const PlainTextFit &fit)
{
    return fit.widestLine <= fit.width && fit.textHeight <= fit.height;
}

bool ShowsLinesWithin(const PlainTextFit &fit, int lines)
{
    return fit.widestLine <= fit.width && lines * fit.lineHeight <= fit.height;
}

QRect LineEditTextRect(const QLineEdit *box)
{
    // As the box paints: the style's contents rectangle, less the text margins, less the
    // fixed two pixels the box keeps on either side of its text.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    r = r.marginsRemoved(box->textMargins());
    return r.adjusted(2, 0, -2, 0);
}

bool LineEditShows(const QLineEdit *box, const QString &text)
{
    const QRect area = LineEditTextRect(box);
    const QFontMetricsF metrics(box->font());
    return metrics.horizontalAdvance(text) <= area.width() && metrics.height() <= area.height();
}

QRect RectIn(const QWidget *widget, const QWidget *top)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

QList<QWidget *> VisibleControls(const QWidget *top, const QStringList &names)
{
    QList<QWidget *> found;
    for (const QString &name : names) {
        auto *w = top->findChild<QWidget *>(name);
        if (w && w->isVisibleTo(top))
            found << w;
    }
    return found;
}

QList<QPair<QString, QString>> Overlaps(const QWidget *top, const QStringList &names)
{
    const QList<QWidget *> controls = VisibleControls(top, names);
    QList<QPair<QString, QString>> pairs;
    for (int i = 0; i < controls.size(); ++i) {
        for (int j = i + 1; j < controls.size(); ++j) {
            // A container and what it holds are not neighbours.
            if (controls[i]->isAncestorOf(controls[j]) || controls[j]->isAncestorOf(controls[i]))
                continue;
            if (RectIn(controls[i], top).intersects(RectIn(controls[j], top)))
                pairs.append({controls[i]->objectName(), controls[j]->objectName()});
        }
    }
    return pairs;
}

} // namespace dlt
