#include "ui/ribbonshape.h"

#include <QPainter>

namespace dlt {

using namespace Qt::StringLiterals;

RibbonShape::RibbonShape(ShapeKind kind, ShapeBorder border, const QColor &fill, QWidget *parent)
    : QWidget(parent)
    , m_kind(kind)
    , m_border(border)
    , m_fill(fill)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

RibbonShape *RibbonShape::CreateRibbon(int index, QWidget *parent)
{
    const RibbonStyle style = RibbonShapeStyle(index);
    auto *shape = new RibbonShape(style.kind, style.border, FromBgr(style.fillBgr), parent);
    shape->setObjectName(u"Shape_Lenta(%1)"_s.arg(index));
    return shape;
}

void RibbonShape::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

QRect RibbonShape::shapeRect() const
{
    if (m_kind != ShapeKind::Circle)
        return rect();
    const int side = qMin(width(), height());
    QRect square(0, 0, side, side);
    square.moveCenter(rect().center());
    return square;
}

void RibbonShape::paintEvent(QPaintEvent *)
{
    const QRect box = shapeRect();
    if (box.isEmpty())
        return;

    QPainter painter(this);
    if (m_kind != ShapeKind::Rectangle)
        painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(m_fill);
    if (m_border == ShapeBorder::None) {
        painter.setPen(Qt::NoPen);
    } else {
        // One pixel of border, in the window's text colour, drawn inside the box.
        QPen pen(palette().color(QPalette::WindowText), 1,
                 m_border == ShapeBorder::Dotted ? Qt::DotLine : Qt::SolidLine);
        painter.setPen(pen);
    }

    const QRectF inner = m_border == ShapeBorder::None ? QRectF(box) : QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_kind == ShapeKind::Rectangle)
        painter.drawRect(inner);
    else
        painter.drawEllipse(inner);
}

} // namespace dlt
