// Draws the test's texts once, off screen, before the student needs them.
//
// Saves: the first click of each kind waits for no glyph or panel: "Въведи" from 6.9 to 5.8
// million instructions with the focus change, forward's p99 under Xvfb from 3.5 to 1.7 ms (the
// questions fitted ahead in a twin box). Proven harmless: tests/app/tst_display (the warm-up
// leaves the window as it was; the panels it draws look as the style draws them). Off:
// DLT_PAINT_CACHES=off (paintcaches.h): no warm-up is made.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <map>
#include <memory>

class QPushButton;
class QWidget;

namespace dlt {

class TestBank;
class TextBox;

// The first time a text is shown in a font, the toolkit shapes it and rasterises each of its
// glyphs (at each fraction of a pixel it falls on) and keeps them; the click that shows the
// first question, or a control's first bold choice or explanation, would wait for that. Once
// the student starts to register (types the name or picks a number or class), or a second
// after the window was first shown, this lays out and draws every text of the test in the
// font and width of the box that shows it, into a small image, a few texts at a time between
// the student's keys: the glyphs are then in the toolkit's caches, shared by every painter
// on the screen. Before the texts, each button's, line edit's and combo box's panel is drawn
// off screen in the states the control does not show yet (enabled or not, with the focus or without):
// the styles keep a drawn panel for each state and size, and the click that enables the
// buttons and disables the registration would draw them all anew. Nothing of the window changes.
class GlyphWarmUp : public QObject
{
    Q_OBJECT

public:
    // window: the main window, with its controls named as the design names them.
    GlyphWarmUp(QWidget *window, const TestBank &bank);
    ~GlyphWarmUp() override;

    // Starts the work (once); it then goes on by itself whenever the program is idle.
    void start();
    // Lays out ahead, while the student reads, the question box's texts as the run will show
    // them (with their positions), so that a box that fits a long text in a smaller font
    // finds that font at once when the question comes.
    void prepareQuestions(const QStringList &shownTexts);
    // A caption the run gives a button later, drawn ahead as the button's own is (before
    // start()).
    void addLaterCaption(QPushButton *button, const QString &caption);
    bool finished() const { return m_started && m_panels.isEmpty() && m_next >= m_items.size(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        QPointer<QWidget> control;
        QString text;
        bool bold = false; // the control's font made bold, as a marked choice is shown
    };

    void collect();
    void step();
    void draw(const Item &item);
    void drawPanels(QWidget *control);

    QWidget *m_window;
    const TestBank &m_bank;
    QList<Item> m_items;
    QList<QPointer<QWidget>> m_panels; // the push and radio buttons, line edits and combo boxes
    QHash<QPushButton *, QString> m_captions; // by button: the caption the run gives it
    qsizetype m_next = 0;
    bool m_started = false;
    QTimer m_idle;
    QImage m_scratch;
    std::map<QWidget *, std::unique_ptr<TextBox>> m_twins; // of the boxes that fit their texts
};

} // namespace dlt
