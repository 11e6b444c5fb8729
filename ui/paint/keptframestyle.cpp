#include "ui/paint/keptframestyle.h"

#include <QBrush>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>
#include <optional>

namespace dlt {

namespace {

// A line edit's or a push button's panel as `draw` draws it at a rectangle of the image's size,
// onto the colour beneath it. A panel is the same in every column away from its ends (the rounded corners and
// the ends of the lines along its edges lie within a few pixels of them), so a wide one is
// drawn narrow, PanelEnd columns at either end around a middle of three, and widened by
// repeating the middle column: the antialiased outline of a wide panel costs more to fill
// than all the rest of a line edit's first paint. Where the narrow panel's middle columns
// differ (a style that draws across the whole panel), the panel is drawn at its size.
template<typename Draw>
QImage DrawnPanel(const QSize size, const QRgb beneath, const Draw &draw)
{
    constexpr int PanelEnd = 12;
    constexpr int NarrowWidth = 2 * PanelEnd + 3;
    const auto drawnAt = [&](const QSize at) {
        QImage image(at, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor::fromRgba(beneath));
        QPainter painter(&image);
        draw(painter, QRect(QPoint(0, 0), at));
        painter.end();
        return image;
    };
    if (size.width() < NarrowWidth + 8)
        return drawnAt(size);
    const QImage narrow = drawnAt(QSize(NarrowWidth, size.height()));
    for (int y = 0; y < narrow.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(narrow.constScanLine(y));
        if (row[PanelEnd] != row[PanelEnd + 1] || row[PanelEnd] != row[PanelEnd + 2])
            return drawnAt(size);
    }
    QImage wide(size, QImage::Format_ARGB32_Premultiplied);
    const int right = size.width() - PanelEnd;
    for (int y = 0; y < size.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(narrow.constScanLine(y));
        auto *to = reinterpret_cast<QRgb *>(wide.scanLine(y));
        std::copy(from, from + PanelEnd, to);
        std::fill(to + PanelEnd, to + right, from[PanelEnd]);
        std::copy(from + NarrowWidth - PanelEnd, from + NarrowWidth, to + right);
    }
    return wide;
}

} // namespace

void KeptFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    const QPaintDevice *device = painter->device();
    const QRect rect = option->rect;
    if (element == PE_PanelButtonCommand && m_keptBeneath && device && painter->transform().type() == QTransform::TxNone
        && rect == QRect(0, 0, device->width(), device->height())) {
        // The panel of a kept button, the first thing drawn on its image.
        const QImage panel = DrawnPanel(rect.size(), *m_keptBeneath, [&](QPainter &drawn, const QRect &at) {
            drawn.setFont(painter->font());
            drawn.setPen(painter->pen());
            drawn.setBrush(painter->brush());
            drawn.setBackground(painter->background());
            drawn.setLayoutDirection(painter->layoutDirection());
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
                QStyleOptionButton copy(*button);
                copy.rect = at;
                QProxyStyle::drawPrimitive(element, &copy, &drawn, widget);
            } else {
                QStyleOption copy(*option);
                copy.rect = at;
                QProxyStyle::drawPrimitive(element, &copy, &drawn, widget);
            }
        });
        painter->drawImage(rect.topLeft(), panel);
        return;
    }
    if (element == PE_PanelLineEdit) {
        if (!drawKeptPanel(option, painter, widget))
            QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (element != PE_Frame || !device || device->devicePixelRatio() != 1.0
        || painter->transform().type() > QTransform::TxTranslate || painter->opacity() != 1.0
        || painter->compositionMode() != QPainter::CompositionMode_SourceOver || rect.width() < 2
        || rect.height() < 2) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    State state{int(option->state), int(option->direction), option->palette.cacheKey()};
    if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
        state.lineWidth = frame->lineWidth;
        state.midLineWidth = frame->midLineWidth;
        state.features = int(frame->features);
        state.shape = int(frame->frameShape);
    }
    qsizetype found = 0;
    while (found < m_kept.size() && !(m_kept[found].state == state))
        ++found;
    if (found == m_kept.size()) {
        m_kept.prepend(probed(state, option, widget));
        if (m_kept.size() > KeptStates)
            m_kept.removeLast();
    } else if (found > 0) {
        m_kept.move(found, 0);
    }
    const Kept &kept = m_kept.first();
    if (!kept.ring) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const int x = rect.left(), y = rect.top(), w = rect.width(), h = rect.height();
    painter->fillRect(QRect(x, y, w, 1), kept.colour);
    painter->fillRect(QRect(x, y + h - 1, w, 1), kept.colour);
    painter->fillRect(QRect(x, y + 1, 1, h - 2), kept.colour);
    painter->fillRect(QRect(x + w - 1, y + 1, 1, h - 2), kept.colour);
}

