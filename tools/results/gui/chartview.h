// One of the report's charts in the window: the same layout and painting as the PDF's page.
#pragma once

#include "tools/results/export/reportcharts.h"

#include <QWidget>

namespace dlt::results {

class ChartView : public QWidget
{
    Q_OBJECT

public:
    explicit ChartView(QWidget *parent = nullptr);

    void setChart(Chart chart);
    const Chart &chart() const { return m_chart; }

    QSize sizeHint() const override { return {640, 400}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Chart m_chart;
};

} // namespace dlt::results
