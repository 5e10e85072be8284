// The link's lifecycle seen from the engine: connecting to the simulated
// chair over the simulated radio, the state reports, closing and cleaning
// up, and chairs that connect in.
#include "tests/engine/EngineRig.h"

#include "tests/support/LogCapture.h"

#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using KivoComms::KivoWheelchair;
using State = KivoComms::KivoWheelchairConnection::State;

namespace {

class EngineConnection : public ::testing::Test
{
protected:
    EngineConnection()
        : rig(false)
    {
        device = rig.plugInChair();
        rig.start();
    }

    EngineRig rig;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> device;
};

} // namespace

TEST_F(EngineConnection, ConnectsToTheChairWithAFreshRemoteSystemAndClosesCleanly)
{
    const uint before = rig.engine().remoteSystem() ? rig.engine().remoteSystem()->handle() : 0;
    ASSERT_TRUE(rig.connectChair());
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    EXPECT_TRUE(rig.engine().isConnected());
    EXPECT_EQ(rig.engine().connectionState(), State::Connected);
    const auto system = rig.engine().remoteSystem();
    ASSERT_TRUE(system);
    EXPECT_NE(system->handle(), before);
    EXPECT_EQ(rig.engine().lastActiveUserFunction(), -1);

    bool closed = false;
    rig.runTask([&closed](KivoEngine* engine) { closed = engine->disconnectRemoteConnection(false); });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_FALSE(rig.engine().connectionRecord());
    EXPECT_EQ(rig.engine().connectionState(), State::Disconnected);
    EXPECT_GE(rig.count(QStringLiteral("kskDisconnected")), 1);
}

