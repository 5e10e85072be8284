// The simulated chair reached as the program reaches a chair: found by an
// inquiry of the transport manager, paired and connected over the simulated
// radio, asked the ladder's first requests as synchronous requests, rebooted
// by a mode switch and taken over when it calls back (or called again when
// nobody listened), and its scripted faults ending as the worker's rules say.
// Everything runs on the radio's hand-moved clock.
#include "tests/comms/RadioRig.h"

#include "simulator/ChairRadioDevice.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/messages/Messages.h"

#include "KivoCommon/ReadyFlag.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using KivoChairSim::ChairRadioDevice;
using KivoChairSim::SimulatedChair;
using State = KivoWheelchairConnection::State;

namespace {

class ChairRadioRun : public ::testing::Test
{
protected:
    ChairRadioRun()
        : chair(std::make_shared<SimulatedChair>())
        , device(ChairRadioDevice::plugIn(rig.kit, chair))
        , manager(KivoTransportManager::create(rig.task(), rig.linkClock))
    {
    }

    ~ChairRadioRun() override
    {
        connection.reset();
        manager->shutdown();
    }

    // The chair as the inquiry finds it.
    KivoWheelchair discover()
    {
        for (const KivoWheelchair& found : manager->discoverDevices(KivoWheelchair::Bluetooth, false))
            if (found.address == device->address().toString().toStdString())
                return found;
        return {};
    }

    // Connects (again) and waits until the outcome is told.
    bool connect()
    {
        if (!connection)
            connection = manager->getConnection(discover());
        const std::size_t before = states.states().size();
        if (!connection || !connection->connect(states.callback()))
            return false;
        RadioRig::waitUntil([&] {
            const std::vector<State> seen = states.states();
            return seen.size() > before + 1 && (seen.back() == State::Connected || seen.back() == State::Disconnected);
        });
        return connection->isConnected();
    }

    template <typename Kind, typename... Args>
    std::unique_ptr<typename Kind::Reply> ask(Args&&... args)
    {
        auto reply = connection->sync_transaction<Kind>(std::forward<Args>(args)...);
        EXPECT_TRUE(isReplyOk(reply)) << messageKindName(Kind::Type);
        return reply;
    }

    // The handshake, heartbeat, node list and each node's version.
    std::vector<uint8_t> ladder()
    {
        const auto version = ask<ToolVersion>();
        EXPECT_TRUE(version && version->powered);
        EXPECT_TRUE(ask<Heartbeat>());
        std::vector<uint8_t> ids;
        if (const auto nodes = ask<RequestNodeId>())
            for (const NodeIdEntry& entry : nodes->entries) {
                ids.push_back(entry.nodeId);
                EXPECT_TRUE(ask<RequestVersionInfo>(entry.nodeId, VersionInformation::NodeVersionInfo));
            }
        return ids;
    }

    // The chair acknowledges the switch, hangs up and goes away to reboot.
    void switchModeAndLoseTheLink(RequestModeSwitch::SwitchMode mode)
    {
        const auto switched = ask<RequestModeSwitch>(mode);
        ASSERT_TRUE(switched);
        EXPECT_EQ(switched->statusCode, 0);
        rig.advance(ChairRadioDevice::CloseGapMs);
        ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == State::Disconnected; }));
        EXPECT_TRUE(device->isAway());
    }

    RadioRig rig;
    const std::shared_ptr<SimulatedChair> chair;
    const std::shared_ptr<ChairRadioDevice> device;
    std::shared_ptr<KivoTransportManager> manager;
    std::shared_ptr<KivoWheelchairConnection> connection;
    StateLog states;
};

struct Outcome
{
    int error = -1;
    std::size_t sends = 0;
};

} // namespace

TEST_F(ChairRadioRun, ChairIsFoundPairedAndAnswersTheLadder)
{
    const KivoWheelchair found = discover();
    EXPECT_EQ(QString::fromStdString(found.name), device->name());
    EXPECT_FALSE(rig.kit->isDevicePaired(device->address()));
    ASSERT_TRUE(connect());
    EXPECT_TRUE(rig.kit->isDevicePaired(device->address()));
    EXPECT_EQ(ladder(), (std::vector<uint8_t>{16, 1, 2, 3}));
    EXPECT_EQ(device->linksOpened(), 1);
}

