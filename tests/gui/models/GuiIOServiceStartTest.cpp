// The Bluetooth service start from the bridge: on a worker, with the busy
// indicator sent straight to QML, never through the engine thread's
// multi-step progress state.
#include "tests/support/QueuedSignalSpy.h"
#include "gui/bridge/GuiIO.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/gui/FakeKivoEngine.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <future>

namespace {

// A service start that blocks until the test releases it.
struct HeldStart
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<QThread*> ranOn{nullptr};
    std::atomic<int> calls{0};
    std::atomic<bool> elevate{false};
    bool result = true;

    std::function<bool(bool)> function()
    {
        return [this](bool elevateIfDenied) {
            ranOn = QThread::currentThread();
            elevate = elevateIfDenied;
            ++calls;
            released.wait();
            return result;
        };
    }
};

} // namespace

TEST(GuiIOServiceStart, TheStartRunsOnAWorkerAndEndsTheBusyIndicatorWithItsResult)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr, [] { return false; });
    HeldStart start;
    io.setBluetoothServiceStart(start.function());
    QSignalSpy setup(&io, &GuiIO::setupPB_qml);
    QSignalSpy update(&io, &GuiIO::updatePB_qml);
    QSignalSpy running(&io, &GuiIO::isBluetoothServiceRunningChanged);
    QueuedSignalSpy done(&io, &GuiIO::success);

    io.startBluetoothService(); // returns while the start still blocks
    ASSERT_EQ(setup.count(), 1);
    EXPECT_EQ(setup.at(0).at(1).toString(), QStringLiteral("gui.status.starting_bthserv"));
    EXPECT_EQ(setup.at(0).at(2).value<PBType>(), Spinner);
    EXPECT_TRUE(done.isEmpty());
    // A second request while the first runs starts nothing more.
    io.startBluetoothService();
    EXPECT_EQ(setup.count(), 1);

    start.release.set_value();
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return done.count() == 1; }));
    EXPECT_EQ(start.calls.load(), 1);
    EXPECT_TRUE(start.elevate.load());
    EXPECT_NE(start.ranOn.load(), QThread::currentThread());
    ASSERT_EQ(running.count(), 1);
    EXPECT_TRUE(running.at(0).at(0).toBool());
    EXPECT_TRUE(io.isBluetoothServiceRunning());
    EXPECT_TRUE(done.at(0).at(0).toBool());
    ASSERT_FALSE(update.isEmpty());
    EXPECT_EQ(update.at(0).at(0).toInt(), -1);
}

// While the engine runs a multi-step task its progress state is its own:
// the start shows the plain busy indicator and the engine's next step
// counts on from where it was.
TEST(GuiIOServiceStart, TheEnginesMultiStepProgressIsLeftAlone)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr, [] { return true; });
    io.setBluetoothServiceStart([](bool) { return false; });
    io.startMultiplePB();
    io.setMultiplePBStepCount(2);
    io.setupPB(QStringLiteral("step one"), Progress);
    QSignalSpy update(&io, &GuiIO::updatePB_qml);
    QSignalSpy running(&io, &GuiIO::isBluetoothServiceRunningChanged);
    QueuedSignalSpy done(&io, &GuiIO::success);
    io.startBluetoothService();
    ASSERT_EQ(update.count(), 1);
    EXPECT_EQ(update.at(0).at(0).toInt(), -1);
    EXPECT_EQ(update.at(0).at(1).toInt(), -2);
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return done.count() == 1; }));
    // A failed start reports the service stopped and still ends the indicator.
    ASSERT_EQ(running.count(), 1);
    EXPECT_FALSE(io.isBluetoothServiceRunning());
    update.clear();
    io.setupPB(QStringLiteral("step two"), Progress);
    ASSERT_EQ(update.count(), 1);
    EXPECT_EQ(update.at(0).at(0).toInt(), 50);
}

TEST(GuiIOServiceStart, WithoutAStartFunctionTheStartFails)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr, [] { return false; });
    QSignalSpy running(&io, &GuiIO::isBluetoothServiceRunningChanged);
    QueuedSignalSpy done(&io, &GuiIO::success);
    io.startBluetoothService();
    ASSERT_TRUE(KivoTest::processEventsUntil([&] { return done.count() == 1; }));
    EXPECT_TRUE(running.isEmpty());
    EXPECT_FALSE(io.isBluetoothServiceRunning());
}
