#include "ui/textbox.h"

#include "ui/layout.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace dlt {

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &TextBox::fitText);
}

void TextBox::setCopyLocked(bool locked)
{
    m_copyLocked = locked;
}

void TextBox::setSmallestFontShare(double share)
{
    m_smallestShare = std::clamp(share, 0.0, 1.0);
    fitText();
}

QFont TextBox::shownFont() const
{
    return document()->defaultFont();
}

QMimeData *TextBox::createMimeDataFromSelection() const
{
    if (m_copyLocked)
        return new QMimeData;
    return QPlainTextEdit::createMimeDataFromSelection();
}

void TextBox::mousePressEvent(QMouseEvent *event)
{
    // A left press inside the selection would start a drag of it once the mouse moves; with
    // the lock on, the press starts a new selection at the press instead, as one outside it.
    if (m_copyLocked && event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && textCursor().hasSelection()) {
        QTextCursor cursor = textCursor();
        cursor.setPosition(cursorForPosition(event->position().toPoint()).position());
        setTextCursor(cursor);
    }
    QPlainTextEdit::mousePressEvent(event);
}

void TextBox::resizeEvent(QResizeEvent *event)
{
    QPlainTextEdit::resizeEvent(event);
    fitText();
}

void TextBox::showEvent(QShowEvent *event)
{
    QPlainTextEdit::showEvent(event);
    fitText();
}

void TextBox::changeEvent(QEvent *event)
{
    // The box gives its document its new font here; the fit starts from that font.
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange)
        fitText();
}

bool TextBox::showsWhole(const QFont &font) const
{
    // Laid out as the box lays out its document: one block per line of the text, wrapped at
    // the viewport's width less the document's margins, each line with its leading. The box
    // offers no scrolling while its lines leave a pixel of the viewport less both margins.
    const double margin = document()->documentMargin();
    const double width = viewport()->width() - 2 * margin;
    const double height = viewport()->height() - 2 * margin - 1;
    const QTextOption option = document()->defaultTextOption();
    double used = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        QTextLayout layout(block.text(), font, viewport());
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            used += line.height();
            if (used > height || line.naturalTextWidth() > width) {
                layout.endLayout();
                return false;
            }
        }
        layout.endLayout();
    }
    return true;
}

void TextBox::fitText()
{
    if (m_fitting)
        return;
    m_fitting = true;
    QFont shown = font();
    const double points = shown.pointSizeF();
    if (m_smallestShare > 0 && points > 0 && !showsWhole(shown)) {
        // Whole pixels, from the largest that is smaller than the box's font.
        const int smallest = FontPixels(points * m_smallestShare);
        int pixels = FontPixels(points);
        if (PixelPoints(pixels) >= points)
            --pixels;
        for (pixels = std::max(pixels, smallest); pixels >= smallest; --pixels) {
            shown.setPointSizeF(PixelPoints(pixels));
            if (pixels == smallest || showsWhole(shown))
                break;
        }
    }
    if (shown != document()->defaultFont()) {
        document()->setDefaultFont(shown);
        // The plain-text layout measures its size in lines and tells of a new size only when
        // their number changes; the box takes its scroll range from the lines' pixels.
        QAbstractTextDocumentLayout *layout = document()->documentLayout();
        emit layout->documentSizeChanged(layout->documentSize());
    }
    m_fitting = false;
}

void SetCopyLocked(QPlainTextEdit *box, bool locked)
{
    if (auto *textBox = qobject_cast<TextBox *>(box))
        textBox->setCopyLocked(locked);
}

} // namespace dlt
