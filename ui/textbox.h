// The main window's read-only multi-line boxes: the question, the choices, the explanation.
#pragma once

#include <QFont>
#include <QHash>
#include <QString>
#include <QPlainTextEdit>

#include <memory>

class QMimeData;

namespace dlt {

// A read-only box that can keep its text to itself and can show a text too long for it in a
// smaller font.
//
// While its copy lock is on (the default), nothing of its text leaves the box: a copy (Ctrl+C,
// Ctrl+Insert, the copy() slot), the X11 primary selection that selecting with the mouse or
// the keyboard fills, and a drag all carry no text, and a press inside a selection starts a
// new selection instead of a drag. The text can still be selected, read and scrolled.
//
// With a smallest font share above 0, a text that the box cannot show whole in its font is
// shown in the largest font, in whole pixels, down to that share of the box's font, in which
// it fits; one that does not fit even then is shown at that share and scrolls. The box's font
// (font()) stays the one set; the text is laid out in shownFont().
class TextBox : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit TextBox(QWidget *parent = nullptr);

    void setCopyLocked(bool locked);
    bool copyLocked() const { return m_copyLocked; }

    void setSmallestFontShare(double share);
    double smallestFontShare() const { return m_smallestShare; }
    // The font the text is laid out in: font(), or a smaller one that fits the text.
    QFont shownFont() const;

    // A box of its own, never shown, that lays out and draws a text as this one would in
    // its present size, font and style (the smaller font a long text takes among them).
    std::unique_ptr<TextBox> twin() const;

    // What a copy, the X11 selection or a drag would carry of the selection: nothing while
    // the copy lock is on.
    QMimeData *createMimeDataFromSelection() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Chooses the shown font for the current text, size and font.
    void fitText();
    // Whether the text shows whole, without scrolling, in the font it is laid out in.
    bool showsWhole() const;
    void showInFont(const QFont &font);

    static constexpr qsizetype KeptFits = 512;

    bool m_copyLocked = true;
    // The fonts texts were fitted in, by font, viewport size, share and text.
    std::shared_ptr<QHash<QString, QFont>> m_fits = std::make_shared<QHash<QString, QFont>>();
    double m_smallestShare = 0;
    bool m_fitting = false;
};

// Sets the copy lock of a box that is a TextBox; other boxes are left as they are.
void SetCopyLocked(QPlainTextEdit *box, bool locked);

} // namespace dlt
