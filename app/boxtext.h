// The texts of the window's read-only multi-line boxes.
#pragma once

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace dlt {

// Shows a new text in a read-only box from its first line, with the cursor at its start,
// nothing to undo or redo and the box unmodified, as QPlainTextEdit::setPlainText leaves it.
// setPlainText also reapplies the cursor's character format to the whole new text in a
// second edit, which lays the text out a second time; the boxes carry no character formats
// (their fonts are the widgets'), so that edit changes nothing but the time a click takes.
inline void SetBoxText(QPlainTextEdit *box, const QString &text)
{
    QTextDocument *document = box->document();
    document->setPlainText(text); // clears the undo history as it replaces the text
    document->setModified(false);
    // The new start, scrolled into view.
    box->setTextCursor(QTextCursor(document));
}

} // namespace dlt
