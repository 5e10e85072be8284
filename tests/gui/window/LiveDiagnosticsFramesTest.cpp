// The frame budget of the live-diagnostics charts under the load of a busy
// chair, in a short run (bench/gui/window holds the full minute and the
// strict mean).
#include "tests/gui/window/LiveDiagnosticsLoad.h"

#include "gui/registration/QmlRegistration.h"

#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

// The address sanitizer makes every frame about three times as slow: the
// bounds still catch a page that stalls, not the budget.
#ifdef __SANITIZE_ADDRESS__
constexpr double Slowdown = 3.0;
#else
constexpr double Slowdown = 1.0;
#endif

} // namespace

TEST(LiveDiagnosticsFrames, FortyStreamsAt20HzOverTwelveChartsDrawOnWithinTheirPointLimit)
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
    EXPECT_GT(figures.frames, int(20 / Slowdown));
    EXPECT_LE(figures.largestSeries, 200);
    // The feeding timer runs late on a loaded (sanitizer) machine.
    EXPECT_GE(figures.largestSeries, 20) << "at least a quarter of 4 s of 20 samples a second";
    // Software GL on a machine shared with builds and other window tests:
    // only a page that stalls fails here. The benchmark binary holds the
    // budget (16.7 ms mean, 50 ms p99) on a quiet machine.
    EXPECT_LT(figures.meanFrameMs, 100.0 * Slowdown);
    EXPECT_LT(figures.p99FrameMs, 400.0 * Slowdown);
    std::cout << "frames " << figures.frames << ", mean " << figures.meanFrameMs << " ms, p99 " << figures.p99FrameMs
              << " ms, p99 interval " << figures.p99IntervalMs << " ms, batch mean " << figures.meanBatchMs
              << " ms, p99 " << figures.p99BatchMs << " ms\n";
}
