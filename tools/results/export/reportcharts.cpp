#include "tools/results/export/reportcharts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

const QColor Plain(0x2b, 0x6c, 0xb0);
const QColor Flagged(0xc0, 0x39, 0x2b);
const QColor Median(0x7f, 0xa7, 0x4a);
const QColor Grid(0xdd, 0xdd, 0xdd);
const QColor Axis(0x55, 0x55, 0x55);

constexpr double TitleScale = 1.25; // the title's font against the labels'
constexpr double SlantDegrees = 40; // long category labels are slanted this much

const QLocale &Bulgarian()
{
    static const QLocale locale = [] {
        QLocale l(QLocale::Bulgarian, QLocale::Bulgaria);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l;
    }();
    return locale;
}

QString Number(double value, int decimals)
{
    return Bulgarian().toString(value, 'f', decimals);
}

Chart GradeChart(const Report &report)
{
    Chart chart;
    chart.kind = ChartKind::GradeDistribution;
    chart.title = ChartTitle(chart.kind);
    chart.xTitle = u"Оценка"_s;
    chart.yTitle = u"Брой опити"_s;
    ChartSeries counts{u"Брой опити"_s, Plain, {}};
    int highest = 0;
    for (const GradeCount &g : report.summary.distribution) {
        chart.categories << g.grade;
        counts.values << g.count;
        highest = std::max(highest, g.count);
    }
    chart.series = {counts};
    chart.valueLabels = true;
    // Room above the highest bar for its count.
    chart.y = CountScale(highest * 1.15);
    return chart;
}

// One point per question that someone saw, labelled with its bank number; questions flagged
// for review in red. The line at discrimination 0 marks where a question starts to mislead.
Chart ScatterChart(const Report &report)
{
    Chart chart;
    chart.kind = ChartKind::FacilityDiscrimination;
    chart.title = ChartTitle(chart.kind);
    chart.xTitle = u"Дял верни отговори"_s;
    chart.yTitle = u"Дискриминация"_s;
    chart.x = EvenScale(0, 1, 6, 1);
    chart.y = EvenScale(-1, 1, 5, 1);
    bool anyFlagged = false, anyPlain = false;
    for (const ItemStats &item : report.items) {
        if (!item.facility || !item.discrimination)
            continue;
        const bool flagged = !item.flags.isEmpty();
        chart.points.append({*item.facility, *item.discrimination, QString::number(item.bankNumber), flagged});
        (flagged ? anyFlagged : anyPlain) = true;
    }
    if (anyPlain)
        chart.legend.append({u"Без забележки"_s, Plain});
    if (anyFlagged)
        chart.legend.append({u"За преглед"_s, Flagged});
    return chart;
}

Chart SecondsChart(const Report &report)
{
    Chart chart;
    chart.kind = ChartKind::SecondsPerQuestion;
    chart.title = ChartTitle(chart.kind);
    chart.xTitle = u"Въпрос (№ в банката)"_s;
    chart.yTitle = u"Секунди"_s;
    ChartSeries mean{u"Средно"_s, Plain, {}}, median{u"Медиана"_s, Median, {}};
    double highest = 0;
    for (const ItemStats &item : report.items) {
        if (item.seen == 0)
            continue; // no time to show
        chart.categories << QString::number(item.bankNumber);
        mean.values << item.meanSeconds.value_or(0);
        median.values << item.medianSeconds.value_or(0);
        highest = std::max({highest, item.meanSeconds.value_or(0), item.medianSeconds.value_or(0)});
    }
    chart.series = {mean, median};
    chart.legend = {{mean.name, mean.color}, {median.name, median.color}};
    chart.y = CountScale(highest * 1.1);
    return chart;
}

QString BarValue(double value)
{
    return value == std::floor(value) ? Number(value, 0) : Number(value, 1);
}

} // namespace

double ChartScale::map(double value, double from, double to) const
{
    if (high <= low)
        return from;
    return from + (value - low) / (high - low) * (to - from);
}

QString ChartScale::label(double value) const
{
    return Number(value, decimals);
}

ChartScale CountScale(double highest)
{
    ChartScale scale;
    const int top = std::max(1, int(std::ceil(highest)));
    const int step = std::max(1, int(std::ceil(top / 5.0)));
    const int steps = int(std::ceil(double(top) / step));
    scale.low = 0;
    scale.high = step * steps;
    for (int i = 0; i <= steps; ++i)
        scale.ticks.append(step * i);
    return scale;
}

ChartScale EvenScale(double low, double high, int count, int decimals)
{
    ChartScale scale;
    scale.low = low;
    scale.high = high;
    scale.decimals = decimals;
    for (int i = 0; i < count; ++i)
        scale.ticks.append(low + (high - low) * i / std::max(1, count - 1));
    return scale;
}

