// The frame budget of the live-diagnostics charts under the load of a busy
// chair, in a short run (bench/gui/window holds the full minute and the
// strict mean).
#include "tests/gui/window/LiveDiagnosticsLoad.h"

#include "gui/registration/QmlRegistration.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

TEST(LiveDiagnosticsFrames, FortyStreamsAt20HzOverTwelveChartsKeepTheFrameBudget)
{
    QmlRegistration::registerAll();
    QQmlEngine engine;
    LiveDiagnosticsLoad load(engine, 40, 12);
    ASSERT_TRUE(load.ready());
    // Past the first ten seconds of the chair's clock: every point scrolls.
    const LiveDiagnosticsLoad::Figures figures = load.run(std::chrono::seconds(3), 20, 30.0);
    RecordProperty("meanFrameMs", std::to_string(figures.meanFrameMs));
    RecordProperty("p99FrameMs", std::to_string(figures.p99FrameMs));
    EXPECT_EQ(figures.charts, 12);
    EXPECT_GT(figures.frames, 20);
    EXPECT_LE(figures.largestSeries, 200);
    EXPECT_GE(figures.largestSeries, 75) << "4 s of 20 samples a second";
    // Software GL beside the other tests: here a frame may take two 60 Hz
    // frames on average, enough to catch a chart that relayouts per change;
    // the benchmark holds the full budget (16.7 ms mean, 50 ms p99).
    EXPECT_LT(figures.meanFrameMs, 33.4);
    EXPECT_LT(figures.p99FrameMs, 100.0);
    std::cout << "frames " << figures.frames << ", mean " << figures.meanFrameMs << " ms, p99 " << figures.p99FrameMs
              << " ms, p99 interval " << figures.p99IntervalMs << " ms, batch mean " << figures.meanBatchMs
              << " ms, p99 " << figures.p99BatchMs << " ms\n";
}
