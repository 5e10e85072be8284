// The live-diagnostics charts under a busy chair's load, in a real window
// (run it under scripts/xvfb-run-test): 40 streams at 20 Hz for 60 s, 12
// of them charted (200 points, 10 s each). Prints the frame figures and
// fails when the mean frame takes longer than a 60 Hz frame or the 99th
// percentile longer than 50 ms.
#include "tests/gui/window/LiveDiagnosticsLoad.h"
#include "tests/support/TestEnvironment.h"

#include "gui/registration/QmlRegistration.h"
#include "gui/startup/AppIdentity.h"

#include <QApplication>
#include <QQmlEngine>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    KivoTest::prepareProcessEnvironment();
    AppIdentity::setIdentity();
    QApplication app(argc, argv);
    KivoTest::prepareApplication();
    QmlRegistration::registerAll();
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
    QQmlEngine engine;
    LiveDiagnosticsLoad load(engine, 40, 12);
    if (!load.ready()) {
        std::fprintf(stderr, "the drive page did not load\n");
        return 2;
    }
    const LiveDiagnosticsLoad::Figures figures = load.run(std::chrono::seconds(seconds), 20);
    std::printf("live diagnostics, 40 streams at 20 Hz for %d s over %d charts:\n", seconds, figures.charts);
    std::printf("  frames %d, frame time mean %.2f ms, p99 %.2f ms; frame interval p99 %.2f ms\n", figures.frames,
                figures.meanFrameMs, figures.p99FrameMs, figures.p99IntervalMs);
    std::printf("  one batch of samples on the GUI thread: mean %.2f ms, p99 %.2f ms; fullest chart %d points\n",
                figures.meanBatchMs, figures.p99BatchMs, figures.largestSeries);
    const bool met = figures.meanFrameMs < 16.7 && figures.p99FrameMs < 50.0 && figures.largestSeries <= 200;
    std::printf("  budget (mean < 16.7 ms, p99 < 50 ms): %s\n", met ? "met" : "missed");
    return met ? 0 : 1;
}
