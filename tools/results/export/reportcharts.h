// The report's three charts, made with Qt Charts for the window and the PDF alike: the grade
// distribution, facility against discrimination per question, and the seconds per question.
// Qt Charts draws through graphics widgets, so making a chart needs a QApplication.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QRectF>

class QChart;
class QPainter;

namespace dlt::results {

enum class ChartKind { GradeDistribution, FacilityDiscrimination, SecondsPerQuestion };

// A new chart of the report (the caller owns it); its title is ChartTitle(kind).
QChart *MakeChart(ChartKind kind, const Report &report);
QString ChartTitle(ChartKind kind);

// Draws chart into target of painter at the chart's design size (width by height in
// pixels), scaled to fit: vector output on a PDF.
void RenderChart(QChart *chart, QPainter *painter, const QRectF &target, const QSizeF &designSize);

} // namespace dlt::results