TEST_F(EngineConnection, AnUnknownAddressFailsWithoutACodeOrALink)
{
    bool ok = true;
    int code = -1;
    rig.runTask([&](KivoEngine* e) {
        ok = e->connectWithoutOpening(QStringLiteral("0A:0B:0C:0D:0E:0F"));
        code = e->taskErrorCode();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, EngineError::None);
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_EQ(rig.count(QStringLiteral("opened 1")), 0);
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished functor failed 0")));
}

TEST_F(EngineConnection, TheStartUpInquiryMakesTheChairKnownByItsAddressInAnyCase)
{
    const QString address = device->address().toString();
    const KivoWheelchair chair = rig.engine().chairForAddress(address.toLower());
    EXPECT_EQ(chair.name, device->name().toStdString());
    EXPECT_EQ(chair.address, address.toLower().toStdString());
    EXPECT_EQ(chair.transport, KivoWheelchair::Bluetooth);
    bool ok = false;
    rig.runTask([&](KivoEngine* e) { ok = e->connectWithoutOpening(address); });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(rig.engine().isConnected());
}

TEST_F(EngineConnection, AKeyWithoutTheChairServiceEndsWithConnectFailedAndOneCleanUp)
{
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    const KivoWheelchair away{"Chair B", "0A:0B:0C:0D:0E:10", KivoWheelchair::Bluetooth, 0};
    rig.radio().addKey(QBluetoothAddress(QString::fromStdString(away.address)), QStringLiteral("Chair B"), true,
                       false);
    bool ok = true;
    int code = -1;
    rig.runTask([&](KivoEngine* e) {
        ok = e->connectWithoutOpening(away);
        code = e->taskErrorCode();
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(code, EngineError::ConnectFailed);
    // The clean-up is queued by the link's report, which may come a moment
    // after the task ended.
    EXPECT_TRUE(RadioRig::waitUntil(
        [&] { return !log.messages().filter(QStringLiteral("cleanup after disconnect")).isEmpty(); }, 10000));
    rig.runTask([](KivoEngine*) {});
    EXPECT_EQ(log.messages().filter(QStringLiteral("cleanup after disconnect")).size(), 1);
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_GE(log.messages(QtWarningMsg).filter(QStringLiteral("connection failed")).size(), 1);
}

TEST_F(EngineConnection, ALinkAlreadyUpCannotBeInitiatedAgain)
{
    ASSERT_TRUE(rig.connectChair());
    int code = -1;
    rig.runTask([&](KivoEngine* e) {
        e->connectWithoutOpening(rig.chairRecord());
        code = e->taskErrorCode();
    });
    EXPECT_EQ(code, EngineError::ConnectFailedBluetoothInterface);
}

TEST_F(EngineConnection, StateWaitsAreBoundedEndAtLinkLossAndSignalsComeWithoutTheLock)
{
    ASSERT_TRUE(rig.connectChair());
    KivoEngine& engine = rig.engine();
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(engine.waitForConnectionState(State::Disconnecting, 100));
    EXPECT_GE(timer.elapsed(), 100);
    EXPECT_LT(timer.elapsed(), 5000);

    // A receiver that waits for a state itself would hang on a held mutex.
    // Its count is shared: the loss's queued clean-up signals again, on the
    // engine thread, after this test has returned.
    const auto heard = std::make_shared<std::atomic<int>>(0);
    const QMetaObject::Connection receiver = QObject::connect(
        &engine, &KivoEngine::statusChanged, &engine,
        [&engine, heard] {
            engine.waitForConnectionState(State::Connected, 1);
            ++*heard;
        },
        Qt::DirectConnection);
    std::atomic<bool> ended{false};
    std::thread waiter([&] {
        engine.waitForConnectionState(State::Disconnecting, 20000);
        ended = true;
    });
    timer.restart();
    std::thread([&] { engine.connection_callback(State::Disconnected); }).join();
    waiter.join();
    EXPECT_TRUE(ended);
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_GE(heard->load(), 1);
    QObject::disconnect(receiver);
}

TEST_F(EngineConnection, IncomingChairsAreDecidedOnTheEngineThread)
{
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    const KivoWheelchair expected{"Chair A", "0a:0b:0c:0d:0e:0f", KivoWheelchair::Bluetooth, 0};
    const KivoWheelchair foreign{"Chair C", "0A:0B:0C:0D:0E:99", KivoWheelchair::Bluetooth, 0};
    const auto handler = rig.engine().incomingConnectionHandler(expected);

    // Held in a task that runs no events, the engine has not decided yet.
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    rig.engine().enqueue(QueueItem::function([&](KivoEngine*) {
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    ASSERT_TRUE(RadioRig::waitUntil([&] { return holding.load(); }, 10000));
    std::thread([&] { handler(foreign); }).join();
    EXPECT_TRUE(log.messages().filter(QStringLiteral("ignoring connection from")).isEmpty());
    release = true;
    ASSERT_TRUE(RadioRig::waitUntil(
        [&] { return !log.messages().filter(QStringLiteral("ignoring connection from")).isEmpty(); }, 10000));
    EXPECT_FALSE(rig.engine().connection());

    // The same address in other letters is the expected chair: nothing
    // ignores it (no link came in, so none is taken). A foreign chair after
    // it marks when the engine has decided both.
    const auto ignoredCount = [&log] { return log.messages().filter(QStringLiteral("ignoring connection from")).size(); };
    const int ignored = ignoredCount();
    handler({"Chair A", "0A:0B:0C:0D:0E:0F", KivoWheelchair::Bluetooth, 0});
    handler(foreign);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return ignoredCount() == ignored + 1; }, 10000));
    EXPECT_EQ(rig.count(QStringLiteral("kskConnectedFromListen")), 0);

    // No address to compare with: refused in command-line mode.
    const auto refusals = [&log] { return log.messages(QtWarningMsg).filter(QStringLiteral("no address expected")).size(); };
    rig.engine().incomingConnectionHandler({})(foreign);
    EXPECT_TRUE(RadioRig::waitUntil([&] { return refusals() == 1; }, 10000));
    EXPECT_FALSE(rig.engine().connection());

    // With a user to ask: taken only after a yes.
    rig.engine().setCliMode(false);
    rig.answerDialogs({{1, 0}});
    rig.engine().incomingConnectionHandler({})(foreign);
    rig.engine().incomingConnectionHandler({})(foreign);
    EXPECT_TRUE(rig.waitForCount(QStringLiteral("question gui.dialog.accept_incoming_chair.title"), 2));
    // The refusal without a yes is an "ignoring" line too.
    handler(foreign);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return ignoredCount() == ignored + 3; }, 10000));
    EXPECT_EQ(log.messages().filter(QStringLiteral("not confirmed")).size(), 1);
    EXPECT_EQ(refusals(), 1);
}

TEST_F(EngineConnection, TheDeviceSearchShowsItsProgressAndForgettingNeedsAKnownDevice)
{
    rig.engine().enqueue(QueueItem::make(QStringLiteral("deviceSearch"), 0, QueueNotify::NOTIFY));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished deviceSearch ok 0")));
    EXPECT_EQ(rig.count(QStringLiteral("progressStart KivoEngine.status.searching_for_bluetooth_devices 0")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("progressUpdate 100")), 1);

    rig.engine().enqueue(QueueItem::make(QStringLiteral("forgetDevice"), 0, QueueNotify::NOTIFY,
                                         QStringLiteral("0A:0B:0C:0D:0E:44")));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished forgetDevice failed 12")));

    rig.engine().enqueue(QueueItem::make(QStringLiteral("doBenchmark"), 0, QueueNotify::NOTIFY, uint(64), uint(0)));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished doBenchmark failed 21")));
    ASSERT_TRUE(rig.connectChair());
    rig.engine().enqueue(QueueItem::make(QStringLiteral("doBenchmark"), 0, QueueNotify::NOTIFY, uint(64), uint(0)));
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished doBenchmark ok 0")));
}

