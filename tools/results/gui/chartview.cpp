#include "tools/results/gui/chartview.h"

#include <QPainter>

namespace dlt::results {

ChartView::ChartView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent); // the chart fills its rectangle
    setFocusPolicy(Qt::StrongFocus);       // reached with Tab, read by a screen reader by its name
}

void ChartView::setChart(Chart chart)
{
    m_chart = std::move(chart);
    update();
}

void ChartView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    PaintChart(&painter, m_chart, QRectF(rect()));
}

} // namespace dlt::results
