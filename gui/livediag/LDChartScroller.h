#pragma once

#include <QObject>
#include <QPointer>

// Scrolls one chart of the live-diagnostics window: a new point is
// appended, and once the chair's clock is past the shown seconds the x axis
// shows the last shownSeconds and the series keeps at most pointLimit
// points. It changes the axis and the series once each per point (QML's
// min, max, append and remove would relayout the chart four times).
//
// Thread affinity: GUI thread, with the chart it scrolls.
class LDChartScroller : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QObject* series READ series WRITE setSeries NOTIFY seriesChanged)
    Q_PROPERTY(QObject* axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(double shownSeconds READ shownSeconds WRITE setShownSeconds NOTIFY shownSecondsChanged)
    Q_PROPERTY(int pointLimit READ pointLimit WRITE setPointLimit NOTIFY pointLimitChanged)

public:
    explicit LDChartScroller(QObject* parent = nullptr);

    // An XY series and its value axis; other objects are left alone.
    QObject* series() const { return m_series; }
    void setSeries(QObject* series);
    QObject* axis() const { return m_axis; }
    void setAxis(QObject* axis);
    double shownSeconds() const { return m_shownSeconds; }
    void setShownSeconds(double seconds);
    int pointLimit() const { return m_pointLimit; }
    void setPointLimit(int limit);

    Q_INVOKABLE void addPoint(double time, double value);

signals:
    void seriesChanged();
    void axisChanged();
    void shownSecondsChanged();
    void pointLimitChanged();

private:
    QPointer<QObject> m_series;
    QPointer<QObject> m_axis;
    double m_shownSeconds = 10;
    int m_pointLimit = 200;
};
