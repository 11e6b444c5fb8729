// The style of the window's tall scroll bars: the application's own style, drawn in bands
// and kept.
//
// Saves: the raster engine's thread pool is not woken for a 16-pixel bar; one kept bar for
// "nothing to scroll" took 2 million instructions off "Въведи", and the short-and-lengthened
// bar 1.1 million off the start-up. Proven equal: tests/app/tst_display (banded bars look as
// the style draws them, in every state; a kept bar follows its state). Off:
// DLT_PAINT_CACHES=off (paintcaches.h): the bars keep the application's style.
#pragma once

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionSlider>

#include <cmath>
#include <cstring>

namespace dlt {

// Draws a scroll bar exactly as the base style does, one band of rows at a time, and keeps the
// last bars drawn. The raster engine hands a fill of 96 or more spans to a pool of threads and
// waits for them; a tall scroll bar's groove, slider and outlines are such fills, and waking
// the threads costs far more than drawing a bar 16 pixels wide. Each band is drawn whole into
// an image BandRows rows high (the style sets clips of its own, so a clip on the bar's painter
// would not hold the drawing to a band); the groove the style draws first is opaque, so the
// bands hold the very pixels the style would have drawn on the bar, whatever lies beneath.
// BandRows rows stay below 96 spans even where an outline crosses a row twice. A bar drawn
// again in the same state (most often: nothing to scroll, as in every box between questions)
// is copied from the kept image, in bands too.
class BandedScrollBarStyle : public QProxyStyle
{
public:
    static constexpr int BandRows = 47;
    static constexpr int KeptBars = 16;

    // Takes ownership of the base style, as QProxyStyle does.
    explicit BandedScrollBarStyle(QStyle *base) : QProxyStyle(base) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        const QRect bar = option->rect;
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        // Bands start at whole device pixels only where the device's ratio is whole.
        if (control != CC_ScrollBar || !slider || bar.height() <= BandRows || ratio != std::floor(ratio)) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        const State state = stateOf(*slider, ratio);
        qsizetype kept = 0;
        while (kept < m_kept.size() && !(m_kept[kept].state == state))
            ++kept;
        if (kept == m_kept.size()) {
            m_kept.prepend(Kept{state, lengthened(*slider, ratio, widget)});
            if (m_kept.size() > KeptBars)
                m_kept.removeLast();
            kept = 0;
        } else if (kept > 0) {
            m_kept.move(kept, 0);
            kept = 0;
        }
        const QImage &image = m_kept.first().image;
        for (int top = 0; top < bar.height(); top += BandRows) {
            const int rows = qMin(BandRows, bar.height() - top);
            painter->drawImage(QRect(bar.left(), bar.top() + top, bar.width(), rows), image,
                               QRect(0, int(top * ratio), image.width(), int(rows * ratio)));
        }
    }

private:
    // Everything of a bar's option that its drawing depends on; not its place. The palette by
    // its colours: each box resolves a palette of its own, and the bars of boxes of one size
    // and colours are one bar.
    struct State
    {
        QSize size;
        qreal ratio = 1;
        int flags = 0;
        int direction = 0;
        QPalette palette;
        int orientation = 0;
        int minimum = 0, maximum = 0, position = 0, value = 0, pageStep = 0, singleStep = 0;
        bool upsideDown = false;
        int subControls = 0, activeSubControls = 0;
        bool operator==(const State &) const = default;
    };
    struct Kept
    {
        State state;
        QImage image;
    };

    // A bar with nothing to scroll has its slider over the whole groove, whatever its steps
    // (a text box's page step is the number of lines it shows, which changes with every
    // text): all such bars of one size and state are one bar.
    static State stateOf(const QStyleOptionSlider &o, qreal ratio)
    {
        const bool still = o.minimum == o.maximum;
        return State{o.rect.size(), ratio, int(o.state), int(o.direction), o.palette, int(o.orientation),
                     o.minimum, o.maximum, still ? o.minimum : o.sliderPosition, still ? o.minimum : o.sliderValue,
                     still ? 0 : o.pageStep, still ? 0 : o.singleStep,
                     o.upsideDown, int(o.subControls), int(o.activeSubControls)};
    }

    // A tall bar with nothing to scroll is the same in every row between its ends (its arrow
    // buttons and the ends of the slider, which fills the groove), so it is drawn short,
    // StillEnd rows at either end around a middle of three, and lengthened by repeating the
    // middle row. Where the short bar's middle rows differ, the bar is drawn at its length.
    QImage lengthened(const QStyleOptionSlider &option, qreal ratio, const QWidget *widget) const
    {
        constexpr int StillEnd = 24;
        constexpr int ShortRows = 2 * StillEnd + 3;
        if (option.minimum != option.maximum || option.orientation != Qt::Vertical
            || option.rect.height() < ShortRows + 8)
            return drawn(option, ratio, widget);
        QStyleOptionSlider shorter(option);
        shorter.rect.setHeight(ShortRows);
        const QImage part = drawn(shorter, ratio, widget);
        const int end = int(StillEnd * ratio);
        const auto rowBytes = size_t(part.bytesPerLine());
        for (int y = end + 1; y < part.height() - end; ++y) {
            if (std::memcmp(part.constScanLine(y), part.constScanLine(end), rowBytes) != 0)
                return drawn(option, ratio, widget);
        }
        QImage image(part.width(), int(option.rect.height() * ratio), part.format()); // opaque or not, as the short bar
        image.setDevicePixelRatio(ratio);
        for (int y = 0; y < image.height(); ++y) {
            const int from = y < end ? y : y >= image.height() - end ? y - image.height() + part.height() : end;
            std::memcpy(image.scanLine(y), part.constScanLine(from), rowBytes);
        }
        return image;
    }

    // The bar at the top left of an image of its size, drawn a band at a time.
    QImage drawn(const QStyleOptionSlider &option, qreal ratio, const QWidget *widget) const
    {
        const QRect bar = option.rect;
        QImage image(int(bar.width() * ratio), int(bar.height() * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        QImage band(image.width(), int(BandRows * ratio), QImage::Format_ARGB32_Premultiplied);
        band.setDevicePixelRatio(ratio);
        for (int top = 0; top < bar.height(); top += BandRows) {
            band.fill(Qt::transparent);
            QPainter painter(&band);
            painter.translate(-bar.left(), -bar.top() - top);
            QProxyStyle::drawComplexControl(CC_ScrollBar, &option, &painter, widget);
            painter.end();
            const int firstRow = int(top * ratio);
            const int rows = qMin(band.height(), image.height() - firstRow);
            for (int y = 0; y < rows; ++y)
                std::memcpy(image.scanLine(firstRow + y), band.constScanLine(y), size_t(image.bytesPerLine()));
        }
        // A bar the style draws opaque, as it draws its groove, is copied, not blended.
        bool opaque = true;
        for (int y = 0; y < image.height() && opaque; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width() && opaque; ++x)
                opaque = qAlpha(line[x]) == 255;
        }
        if (opaque)
            image.reinterpretAsFormat(QImage::Format_RGB32);
        return image;
    }

    mutable QList<Kept> m_kept; // the most recently drawn first
};

} // namespace dlt
