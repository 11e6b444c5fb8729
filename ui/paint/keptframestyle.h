// The style of the window's text boxes: the application's own, with their frames drawn fast.
//
// Saves: frames 1.4 million instructions of the start-up; kept buttons took "Въведи" from 5.8
// to 5.3 million, an answer from 0.27 to 0.14, "Оцени" from 0.86 to 0.58; opaque copies
// "Въведи" from 5.45 to 5.19. Kept images are held to 4 MiB. Proven equal:
// tests/app/tst_display (frames and buttons drawn as the style draws them, in every state, at
// three sizes; a mutated kept image fails them). Off: DLT_PAINT_CACHES=off (paintcaches.h):
// the controls keep the application's style.
#pragma once

#include <QColor>
#include <QBrush>
#include <QFont>
#include <QPalette>
#include <QPen>
#include <QSize>
#include <QString>
#include <QImage>
#include <QList>
#include <QProxyStyle>

#include <optional>

namespace dlt {

// Draws a box's plain frame (the style's PE_Frame) with the very pixels the base style
// draws, at a fraction of the cost. The base style strokes the frame's rectangle with a pen
// one pixel wide that is not cosmetic: the raster engine then builds and fills the outline of
// the stroke, which costs more than the rest of a repainted box's frame and panel. For each
// state (palette, flags) the frame is drawn once by the base style on a small square; when
// that is a ring one pixel wide of one opaque colour around a transparent inside, the frame
// of any size is that ring, filled as four one-pixel rectangles of the colour. Any other
// frame, a painter that scales, turns, blends or draws on a device whose pixel ratio is not 1
// is drawn by the base style as before.
//
// A line edit's panel (PE_PanelLineEdit: a rounded, antialiased fill and outline) is drawn by
// the base style once for each state and size onto the one colour it is drawn over (the line
// edit's own background, or its parent's where the parent is a plain widget that fills its
// background with a solid colour and no other of its children lies beneath), and the drawn
// panel, opaque, is copied from then on: the same pixels, as the counters change their texts
// at every question.
//
// A push button and a radio button (CE_PushButton, CE_RadioButton: panel or indicator,
// caption or icon, focus frame) are kept the same way, whole, for each state, caption, icon,
// font and size, drawn onto the one colour beneath them: a click that enables, presses or
// releases a button copies it instead of drawing its rounded, antialiased panel and laying
// out and drawing its caption again.
class KeptFrameStyle : public QProxyStyle
{
public:
    static constexpr int KeptStates = 16;
    static constexpr int KeptPanels = 24;
    // The kept buttons' images together: about 120 buttons of a 1920 x 1080 window.
    static constexpr qsizetype KeptButtonBytes = 4 * 1024 * 1024;
    static constexpr int ProbeSide = 8;

    // Takes ownership of the base style, as QProxyStyle does.
    explicit KeptFrameStyle(QStyle *base) : QProxyStyle(base) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;

private:
    // Everything of a frame's option that its drawing depends on, but its size.
    struct State
    {
        int state = 0;
        int direction = 0;
        qint64 palette = 0;
        int lineWidth = 0, midLineWidth = 0, features = 0, shape = 0;
        bool operator==(const State &) const = default;
    };
    struct Kept
    {
        State state;
        bool ring = false; // false: the base style draws every time
        QColor colour;
    };

    struct Panel
    {
        State state;
        QSize size;
        QRgb beneath = 0;
        QImage image;
    };

    // Everything of a button's option that its drawing depends on, but its place.
    struct Button
    {
        // The cheap comparisons first: a kept button is looked for at every paint.
        QSize size;
        int element = 0;
        int state = 0;
        int direction = 0;
        int features = 0;
        qint64 icon = 0;
        QSize iconSize;
        QRgb beneath = 0;
        QString text;
        QFont font;
        QPen pen;
        QBrush background;
        QPalette palette; // by its colours: the answers' buttons each have a palette of their own
        bool operator==(const Button &) const = default;
    };
    struct KeptButton
    {
        Button button;
        QImage image;
    };

    Kept probed(const State &state, const QStyleOption *option, const QWidget *widget) const;
    bool drawKeptPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const;
    bool drawKeptButton(ControlElement element, const QStyleOption *option, QPainter *painter,
                        const QWidget *widget) const;

    mutable QList<Kept> m_kept; // the most recently used first
    mutable QList<Panel> m_panels; // the most recently used first
    mutable QList<KeptButton> m_buttons; // the most recently used first
    mutable qsizetype m_buttonBytes = 0;
    // While a kept button is drawn: the colour its image was filled with, onto which its
    // panel is drawn narrow and widened (see DrawnPanel).
    mutable std::optional<QRgb> m_keptBeneath;
};

} // namespace dlt
