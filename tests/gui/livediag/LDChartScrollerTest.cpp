// The scrolling of a live-diagnostics chart: the first ten seconds grow
// the series on a fixed axis, later points move the axis with the newest
// time and keep at most 200 points.
#include "gui/livediag/LDChartScroller.h"

#include <QtCharts/QLineSeries>
#include <QtCharts/QValueAxis>

#include <gtest/gtest.h>

TEST(LDChartScroller, KeepsTheLastTenSecondsAndAtMost200Points)
{
    QtCharts::QLineSeries series;
    QtCharts::QValueAxis axis;
    axis.setRange(0, 10);
    LDChartScroller scroller;
    scroller.setSeries(&series);
    scroller.setAxis(&axis);
    struct Step
    {
        int points; // fed so far, 20 a second
        int count;
        double min;
        double max;
    };
    const Step steps[] = {{100, 100, 0, 10}, {200, 200, 0, 10}, {201, 200, 0.05, 10.05}, {260, 200, 3.0, 13.0}};
    int fed = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.points);
        for (; fed < step.points; ++fed)
            scroller.addPoint((fed + 1) * 0.05, fed);
        EXPECT_EQ(series.count(), step.count);
        EXPECT_NEAR(axis.min(), step.min, 1e-9);
        EXPECT_NEAR(axis.max(), step.max, 1e-9);
        EXPECT_EQ(series.at(series.count() - 1).y(), fed - 1) << "the newest point is last";
    }
    EXPECT_NEAR(series.at(0).x(), 61 * 0.05, 1e-9) << "the oldest points went first";

    // Without an axis the series only grows; without a series nothing happens.
    QtCharts::QLineSeries bare;
    LDChartScroller alone;
    alone.setSeries(&bare);
    alone.addPoint(20, 1);
    EXPECT_EQ(bare.count(), 1);
    LDChartScroller empty;
    empty.addPoint(20, 1);
}
