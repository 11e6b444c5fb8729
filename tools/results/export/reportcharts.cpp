#include "tools/results/export/reportcharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace dlt::results {

namespace {

const QColor Plain(0x2b, 0x6c, 0xb0);
const QColor Flagged(0xc0, 0x39, 0x2b);
const QColor Median(0x7f, 0xa7, 0x4a);

QChart *NewChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->setLocale(QLocale(QLocale::Bulgarian, QLocale::Bulgaria));
    chart->setLocalizeNumbers(true);
    return chart;
}

QValueAxis *CountAxis(double highest, const QString &title)
{
    auto *axis = new QValueAxis;
    axis->setTitleText(title);
    // Whole-number ticks: a count axis from 0 to a round number above the highest bar.
    const int top = std::max(1, int(std::ceil(highest)));
    const int step = std::max(1, int(std::ceil(top / 5.0)));
    axis->setRange(0, step * int(std::ceil(double(top) / step)));
    axis->setTickCount(int(std::ceil(double(top) / step)) + 1);
    axis->setLabelFormat(u"%.0f"_s);
    return axis;
}

QChart *GradeChart(const Report &report)
{
    QChart *chart = NewChart(ChartTitle(ChartKind::GradeDistribution));
    auto *set = new QBarSet(u"Брой опити"_s);
    set->setColor(Plain);
    QStringList grades;
    int highest = 0;
    for (const GradeCount &g : report.summary.distribution) {
        grades << g.grade;
        *set << g.count;
        highest = std::max(highest, g.count);
    }
    auto *series = new QBarSeries;
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(grades);
    x->setTitleText(u"Оценка"_s);
    QFont small = x->labelsFont();
    small.setPointSizeF(7);
    x->setLabelsFont(small);
    if (grades.size() > 5)
        x->setLabelsAngle(-40);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis *y = CountAxis(highest * 1.15, u"Брой опити"_s);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    chart->legend()->hide();
    return chart;
}

// One point per question that someone saw, labelled with its bank number; questions flagged
// for review in red. The line at discrimination 0 marks where a question starts to mislead.
QChart *ScatterChart(const Report &report)
{
    QChart *chart = NewChart(ChartTitle(ChartKind::FacilityDiscrimination));
    auto *x = new QValueAxis;
    x->setRange(0, 1);
    x->setTickCount(6);
    x->setLabelFormat(u"%.1f"_s);
    x->setTitleText(u"Дял верни отговори"_s);
    auto *y = new QValueAxis;
    y->setRange(-1, 1);
    y->setTickCount(5);
    y->setLabelFormat(u"%.1f"_s);
    y->setTitleText(u"Дискриминация"_s);
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);

    auto *zero = new QLineSeries;
    zero->append(0, 0);
    zero->append(1, 0);
    zero->setPen(QPen(Qt::gray, 1, Qt::DashLine));
    chart->addSeries(zero);
    zero->attachAxis(x);
    zero->attachAxis(y);

    bool anyFlagged = false, anyPlain = false;
    for (const ItemStats &item : report.items) {
        if (!item.facility || !item.discrimination)
            continue;
        const bool flagged = !item.flags.isEmpty();
        auto *point = new QScatterSeries;
        point->setName(flagged ? u"За преглед"_s : u"Без забележки"_s);
        point->setColor(flagged ? Flagged : Plain);
        point->setBorderColor(flagged ? Flagged : Plain);
        point->setMarkerSize(9);
        point->append(*item.facility, *item.discrimination);
        point->setPointLabelsFormat(QString::number(item.bankNumber));
        point->setPointLabelsVisible(true);
        point->setPointLabelsClipping(false);
        chart->addSeries(point);
        point->attachAxis(x);
        point->attachAxis(y);
        // One legend entry per colour.
        const bool first = flagged ? !anyFlagged : !anyPlain;
        (flagged ? anyFlagged : anyPlain) = true;
        for (QLegendMarker *marker : chart->legend()->markers(point))
            marker->setVisible(first);
    }
    for (QLegendMarker *marker : chart->legend()->markers(zero))
        marker->setVisible(false);
    return chart;
}

QChart *SecondsChart(const Report &report)
{
    QChart *chart = NewChart(ChartTitle(ChartKind::SecondsPerQuestion));
    auto *mean = new QBarSet(u"Средно"_s);
    mean->setColor(Plain);
    auto *median = new QBarSet(u"Медиана"_s);
    median->setColor(Median);
    QStringList numbers;
    double highest = 0;
    for (const ItemStats &item : report.items) {
        if (item.seen == 0)
            continue; // no time to show
        numbers << QString::number(item.bankNumber);
        *mean << item.meanSeconds.value_or(0);
        *median << item.medianSeconds.value_or(0);
        highest = std::max({highest, item.meanSeconds.value_or(0), item.medianSeconds.value_or(0)});
    }
    auto *series = new QBarSeries;
    series->append(mean);
    series->append(median);
    chart->addSeries(series);
    auto *x = new QBarCategoryAxis;
    x->append(numbers);
    x->setTitleText(u"Въпрос (№ в банката)"_s);
    QFont small = x->labelsFont();
    small.setPointSizeF(numbers.size() > 15 ? 6.5 : 8);
    x->setLabelsFont(small);
    chart->addAxis(x, Qt::AlignBottom);
    series->attachAxis(x);
    QValueAxis *y = CountAxis(highest * 1.1, u"Секунди"_s);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(y);
    return chart;
}

} // namespace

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

QChart *MakeChart(ChartKind kind, const Report &report)
{
    switch (kind) {
    case ChartKind::GradeDistribution:
        return GradeChart(report);
    case ChartKind::FacilityDiscrimination:
        return ScatterChart(report);
    case ChartKind::SecondsPerQuestion:
        return SecondsChart(report);
    }
    return nullptr;
}

void RenderChart(QChart *chart, QPainter *painter, const QRectF &target, const QSizeF &designSize)
{
    QGraphicsScene scene;
    scene.addItem(chart);
    chart->setGeometry(QRectF(QPointF(0, 0), designSize));
    scene.setSceneRect(QRectF(QPointF(0, 0), designSize));
    scene.render(painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
    scene.removeItem(chart);
}

} // namespace dlt::results