TEST_F(ChairRadioRun, ModeSwitchRebootsTheChairWhichCallsBackAndIsTakenOver)
{
    ASSERT_TRUE(connect());
    ASSERT_TRUE(ask<ToolVersion>());
    ASSERT_TRUE(manager->listen(KivoWheelchair::Bluetooth, {}));
    ASSERT_TRUE(rig.waitForListeningService());
    ASSERT_TRUE(connection->listen());

    switchModeAndLoseTheLink(RequestModeSwitch::FirmwareUpgradeMode);
    rig.advance(500);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == State::Connected; }));
    EXPECT_EQ(device->callsIn(), 1);
    EXPECT_EQ(states.states(), (std::vector<State>{State::Connecting, State::Connected, State::Disconnecting,
                                                   State::Disconnected, State::Connected}));

    // The worker carries on over the link that came in, handshake first.
    const auto version = ask<ToolVersion>();
    ASSERT_TRUE(version);
    EXPECT_TRUE(version->firmwareUpgradeMode);
    EXPECT_TRUE(ask<Heartbeat>());
    EXPECT_EQ(manager->getConnection(discover()), connection);
    EXPECT_TRUE(manager->stopListening(KivoWheelchair::Bluetooth));
    EXPECT_TRUE(connection->isConnected()) << "the link taken over is no longer the listener's";
    EXPECT_TRUE(ask<Heartbeat>());
}

TEST_F(ChairRadioRun, ChairBackBeforeTheProgramListensCallsAgainAndIsTakenOver)
{
    ASSERT_TRUE(connect());
    switchModeAndLoseTheLink(RequestModeSwitch::NormalMode);
    rig.advance(500);
    EXPECT_FALSE(device->isAway());
    EXPECT_EQ(device->callsIn(), 0) << "no service to call yet";
    ASSERT_TRUE(manager->listen(KivoWheelchair::Bluetooth, {}));
    ASSERT_TRUE(rig.waitForListeningService());
    ASSERT_TRUE(connection->listen());
    rig.advance(ChairRadioDevice::CallInRetryMs);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == State::Connected; }));
    EXPECT_EQ(device->callsIn(), 1);
    EXPECT_FALSE(ask<ToolVersion>()->firmwareUpgradeMode);
    // Taken: it calls no more.
    rig.advance(ChairRadioDevice::CallInRetryMs * 2);
    EXPECT_EQ(device->callsIn(), 1);
}

TEST_F(ChairRadioRun, ChairNobodyListenedForIsCalledAgainOnceItIsBack)
{
    ASSERT_TRUE(connect());
    switchModeAndLoseTheLink(RequestModeSwitch::NormalMode);
    bool available = false;
    QObject context;
    auto* bluetooth = dynamic_cast<KivoBluetoothConnection*>(connection.get());
    ASSERT_NE(bluetooth, nullptr);
    bluetooth->awaitResumedConnection(&context, [&available] { available = true; });
    // The first lookup finds nobody; the next comes a second later.
    rig.settle(bluetooth->linkThread());
    rig.advance(500);
    EXPECT_FALSE(device->isAway());
    EXPECT_EQ(device->callsIn(), 0) << "no service to call";
    rig.settle(bluetooth->linkThread());
    EXPECT_FALSE(available);
    rig.advance(500);
    rig.settle(bluetooth->linkThread());
    ASSERT_TRUE(available);
    // The same connection connects again and its worker goes on.
    ASSERT_TRUE(connect());
    EXPECT_EQ(ladder().size(), 4u);
    EXPECT_EQ(device->linksOpened(), 2);
}

TEST_F(ChairRadioRun, FaultsOnTheRadioEndAsTheWorkerRulesWithoutAHang)
{
    constexpr int Always = 1000;
    const struct
    {
        const char* name;
        ChairFault fault;
        int error;
        std::size_t sends;
    } cases[] = {
        {"silence", ChairFault::silence(Heartbeat::Type).times(Always), KivoTransaction::LinkLost, 3},
        {"reply in two pieces", ChairFault::split(Heartbeat::Type, 300), KivoTransaction::NoError, 1},
        {"bad CRC each time", ChairFault::corruptCrc(Heartbeat::Type).times(Always), KivoTransaction::RunFailed, 3},
        {"bad CRC once", ChairFault::corruptCrc(Heartbeat::Type), KivoTransaction::NoError, 2},
        {"link dropped in the middle of the reply", ChairFault::dropMidReply(Heartbeat::Type),
         KivoTransaction::LinkLost, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!connection || !connection->isConnected()) {
            if (connection) {
                ASSERT_TRUE(RadioRig::waitUntil([&] { return connection->state() == State::Disconnected; }));
            }
            ASSERT_TRUE(connect());
        }
        chair->clearFaults();
        chair->addFault(c.fault);
        const std::size_t before = chair->requestCount(Heartbeat::Type);
        auto transaction = std::make_shared<KivoTransaction>(std::make_unique<Heartbeat>());
        auto finished = std::make_shared<ReadyFlag>();
        transaction->setOnFinished([finished](KivoTransaction&) { finished->set(); });
        connection->enqueue(transaction);
        // Real time only bounds a hang; the clock is moved by the worker's own waits.
        ASSERT_TRUE(RadioRig::waitUntil([&] { return finished->isSet(); }, 60000));
        transaction->setOnFinished({});
        EXPECT_EQ(transaction->error(), c.error);
        EXPECT_EQ(chair->requestCount(Heartbeat::Type) - before, c.sends);
        EXPECT_EQ(connection->state() == State::Connected, c.error != KivoTransaction::LinkLost);
    }
}
