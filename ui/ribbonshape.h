// A filled shape of a progress ribbon.
#pragma once

#include "layout/ribbons.h"

#include <QColor>
#include <QWidget>

namespace dlt {

// Paints a rectangle filling its box, the oval inscribed in it, or the largest circle centred
// in it, with a solid, dotted or no border. It is created hidden and lets the mouse through.
class RibbonShape : public QWidget
{
    Q_OBJECT

public:
    RibbonShape(ShapeKind kind, ShapeBorder border, const QColor &fill, QWidget *parent = nullptr);
    // Shape_Lenta(index) as the design has it, named "Shape_Lenta(index)".
    static RibbonShape *CreateRibbon(int index, QWidget *parent = nullptr);

    ShapeKind kind() const { return m_kind; }
    ShapeBorder border() const { return m_border; }
    QColor fill() const { return m_fill; }
    void setFill(const QColor &fill);

    // The box actually painted: the whole widget, or the centred square of a circle.
    QRect shapeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ShapeKind m_kind;
    ShapeBorder m_border;
    QColor m_fill;
};

} // namespace dlt
