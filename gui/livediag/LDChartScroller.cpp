#include "gui/livediag/LDChartScroller.h"

#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>

LDChartScroller::LDChartScroller(QObject* parent)
    : QObject(parent)
{
}

void LDChartScroller::setSeries(QObject* series)
{
    if (series == m_series)
        return;
    m_series = series;
    emit seriesChanged();
}

void LDChartScroller::setAxis(QObject* axis)
{
    if (axis == m_axis)
        return;
    m_axis = axis;
    emit axisChanged();
}

void LDChartScroller::setShownSeconds(double seconds)
{
    if (seconds == m_shownSeconds)
        return;
    m_shownSeconds = seconds;
    emit shownSecondsChanged();
}

void LDChartScroller::setPointLimit(int limit)
{
    if (limit == m_pointLimit || limit < 1)
        return;
    m_pointLimit = limit;
    emit pointLimitChanged();
}

void LDChartScroller::addPoint(double time, double value)
{
    auto* series = qobject_cast<QtCharts::QXYSeries*>(m_series.data());
    if (!series)
        return;
    auto* axis = qobject_cast<QtCharts::QValueAxis*>(m_axis.data());
    if (time <= m_shownSeconds || !axis) {
        series->append(time, value);
        return;
    }
    QVector<QPointF> points = series->pointsVector();
    points.append(QPointF(time, value));
    if (points.size() > m_pointLimit)
        points.erase(points.begin(), points.end() - m_pointLimit);
    axis->setRange(time - m_shownSeconds, time);
    series->replace(points);
}
