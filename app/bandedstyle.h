// The style of the window's tall scroll bars: the application's own style, drawn in bands.
#pragma once

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include <cmath>

namespace dlt {

// Draws a scroll bar exactly as the base style does, one band of rows at a time. The raster
// engine hands a fill of 96 or more spans to a pool of threads and waits for them; a tall
// scroll bar's groove, slider and outlines are such fills, and waking the threads costs far
// more than drawing a bar 16 pixels wide. Each band is drawn whole into an image BandRows
// rows high (the style sets clips of its own, so a clip on the bar's painter would not hold
// the drawing to a band) and copied onto the bar: the groove the style draws first is
// opaque, so the copy holds the very pixels the style would have drawn there. BandRows rows
// stay below 96 spans even where an outline crosses a row twice.
class BandedScrollBarStyle : public QProxyStyle
{
public:
    static constexpr int BandRows = 47;

    // Takes ownership of the base style, as QProxyStyle does.
    explicit BandedScrollBarStyle(QStyle *base) : QProxyStyle(base) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const QRect bar = option->rect;
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        // Bands start at whole device pixels only where the device's ratio is whole.
        if (control != CC_ScrollBar || bar.height() <= BandRows || ratio != std::floor(ratio)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        QImage band(int(bar.width() * ratio), int(BandRows * ratio), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        for (int top = bar.top(); top <= bar.bottom(); top += BandRows) {
            band.fill(Qt::transparent);
            QPainter bandPainter(&band);
            bandPainter.setRenderHints(painter->renderHints());
            bandPainter.translate(-bar.left(), -top);
            QProxyStyle::drawComplexControl(control, option, &bandPainter, widget);
            bandPainter.end();
            const int rows = qMin(BandRows, bar.bottom() + 1 - top);
            painter->drawImage(QRect(bar.left(), top, bar.width(), rows), band,
                               QRect(0, 0, band.width(), int(rows * ratio)));
        }
    }
};

} // namespace dlt