TEST_F(EngineConnection, AMutedDisconnectEmitsNoProgressAndRestoresTheMuteFlag)
{
    ASSERT_TRUE(rig.connectChair());
    bool mutedAfter = true;
    rig.runTask([&mutedAfter](KivoEngine* e) {
        e->setMuted(false);
        e->disconnectRemoteConnection(true);
        e->startGenericProgress();
        mutedAfter = e->muted();
    });
    EXPECT_FALSE(mutedAfter);
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_EQ(rig.count(QStringLiteral("progressStart KivoEngine.status.generic_action 1")), 1);

    // Without a link only live update goes off.
    bool ok = false;
    rig.runTask([&ok](KivoEngine* e) { ok = e->disconnectRemoteConnection(false); });
    EXPECT_TRUE(ok);
}

// The link's "disconnected" report queues a clean-up that the disconnect
// has already done itself; when that copy runs, a new link may be up.
TEST_F(EngineConnection, AStaleCleanUpLeavesTheNextLinkAlone)
{
    ASSERT_TRUE(rig.connectChair());
    bool reconnected = false;
    rig.runTask([&](KivoEngine* e) {
        e->disconnectRemoteConnection(true);
        reconnected = e->connectWithoutOpening(rig.chairRecord());
    });
    ASSERT_TRUE(reconnected);
    // The queued copies have run by the end of the next task.
    rig.runTask([](KivoEngine*) {});
    EXPECT_TRUE(rig.engine().isConnected());
    ASSERT_TRUE(rig.engine().connection());

    // Closed and opened again: the link was not lost track of.
    int code = -1;
    bool again = false;
    rig.runTask([&](KivoEngine* e) {
        e->disconnectRemoteConnection(true);
        again = e->connectWithoutOpening(rig.chairRecord());
        code = e->taskErrorCode();
    });
    EXPECT_TRUE(again);
    EXPECT_EQ(code, EngineError::None);
}

TEST_F(EngineConnection, ADisconnectTaskFollowedAtOnceByAConnectAndHandshakeKeepsTheNewLink)
{
    ASSERT_TRUE(rig.connectChair());
    std::atomic<bool> connected{false};
    std::atomic<bool> shook{false};
    std::atomic<bool> linkAfter{false};
    // Queued back to back from the engine thread, so the loop never idles
    // between them: the stale clean-up can only run inside the handshake.
    rig.runTask([&](KivoEngine* e) {
        e->enqueue(QueueItem::function([](KivoEngine* engine) { engine->disconnectRemoteConnection(false); },
                                       QueuePriority::DEFAULT, QueueNotify::NOTIFY));
        e->enqueue(QueueItem::function(
            [&](KivoEngine* engine) {
                connected = engine->connectWithoutOpening(rig.chairRecord());
                shook = connected && engine->performHandshake();
                linkAfter = static_cast<bool>(engine->connection());
                rig.record(QStringLiteral("reconnect done"));
            },
            QueuePriority::DEFAULT, QueueNotify::NOTIFY));
    });
    ASSERT_TRUE(rig.waitFor(QStringLiteral("reconnect done")));
    EXPECT_TRUE(connected);
    EXPECT_TRUE(shook);
    EXPECT_TRUE(linkAfter);
    rig.runTask([](KivoEngine*) {});
    EXPECT_TRUE(rig.engine().isConnected());
    EXPECT_TRUE(rig.engine().connectionRecord());
}

// A chair that reboots drops the link and calls back on the same link
// object; the clean-up the drop queued comes too late to apply.
TEST_F(EngineConnection, TheCleanUpOfALossIsSkippedOnceTheLinkIsBack)
{
    ASSERT_TRUE(rig.connectChair());
    rig.runTask([](KivoEngine* e) { e->performHandshake(); });
    ASSERT_TRUE(rig.engine().connectionRecord());
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    // Held in a task that runs no events: the clean-up stays queued while
    // the link reports its loss and its return.
    std::atomic<bool> release{false};
    std::atomic<bool> holding{false};
    rig.engine().enqueue(QueueItem::function([&](KivoEngine*) {
        holding = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    ASSERT_TRUE(RadioRig::waitUntil([&] { return holding.load(); }, 10000));
    std::thread([&] {
        rig.engine().connection_callback(State::Disconnected);
        rig.engine().connection_callback(State::Connected);
    }).join();
    release = true;
    // The queued copy has run (or been skipped) once it logged.
    ASSERT_TRUE(RadioRig::waitUntil(
        [&] {
            return !log.messages().filter(QStringLiteral("clean-up of an earlier link skipped")).isEmpty()
                   || !log.messages().filter(QStringLiteral("cleanup after disconnect")).isEmpty();
        },
        10000));
    rig.runTask([](KivoEngine*) {});
    EXPECT_TRUE(log.messages().filter(QStringLiteral("cleanup after disconnect")).isEmpty());
    EXPECT_TRUE(rig.engine().connection());
    EXPECT_TRUE(rig.engine().connectionRecord());
    EXPECT_EQ(rig.engine().connectionState(), State::Connected);
}
