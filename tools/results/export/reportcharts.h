// The report's three charts, for the window and the PDF alike: the grade distribution,
// facility against discrimination per question, and the seconds per question. A chart is
// a value (what it shows), laid out into a rectangle by plain arithmetic (where each bar,
// point, tick and label goes) and painted there with a QPainter: on a widget, on an image or
// as vectors on a PDF page. Qt Gui only: fonts and colours, no widgets.
#pragma once

#include "tools/results/core/reportmodel.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QFontMetricsF;
class QPainter;

namespace dlt::results {

enum class ChartKind { GradeDistribution, FacilityDiscrimination, SecondsPerQuestion };

// A value axis: its range, the values its ticks stand at, the decimals of their labels.
struct ChartScale
{
    double low = 0, high = 1;
    QList<double> ticks;
    int decimals = 0;

    // Where value falls between the coordinates from (at low) and to (at high).
    double map(double value, double from, double to) const;
    QString label(double value) const; // in Bulgarian: a decimal comma
};

// From 0 to a round number at or above highest, at most six whole-number ticks: counts.
ChartScale CountScale(double highest);
// From low to high in count - 1 equal steps.
ChartScale EvenScale(double low, double high, int count, int decimals);

struct ChartSeries
{
    QString name;
    QColor color;
    QList<double> values; // one per category
};

struct ChartPoint
{
    double x = 0, y = 0;
    QString label;        // the question's number
    bool flagged = false; // for review: drawn in the flagged colour
};

struct LegendEntry
{
    QString name;
    QColor color;
};

struct Chart
{
    ChartKind kind = ChartKind::GradeDistribution;
    QString title, xTitle, yTitle;
    // Bars: one group per category, a bar per series in each.
    QStringList categories;
    QList<ChartSeries> series;
    bool valueLabels = false; // each bar's value written above it
    // Points on two value axes, and a dashed line across at y = 0.
    QList<ChartPoint> points;
    ChartScale x, y;          // x is used by points only; bars stand on the categories
    QList<LegendEntry> legend;

    bool isBars() const { return kind != ChartKind::FacilityDiscrimination; }
};

Chart MakeChart(ChartKind kind, const Report &report);
QString ChartTitle(ChartKind kind);

// A text of the chart and where it goes: centred on anchor, or turned by angle degrees
// about it (a long category label, the vertical axis's title).
struct ChartText
{
    QString text;
    QPointF anchor;
    Qt::Alignment align = Qt::AlignCenter; // which point of the text's box anchor is
    double angle = 0;
    bool bold = false;
};

struct ChartBar
{
    QRectF rect;
    int series = 0;
};

// Everything a painter needs, in the coordinates of the rectangle laid out into.
struct ChartGeometry
{
    QRectF plot;                   // the area inside the axes
    QList<ChartBar> bars;
    QList<QPointF> points;         // by chart.points
    QList<double> xTicks, yTicks;  // coordinates of the ticks and their grid lines
    QList<ChartText> texts;        // title, axis titles, tick labels, bar values, point labels, legend
    QList<QRectF> legendSwatches;  // by chart.legend
    double zeroLine = -1;          // y coordinate of the dashed line, points only
};

// Lays chart out in area with the text sizes of metrics (the labels' font; titles are
// drawn larger by the painter, in proportion).
ChartGeometry LayoutChart(const Chart &chart, const QRectF &area, const QFontMetricsF &metrics);

// The font the charts write in at a given height of the area, so that the window's and the
// page's charts read alike.
QFont ChartFont(const QRectF &area);

// Lays the chart out and paints it into area: vector output on a PDF.
void PaintChart(QPainter *painter, const Chart &chart, const QRectF &area);

} // namespace dlt::results