QString ChartTitle(ChartKind kind)
{
    switch (kind) {
    case ChartKind::GradeDistribution:
        return u"Разпределение на оценките"_s;
    case ChartKind::FacilityDiscrimination:
        return u"Дял верни отговори и дискриминация по въпроси"_s;
    case ChartKind::SecondsPerQuestion:
        return u"Време по въпроси"_s;
    }
    return QString();
}

Chart MakeChart(ChartKind kind, const Report &report)
{
    switch (kind) {
    case ChartKind::GradeDistribution:
        return GradeChart(report);
    case ChartKind::FacilityDiscrimination:
        return ScatterChart(report);
    case ChartKind::SecondsPerQuestion:
        return SecondsChart(report);
    }
    return {};
}

ChartGeometry LayoutChart(const Chart &chart, const QRectF &area, const QFontMetricsF &metrics)
{
    ChartGeometry g;
    const double line = metrics.height();
    const double gap = line / 2;

    // Top down: the title; bottom up: the legend, the horizontal axis's title, its labels.
    const double titleHeight = line * TitleScale;
    g.texts.append({chart.title, QPointF(area.center().x(), area.top() + gap + titleHeight / 2), Qt::AlignCenter, 0,
                    true});
    double bottom = area.bottom() - gap;
    double legendTop = bottom;
    if (!chart.legend.isEmpty()) {
        legendTop = bottom - line;
        bottom = legendTop - gap;
    }
    const double xTitleCentre = bottom - line / 2;
    bottom -= line + gap / 2;

    // The horizontal labels: the categories' (slanted when one is wider than its slot) or
    // the value axis's.
    QStringList xLabels;
    if (chart.isBars()) {
        xLabels = chart.categories;
    } else {
        for (double tick : chart.x.ticks)
            xLabels << chart.x.label(tick);
    }
    double widestX = 0;
    for (const QString &label : std::as_const(xLabels))
        widestX = std::max(widestX, metrics.horizontalAdvance(label));

    QStringList yLabels;
    for (double tick : chart.y.ticks)
        yLabels << chart.y.label(tick);
    double widestY = 0;
    for (const QString &label : std::as_const(yLabels))
        widestY = std::max(widestY, metrics.horizontalAdvance(label));

    const double left = area.left() + gap + line + gap + widestY + gap;
    const double right = area.right() - line;
    const int slotCount = chart.isBars() ? std::max(1, int(chart.categories.size())) : 1;
    const double slot = (right - left) / slotCount;
    const bool slanted = chart.isBars() && widestX > slot * 0.95;
    const double radians = SlantDegrees * M_PI / 180;
    const double xLabelsHeight = slanted ? widestX * std::sin(radians) + line * std::cos(radians) : line;
    bottom -= xLabelsHeight + gap / 2;
    const double top = area.top() + gap + titleHeight + gap + (chart.valueLabels ? line : gap);
    g.plot = QRectF(QPointF(left, top), QPointF(right, std::max(top + 1, bottom)));
    const QRectF &plot = g.plot;

    // The vertical axis: ticks, labels, title turned upright.
    for (qsizetype i = 0; i < chart.y.ticks.size(); ++i) {
        const double at = chart.y.map(chart.y.ticks[i], plot.bottom(), plot.top());
        g.yTicks.append(at);
        g.texts.append({yLabels[i], QPointF(plot.left() - gap, at), Qt::AlignRight | Qt::AlignVCenter});
    }
    g.texts.append({chart.yTitle, QPointF(area.left() + gap + line / 2, plot.center().y()), Qt::AlignCenter, -90});
    g.texts.append({chart.xTitle, QPointF(plot.center().x(), xTitleCentre), Qt::AlignCenter});

    if (chart.isBars()) {
        const double group = slot * 0.7;
        const double barWidth = chart.series.isEmpty() ? 0 : group / chart.series.size();
        for (qsizetype c = 0; c < chart.categories.size(); ++c) {
            const double slotLeft = plot.left() + c * slot;
            for (qsizetype s = 0; s < chart.series.size(); ++s) {
                const double value = chart.series[s].values.value(c);
                const double barTop = chart.y.map(value, plot.bottom(), plot.top());
                const QRectF rect(QPointF(slotLeft + (slot - group) / 2 + s * barWidth, barTop),
                                  QPointF(slotLeft + (slot - group) / 2 + (s + 1) * barWidth, plot.bottom()));
                g.bars.append({rect, int(s)});
                if (chart.valueLabels)
                    g.texts.append({BarValue(value), QPointF(rect.center().x(), barTop - 2),
                                    Qt::AlignHCenter | Qt::AlignBottom});
            }
            const QPointF under(slotLeft + slot / 2, plot.bottom() + gap / 2);
            if (slanted)
                g.texts.append({chart.categories[c], under, Qt::AlignRight | Qt::AlignVCenter, -SlantDegrees});
            else
                g.texts.append({chart.categories[c], under, Qt::AlignHCenter | Qt::AlignTop});
        }
    } else {
        for (qsizetype i = 0; i < chart.x.ticks.size(); ++i) {
            const double at = chart.x.map(chart.x.ticks[i], plot.left(), plot.right());
            g.xTicks.append(at);
            g.texts.append({xLabels[i], QPointF(at, plot.bottom() + gap / 2), Qt::AlignHCenter | Qt::AlignTop});
        }
        g.zeroLine = chart.y.map(0, plot.bottom(), plot.top());
        for (const ChartPoint &p : chart.points) {
            const QPointF at(chart.x.map(p.x, plot.left(), plot.right()), chart.y.map(p.y, plot.bottom(), plot.top()));
            g.points.append(at);
            g.texts.append({p.label, at + QPointF(line * 0.4, -line * 0.3), Qt::AlignLeft | Qt::AlignBottom});
        }
    }

    // The legend, centred under everything: a swatch and a name for each entry.
    const double swatch = line * 0.7;
    double legendWidth = 0;
    for (const LegendEntry &entry : chart.legend)
        legendWidth += swatch + gap / 2 + metrics.horizontalAdvance(entry.name) + line;
    double x = area.center().x() - (legendWidth - line) / 2;
    for (const LegendEntry &entry : chart.legend) {
        g.legendSwatches.append(QRectF(x, legendTop + (line - swatch) / 2, swatch, swatch));
        x += swatch + gap / 2;
        g.texts.append({entry.name, QPointF(x, legendTop + line / 2), Qt::AlignLeft | Qt::AlignVCenter});
        x += metrics.horizontalAdvance(entry.name) + line;
    }
    return g;
}

