// The texts of the window's read-only multi-line boxes.
//
// Saves: with the kept glyphs, "Въведи" went from 9.7 to 6.9 million instructions, forward from
// 4.1 to 3.4 and "Обясни" from 5.3 to 4.0 (with the one-bar-for-nothing-to-scroll change); the
// start screen's first texts 2.5 million of the start-up; the band-only repaint took forward's
// p99 from 1.39 to 1.08 ms. Proven equal: tests/app/tst_display (a new text leaves the box as
// setPlainText does, in every font; no trace of the old text on the screen itself) and
// tests/x11/tst_xscreen (the X server's screen after each click). Off: DLT_PAINT_CACHES=off
// (paintcaches.h): SetBoxText is then setPlainText.
#pragma once

#include "ui/paint/paintcaches.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace dlt {

// Shows a new text in a read-only box from its first line, with the cursor at its start,
// nothing to undo or redo and the box unmodified, as QPlainTextEdit::setPlainText leaves it,
// in about a fifth of the time (a question's line in a box 1500 pixels wide). setPlainText
// replaces the text, applies a character format to all of it and moves the box's cursor, and
// each step asks again where the cursor is on screen, which shapes its line anew; the boxes
// carry no character formats (their fonts are the widgets'). Here the new text goes in after
// the old one and the old one is taken out in the same edit, so a cursor resting inside the
// old text (this function leaves it at the start) ends at the start of the new one without
// being moved; a box whose cursor was at the end (an empty box's is) has it put back, and a
// box that selects something takes the text through setPlainText.
//
// Each line's shaped glyphs are kept with its layout: the toolkit otherwise shapes a block's
// text once to break it into lines, forgets the glyphs, and shapes it again at every paint
// and wherever the cursor is asked for. A new layout (a new width or font) shapes anew.
inline void KeepShapedGlyphs(QTextDocument *document)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        if (QTextLayout *layout = block.layout())
            layout->setCacheEnabled(true);
}

// The height the document's text takes from the top of a box that shows it from its first
// line, margins included (every block is laid out by asking for its rectangle).
inline qreal TextHeight(QTextDocument *document)
{
    QAbstractTextDocumentLayout *layout = document->documentLayout();
    qreal height = 2 * document->documentMargin();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        height += layout->blockBoundingRect(block).height();
    return height;
}

inline void SetBoxText(QPlainTextEdit *box, const QString &text)
{
    QTextDocument *document = box->document();
    if (!PaintCaches::Enabled()) {
        box->setPlainText(text);
    } else if (box->textCursor().hasSelection()) {
        document->setPlainText(text); // clears the undo history as it replaces the text
        KeepShapedGlyphs(document);
        box->setTextCursor(QTextCursor(document));
    } else {
        // The document's layout asks for the whole box to be drawn again at every change; a
        // box shown from its first line draws again only the band the old text or the new
        // one covers, and the empty rest, unchanged, stays as it is. A box not shown yet lays
        // nothing out here: its text is laid out when it is first needed, at the size the
        // box is shown in.
        QAbstractTextDocumentLayout *layout = document->documentLayout();
        QWidget *viewport = box->viewport();
        const bool shown = box->isVisible();
        const bool undo = document->isUndoRedoEnabled();
        document->setUndoRedoEnabled(false); // also forgets what could be undone
        QTextCursor edit(document);
        if (document->isEmpty()) {
            // The cursor of an empty box is where the text goes in, and moves past it; put
            // back, it asks where it is on screen, which lays the text out. So the cursor is
            // put at the start of a one-space text, and the text goes in after the space.
            edit.insertText(QStringLiteral(" "));
            box->setTextCursor(QTextCursor(document));
        }
        const int oldEnd = document->characterCount() - 1;
        const bool fromTop = box->verticalScrollBar()->value() == 0;
        const qreal oldHeight = !shown ? 0 : fromTop ? TextHeight(document) : viewport->height();
        edit.beginEditBlock();
        edit.movePosition(QTextCursor::End);
        edit.insertText(text);
        edit.setPosition(0);
        edit.setPosition(oldEnd, QTextCursor::KeepAnchor);
        edit.removeSelectedText();
        KeepShapedGlyphs(document); // before the edit ends, which lays the new lines out
        {
            const QSignalBlocker wholeBox(layout);
            edit.endEditBlock();
        }
        // What the layout would have told the box, but the band for the whole box.
        emit layout->documentSizeChanged(layout->documentSize());
        if (shown) {
            const qreal newHeight = TextHeight(document);
            const int band = int(std::ceil(qMax(oldHeight, newHeight)))
                             + QFontMetrics(document->defaultFont()).lineSpacing();
            viewport->update(QRect(0, 0, viewport->width(), qMin(band, viewport->height())));
        } else {
            viewport->update();
        }
        document->setUndoRedoEnabled(undo);
        if (box->textCursor().position() != 0)
            box->setTextCursor(QTextCursor(document));
    }
    document->setModified(false);
    // From the first line, however far the old text was scrolled.
    box->verticalScrollBar()->setValue(0);
}

} // namespace dlt
