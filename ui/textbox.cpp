#include "ui/textbox.h"

#include "layout/layout.h"

#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt {

TextBox::TextBox(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChanged, this, &TextBox::fitText);
}

std::unique_ptr<TextBox> TextBox::twin() const
{
    auto box = std::make_unique<TextBox>();
    box->setAttribute(Qt::WA_DontShowOnScreen);
    box->setStyle(style());
    box->setPalette(palette());
    box->setFrameStyle(frameStyle());
    box->setVerticalScrollBarPolicy(verticalScrollBarPolicy());
    box->setHorizontalScrollBarPolicy(horizontalScrollBarPolicy());
    box->verticalScrollBar()->setStyle(verticalScrollBar()->style());
    box->setReadOnly(isReadOnly());
    box->setLineWrapMode(lineWrapMode());
    box->setWordWrapMode(wordWrapMode());
    box->document()->setDocumentMargin(document()->documentMargin());
    box->document()->setDefaultTextOption(document()->defaultTextOption());
    box->setFont(font());
    box->m_smallestShare = m_smallestShare;
    box->m_fits = m_fits; // what either fits, the other knows
    box->resize(size());
    // Laid out without being shown: the viewport takes its place, the text its width (a
    // hidden widget is told of a new size only when it is shown).
    QResizeEvent resized(box->size(), QSize());
    QCoreApplication::sendEvent(box.get(), &resized);
    QResizeEvent viewportResized(box->viewport()->size(), QSize());
    QCoreApplication::sendEvent(box->viewport(), &viewportResized);
    return box;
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

bool TextBox::showsWhole() const
{
    // As the box decides whether it offers scrolling: its document laid out at the viewport's
    // width less both margins, the blocks' heights with the bottom margin within the viewport
    // less the top margin and a pixel; and no line wider than the box, which does not scroll
    // sideways. The layout is the one the box paints, so a text that fits costs no second one.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const double margin = document()->documentMargin();
    const double width = viewport()->width() - 2 * margin;
    const double height = viewport()->height() - margin - 1;
    double used = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        used += layout->blockBoundingRect(block).height();
        if (used > height)
            return false;
        const QTextLayout *lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            if (lines->lineAt(i).naturalTextWidth() > width)
                return false;
        }
    }
    return true;
}

void TextBox::showInFont(const QFont &font)
{
    if (font == document()->defaultFont())
        return;
    document()->setDefaultFont(font);
    // The plain-text layout measures its size in lines and tells of a new size only when
    // their number changes; the box takes its scroll range from the lines' pixels.
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    emit layout->documentSizeChanged(layout->documentSize());
}

void TextBox::fitText()
{
    if (m_fitting)
        return;
    m_fitting = true;
    QFont shown = font();
    // A text fitted before in this font and size (by this box or its twin) takes its font
    // at once: each size tried is a layout of the whole text.
    const QString key = m_smallestShare > 0 ? u"%1|%2x%3|%4|"_s.arg(shown.toString())
                                                   .arg(viewport()->width())
                                                   .arg(viewport()->height())
                                                   .arg(m_smallestShare)
                                               + toPlainText()
                                         : QString();
    if (const auto fitted = m_fits->constFind(key); !key.isEmpty() && fitted != m_fits->cend()) {
        showInFont(*fitted);
        m_fitting = false;
        return;
    }
    showInFont(shown);
    const double points = shown.pointSizeF();
    if (m_smallestShare > 0 && points > 0 && !showsWhole()) {
        // Whole pixels, from the largest that is smaller than the box's font.
        const int smallest = FontPixels(points * m_smallestShare);
        int pixels = FontPixels(points);
        if (PixelPoints(pixels) >= points)
            --pixels;
        for (pixels = std::max(pixels, smallest); pixels >= smallest; --pixels) {
            shown.setPointSizeF(PixelPoints(pixels));
            showInFont(shown);
            if (showsWhole())
                break;
        }
    }
    if (!key.isEmpty()) {
        if (m_fits->size() >= KeptFits)
            m_fits->clear();
        m_fits->insert(key, shown);
    }
    m_fitting = false;
}

void SetCopyLocked(QPlainTextEdit *box, bool locked)
{
    if (auto *textBox = qobject_cast<TextBox *>(box))
        textBox->setCopyLocked(locked);
}

} // namespace dlt