QFont ChartFont(const QRectF &area)
{
    QFont font(u"DejaVu Sans"_s);
    font.setPixelSize(std::clamp(int(std::lround(area.height() / 30)), 8, 14));
    return font;
}

void PaintChart(QPainter *painter, const Chart &chart, const QRectF &area)
{
    const QFont font = ChartFont(area);
    QFont titleFont = font;
    titleFont.setBold(true);
    titleFont.setPixelSize(int(std::lround(font.pixelSize() * TitleScale)));
    const QFontMetricsF metrics(font);
    const ChartGeometry g = LayoutChart(chart, area, metrics);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(area, Qt::white);

    painter->setPen(QPen(Grid, 0));
    for (double y : g.yTicks)
        painter->drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
    for (double x : g.xTicks)
        painter->drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));

    painter->setPen(Qt::NoPen);
    for (const ChartBar &bar : g.bars) {
        painter->setBrush(chart.series[bar.series].color);
        painter->drawRect(bar.rect);
    }
    if (g.zeroLine >= 0) {
        painter->setPen(QPen(Qt::gray, 1, Qt::DashLine));
        painter->drawLine(QPointF(g.plot.left(), g.zeroLine), QPointF(g.plot.right(), g.zeroLine));
    }
    const double radius = metrics.height() * 0.3;
    for (qsizetype i = 0; i < g.points.size(); ++i) {
        const QColor colour = chart.points[i].flagged ? Flagged : Plain;
        painter->setPen(Qt::NoPen);
        painter->setBrush(colour);
        painter->drawEllipse(g.points[i], radius, radius);
    }
    for (qsizetype i = 0; i < g.legendSwatches.size(); ++i) {
        painter->setBrush(chart.legend[i].color);
        painter->drawRect(g.legendSwatches[i]);
    }

    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(Axis, 0));
    painter->drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
    painter->drawLine(g.plot.bottomLeft(), g.plot.topLeft());

    // Each text in a box placed by its alignment about the anchor, turned about the anchor.
    for (const ChartText &text : g.texts) {
        const QFont &f = text.bold ? titleFont : font;
        painter->setFont(f);
        painter->setPen(text.bold ? Qt::black : Axis);
        const QFontMetricsF m(f);
        const QSizeF size(m.horizontalAdvance(text.text) + 2, m.height());
        double x = -size.width() / 2, y = -size.height() / 2;
        if (text.align & Qt::AlignLeft)
            x = 0;
        else if (text.align & Qt::AlignRight)
            x = -size.width();
        if (text.align & Qt::AlignTop)
            y = 0;
        else if (text.align & Qt::AlignBottom)
            y = -size.height();
        painter->save();
        painter->translate(text.anchor);
        if (text.angle != 0)
            painter->rotate(text.angle);
        painter->drawText(QRectF(QPointF(x, y), size), Qt::AlignCenter, text.text);
        painter->restore();
    }
    painter->restore();
}

} // namespace dlt::results