namespace {

// The one opaque colour a widget's panel is drawn over, when there is one: its own
// background, or its parent's where the parent only fills its background and no other
// child of it lies beneath.
std::optional<QRgb> ColourBeneath(const QWidget *widget)
{
    if (!widget)
        return std::nullopt;
    const QWidget *filler = widget;
    if (!widget->autoFillBackground()) {
        filler = widget->parentWidget();
        if (!filler || widget->isWindow() || filler->metaObject() != &QWidget::staticMetaObject
            || !filler->autoFillBackground())
            return std::nullopt;
    }
    if (filler != widget) {
        // Nothing of the parent's other children may lie beneath (those before it in the
        // stacking order, its siblings' children among them).
        const QRect place = widget->geometry();
        for (const QObject *child : filler->children()) {
            if (child == widget)
                break;
            const auto *sibling = qobject_cast<const QWidget *>(child);
            if (sibling && !sibling->isWindow() && sibling->isVisible() && sibling->geometry().intersects(place))
                return std::nullopt;
        }
    }
    const QBrush brush = filler->palette().brush(filler->backgroundRole());
    if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
        return std::nullopt;
    return brush.color().rgba();
}

// The colour beneath a whole control that a plain painter draws (whole device pixels, no
// turn, scale, opacity or blending mode of its own), onto which a kept image of it is drawn.
std::optional<QRgb> KeptColourBeneath(const QStyleOption *option, const QPainter *painter, const QWidget *widget)
{
    const QPaintDevice *device = painter->device();
    if (!device || device->devicePixelRatio() != 1.0 || painter->transform().type() > QTransform::TxTranslate
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || option->rect.isEmpty() || !widget || option->rect != widget->rect())
        return std::nullopt;
    return ColourBeneath(widget);
}

} // namespace

bool KeptFrameStyle::drawKeptPanel(const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
    const std::optional<QRgb> beneath = frame ? KeptColourBeneath(option, painter, widget) : std::nullopt;
    if (!beneath)
        return false;
    State state{int(option->state), int(option->direction), option->palette.cacheKey()};
    state.lineWidth = frame->lineWidth;
    state.midLineWidth = frame->midLineWidth;
    state.features = int(frame->features);
    state.shape = int(frame->frameShape);
    const QSize size = option->rect.size();
    qsizetype found = 0;
    while (found < m_panels.size()
           && !(m_panels[found].state == state && m_panels[found].size == size && m_panels[found].beneath == *beneath))
        ++found;
    if (found == m_panels.size()) {
        const QFont font = painter->font();
        const QImage image = DrawnPanel(size, *beneath, [&](QPainter &drawn, const QRect &rect) {
            drawn.setFont(font);
            QStyleOptionFrame copy(*frame);
            copy.rect = rect;
            QProxyStyle::drawPrimitive(PE_PanelLineEdit, &copy, &drawn, widget);
        });
        Panel panel{state, size, *beneath, image};
        panel.image.reinterpretAsFormat(QImage::Format_RGB32); // opaque: copied, not blended
        m_panels.prepend(std::move(panel));
        if (m_panels.size() > KeptPanels)
            m_panels.removeLast();
    } else if (found > 0) {
        m_panels.move(found, 0);
    }
    painter->drawImage(option->rect.topLeft(), m_panels.first().image);
    return true;
}

void KeptFrameStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                                 const QWidget *widget) const
{
    if ((element == CE_PushButton || element == CE_RadioButton) && drawKeptButton(element, option, painter, widget))
        return;
    QProxyStyle::drawControl(element, option, painter, widget);
}

bool KeptFrameStyle::drawKeptButton(ControlElement element, const QStyleOption *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const auto *shown = qstyleoption_cast<const QStyleOptionButton *>(option);
    const std::optional<QRgb> beneath = shown ? KeptColourBeneath(option, painter, widget) : std::nullopt;
    if (!beneath)
        return false;
    const Button button{option->rect.size(),
                        int(element),
                        int(option->state),
                        int(option->direction),
                        int(shown->features),
                        shown->icon.cacheKey(),
                        shown->iconSize,
                        *beneath,
                        shown->text,
                        painter->font(),
                        painter->pen(),
                        painter->background(),
                        option->palette};
    qsizetype found = 0;
    while (found < m_buttons.size() && !(m_buttons[found].button == button))
        ++found;
    if (found == m_buttons.size()) {
        KeptButton kept{button, QImage(button.size, QImage::Format_ARGB32_Premultiplied)};
        kept.image.fill(QColor::fromRgba(button.beneath));
        {
            // As the widget's own painter starts: its font, pen, brush and direction.
            QPainter drawn(&kept.image);
            drawn.setFont(painter->font());
            drawn.setPen(painter->pen());
            drawn.setBrush(painter->brush());
            drawn.setBackground(painter->background());
            drawn.setLayoutDirection(painter->layoutDirection());
            QStyleOptionButton copy(*shown);
            copy.rect = QRect(QPoint(0, 0), button.size);
            m_keptBeneath = button.beneath;
            QProxyStyle::drawControl(element, &copy, &drawn, widget);
            m_keptBeneath.reset();
        }
        kept.image.reinterpretAsFormat(QImage::Format_RGB32); // opaque: copied, not blended
        m_buttonBytes += kept.image.sizeInBytes();
        m_buttons.prepend(std::move(kept));
        while (m_buttons.size() > 1 && m_buttonBytes > KeptButtonBytes) {
            m_buttonBytes -= m_buttons.last().image.sizeInBytes();
            m_buttons.removeLast();
        }
    } else if (found > 0) {
        m_buttons.move(found, 0);
    }
    painter->drawImage(option->rect.topLeft(), m_buttons.first().image);
    return true;
}

KeptFrameStyle::Kept KeptFrameStyle::probed(const State &state, const QStyleOption *option,
                                            const QWidget *widget) const
{
    Kept kept;
    kept.state = state;
    QImage probe(ProbeSide, ProbeSide, QImage::Format_ARGB32_Premultiplied);
    probe.fill(Qt::transparent);
    {
        // The same option on a small square at the image's corner (an option is copied as
        // its own type: QStyleOption has no virtual destructor).
        QPainter painter(&probe);
        const QRect square(0, 0, ProbeSide, ProbeSide);
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option)) {
            QStyleOptionFrame copy(*frame);
            copy.rect = square;
            QProxyStyle::drawPrimitive(PE_Frame, &copy, &painter, widget);
        } else {
            QStyleOption copy(*option);
            copy.rect = square;
            QProxyStyle::drawPrimitive(PE_Frame, &copy, &painter, widget);
        }
    }
    const QRgb first = probe.pixel(0, 0);
    bool ring = qAlpha(first) == 255;
    for (int y = 0; y < ProbeSide && ring; ++y) {
        for (int x = 0; x < ProbeSide && ring; ++x) {
            const bool edge = x == 0 || y == 0 || x == ProbeSide - 1 || y == ProbeSide - 1;
            ring = edge ? probe.pixel(x, y) == first : qAlpha(probe.pixel(x, y)) == 0;
        }
    }
    kept.ring = ring;
    kept.colour = QColor::fromRgba(first);
    return kept;
}

} // namespace dlt
