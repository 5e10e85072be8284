// The transport manager over the simulated radio: connections shared per
// chair, refusals for other transports and after shutdown, listener keys,
// listening and the chairs that call in, the take-over from inside a
// listener, inquiries and name changes.
#include "KeyPeers.h"
#include "RadioRig.h"

#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/messages/HandshakeMessages.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace KivoComms;
using KivoBluetooth::SimInquiryPlan;
using KivoBluetooth::SimScriptedPeer;

namespace {

const QBluetoothAddress KeyA(QStringLiteral("02:4B:56:50:00:01"));
const QBluetoothAddress KeyB(QStringLiteral("02:4B:56:50:00:02"));

KivoWheelchair chairAt(const QBluetoothAddress& address, const std::string& name = "KSK 5001",
                       int transport = KivoWheelchair::Bluetooth)
{
    return KivoWheelchair{name, address.toString().toStdString(), transport, 0};
}

class TransportManager : public ::testing::Test
{
protected:
    TransportManager()
        : manager(KivoTransportManager::create(rig.task(), rig.linkClock))
    {
        rig.addKey(KeyA, QStringLiteral("KSK 5001"), true);
        rig.addKey(KeyB, QStringLiteral("KSK 5002"), true);
        rig.kit->setPeer(KeyA, 4, peers.factory());
    }

    ~TransportManager() override
    {
        manager->shutdown();
    }

    bool listen(std::function<void(const KivoWheelchair&)> callback = {})
    {
        return manager->listen(KivoWheelchair::Bluetooth, std::move(callback)) && rig.waitForListeningService();
    }

    // A key calls in; once listed, the server listens again before the next.
    std::shared_ptr<SimScriptedPeer> callIn(const QBluetoothAddress& from, std::size_t listed)
    {
        const std::shared_ptr<KivoBluetooth::SimPeer> peer = peers.factory()();
        EXPECT_TRUE(rig.kit->connectIn(from, QtBluetoothWCLTask::defaultServiceUuid(), peer));
        EXPECT_TRUE(RadioRig::waitUntil([&] { return manager->incomingDevices().size() == listed; }));
        for (int round = 0; round < 3; ++round)
            rig.serveStack();
        return peers.last();
    }

    RadioRig rig;
    KeyPeers peers;
    std::shared_ptr<KivoTransportManager> manager;
};

} // namespace

TEST_F(TransportManager, ChairGetsOneConnectionWhateverItsNameUntilEveryOwnerLetsGo)
{
    std::shared_ptr<KivoWheelchairConnection> first = manager->getConnection(chairAt(KeyA, "KSK 5001"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->state(), KivoWheelchairConnection::Disconnected) << "its worker runs";
    EXPECT_EQ(manager->getConnection(chairAt(KeyA, "renamed")), first);
    EXPECT_NE(manager->getConnection(chairAt(KeyB)), first);

    // Held in the middle of a disconnect, it is still the chair's connection.
    ASSERT_TRUE(first->connect({}));
    ASSERT_TRUE(RadioRig::waitUntil([&] { return first->isConnected(); }));
    auto* bluetooth = dynamic_cast<KivoBluetoothConnection*>(first.get());
    ASSERT_NE(bluetooth, nullptr);
    {
        ThreadHold hold(bluetooth->linkThread());
        first->disconnect();
        EXPECT_EQ(first->state(), KivoWheelchairConnection::Disconnecting);
        EXPECT_EQ(manager->getConnection(chairAt(KeyA)), first);
    }
    ASSERT_TRUE(RadioRig::waitUntil([&] { return first->state() == KivoWheelchairConnection::Disconnected; }));

    const std::weak_ptr<KivoWheelchairConnection> gone = first;
    first.reset();
    EXPECT_TRUE(gone.expired());
    const std::shared_ptr<KivoWheelchairConnection> fresh = manager->getConnection(chairAt(KeyA));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(fresh->state(), KivoWheelchairConnection::Disconnected);
}

TEST_F(TransportManager, OtherTransportsAndAShutDownManagerRefuseEverything)
{
    constexpr int Serial = 1;
    EXPECT_EQ(manager->getConnection(chairAt(KeyA, "KSK 5001", Serial)), nullptr);
    EXPECT_FALSE(manager->listen(Serial, {}));
    EXPECT_FALSE(manager->isListening(Serial));
    EXPECT_FALSE(manager->stopListening(Serial));

    const std::shared_ptr<KivoWheelchairConnection> live = manager->getConnection(chairAt(KeyA));
    ASSERT_TRUE(live->connect({}));
    ASSERT_TRUE(RadioRig::waitUntil([&] { return live->isConnected(); }));
    manager->shutdown();
    EXPECT_FALSE(live->isWorkerRunning()) << "live connections are torn down";
    EXPECT_FALSE(live->isConnected());
    EXPECT_TRUE(RadioRig::waitUntil([&] { return peers.last()->wasClosedByProgram(); }));

    bool called = false;
    EXPECT_EQ(manager->getConnection(chairAt(KeyB)), nullptr);
    EXPECT_EQ(manager->takeIncomingConnection(chairAt(KeyA), {}), nullptr);
    EXPECT_EQ(manager->addListener([](const KivoWheelchair&) {}), -1);
    EXPECT_FALSE(manager->listen(KivoWheelchair::Bluetooth, {}));
    EXPECT_FALSE(manager->isListening(KivoWheelchair::Bluetooth));
    EXPECT_FALSE(manager->stopListening(KivoWheelchair::Bluetooth));
    EXPECT_TRUE(manager->discoverDevices(KivoWheelchair::Bluetooth, false).isEmpty());
    manager->startDiscovery(KivoWheelchair::Bluetooth, [&called](bool) { called = true; });
    rig.advance(30000);
    EXPECT_TRUE(manager->discoveredDevices().isEmpty());
    EXPECT_TRUE(manager->incomingDevices().empty());
    EXPECT_FALSE(called);
    EXPECT_EQ(rig.kit->stats().discovers, 0);
}

TEST_F(TransportManager, ListenerKeysStartAtOneAndReuseTheSmallestFree)
{
    const auto nothing = [](const KivoWheelchair&) {};
    EXPECT_EQ(manager->addListener(nothing), 1);
    EXPECT_EQ(manager->addListener(nothing), 2);
    EXPECT_EQ(manager->addListener(nothing), 3);
    manager->removeListener(2);
    manager->removeListener(7);
    EXPECT_EQ(manager->addListener(nothing), 2);
    EXPECT_EQ(manager->addListener(nothing), 4);
}

TEST_F(TransportManager, OneListeningConnectionAtATime)
{
    EXPECT_FALSE(manager->stopListening(KivoWheelchair::Bluetooth));
    ASSERT_TRUE(listen());
    EXPECT_TRUE(manager->isListening(KivoWheelchair::Bluetooth));
    EXPECT_FALSE(manager->listen(KivoWheelchair::Bluetooth, {}));
    EXPECT_TRUE(manager->stopListening(KivoWheelchair::Bluetooth));
    EXPECT_FALSE(manager->isListening(KivoWheelchair::Bluetooth));
    EXPECT_TRUE(RadioRig::waitUntil([&] { return rig.kit->listeningServices().isEmpty(); }));
    EXPECT_TRUE(listen()) << "listening again";
}

TEST_F(TransportManager, ChairsThatCallInAreListedUntilTakenLostOrNoLongerListenedFor)
{
    const std::shared_ptr<KivoWheelchairConnection> expecting = manager->getConnection(chairAt(KeyA));
    std::atomic<int> callbacks{0};
    std::atomic<int> heard{0};
    manager->addListener([&heard](const KivoWheelchair&) { ++heard; });
    ASSERT_TRUE(listen([&callbacks](const KivoWheelchair&) { ++callbacks; }));

    callIn(KeyA, 1);
    callIn(KeyA, 2);
    EXPECT_EQ(manager->incomingDevices()[0].name, "KSK 5001");
    // Both the callback and every listener hear of each.
    EXPECT_TRUE(RadioRig::waitUntil([&] { return callbacks.load() == 2 && heard.load() == 2; }));
    EXPECT_EQ(manager->takeIncomingConnection(chairAt(KeyB), {}), nullptr);
    EXPECT_EQ(manager->incomingDevices().size(), 2u) << "another chair's take leaves the list alone";
    const std::shared_ptr<KivoWheelchairConnection> taken = manager->takeIncomingConnection(chairAt(KeyA), {});
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->state(), KivoWheelchairConnection::Connected);
    EXPECT_TRUE(manager->incomingDevices().empty()) << "both records go";
    EXPECT_EQ(manager->takeIncomingConnection(chairAt(KeyA), {}), nullptr);

    // Lost before anyone took it: gone from the list, nobody told.
    const std::shared_ptr<SimScriptedPeer> leaving = callIn(KeyA, 1);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return heard.load() == 3; }));
    leaving->leave();
    EXPECT_TRUE(RadioRig::waitUntil([&] { return manager->incomingDevices().empty(); }));
    EXPECT_EQ(heard.load(), 3);

    callIn(KeyA, 1);
    EXPECT_TRUE(manager->stopListening(KivoWheelchair::Bluetooth));
    EXPECT_TRUE(manager->incomingDevices().empty());
}

TEST_F(TransportManager, KeyNoConnectionWaitsForIsDroppedAtOnce)
{
    std::atomic<int> heard{0};
    manager->addListener([&heard](const KivoWheelchair&) { ++heard; });
    ASSERT_TRUE(listen());
    const std::shared_ptr<KivoBluetooth::SimPeer> peer = peers.factory()();
    ASSERT_TRUE(rig.kit->connectIn(KeyB, QtBluetoothWCLTask::defaultServiceUuid(), peer));
    EXPECT_TRUE(RadioRig::waitUntil([&] { return peers.last()->wasClosedByProgram(); }));
    EXPECT_EQ(rig.logs.count(QStringLiteral("no connection expects this chair")), 1);
    EXPECT_TRUE(manager->incomingDevices().empty());
    EXPECT_EQ(heard.load(), 0);
}

TEST_F(TransportManager, ListenerThatTakesTheLinkAndLeavesFromInsideItsCallCompletes)
{
    const std::shared_ptr<KivoWheelchairConnection> expecting = manager->getConnection(chairAt(KeyA));
    std::shared_ptr<KivoWheelchairConnection> taken;
    std::atomic<bool> done{false};
    int key = 0;
    key = manager->addListener([&](const KivoWheelchair& chair) {
        taken = manager->takeIncomingConnection(chair, {});
        manager->removeListener(key);
        done = true;
    });
    ASSERT_TRUE(listen());
    callIn(KeyA, 0);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return done.load(); }));
    ASSERT_NE(taken, nullptr);
    bool quit = true;
    EXPECT_FALSE(taken->write_read(KeyPeers::request(ToolVersion::Type), 200, quit).empty());
    EXPECT_EQ(manager->addListener([](const KivoWheelchair&) {}), key) << "its key is free again";
}

TEST_F(TransportManager, ListeningConnectionOfTheChairTakesTheLinkOver)
{
    StateLog states; // outlives the connection it hears
    const std::shared_ptr<KivoWheelchairConnection> chair = manager->getConnection(chairAt(KeyA));
    ASSERT_TRUE(chair->connect(states.callback()));
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == KivoWheelchairConnection::Connected; }));
    // The key reboots: the link goes, the chair calls back.
    ASSERT_TRUE(listen());
    ASSERT_TRUE(chair->listen());
    peers.last()->leave();
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == KivoWheelchairConnection::Disconnected; }));
    callIn(KeyA, 0);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == KivoWheelchairConnection::Connected; }));
    EXPECT_TRUE(chair->isConnected());
    EXPECT_TRUE(manager->incomingDevices().empty());
    EXPECT_EQ(manager->getConnection(chairAt(KeyA)), chair);
    bool quit = true;
    EXPECT_FALSE(chair->write_read(KeyPeers::request(ToolVersion::Type), 200, quit).empty());
    EXPECT_FALSE(quit);
}

TEST_F(TransportManager, BlockingInquiryIsShortOrFullAndReturnsEveryKeyFound)
{
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        rig.kit->queueInquiry({{KeyA, KeyB}, 0, SimInquiryPlan::LengthBasedDuration});
        const int discovers = rig.kit->stats().discovers;
        const qint64 start = rig.clock->nowMs();
        const qint64 lengthMs = (full ? 15 : 2) * 1280;
        std::atomic<bool> returned{false};
        std::atomic<bool> early{false};
        // The clock is moved from beside the blocked caller.
        std::thread mover([&] {
            RadioRig::waitUntil([&] { return rig.kit->stats().discovers == discovers + 1; });
            // The inquiry's timer is set once the stack's call has returned.
            rig.serveStack();
            rig.advance(int(lengthMs - 1));
            rig.serveStack();
            early = returned.load();
            rig.advance(1);
            if (!RadioRig::waitUntil([&] { return returned.load(); }, 10000))
                rig.advance(60000);
        });
        const QList<KivoWheelchair> found = manager->discoverDevices(KivoWheelchair::Bluetooth, full);
        returned = true;
        mover.join();
        EXPECT_FALSE(early.load());
        EXPECT_EQ(rig.clock->nowMs() - start, lengthMs);
        ASSERT_EQ(found.size(), 2);
        EXPECT_EQ(found[0].address, KeyA.toString().toStdString());
        EXPECT_EQ(found[0].name, "KSK 5001");
        EXPECT_EQ(found[1].name, "KSK 5002");
        for (const KivoWheelchair& chair : found)
            EXPECT_EQ(chair.transport, KivoWheelchair::Bluetooth);
    }
}

TEST_F(TransportManager, AsynchronousInquiryReportsOnceAndListsWhatItFound)
{
    rig.kit->queueInquiry({{KeyA, KeyB}, 0, 1000});
    int calls = 0;
    bool success = false;
    manager->startDiscovery(KivoWheelchair::Bluetooth, [&](bool ok) {
        ++calls;
        success = ok;
    });
    ASSERT_TRUE(RadioRig::waitUntil([&] { return manager->discoveredDevices().size() == 2; })) << "while it runs";
    EXPECT_EQ(calls, 0);
    rig.advance(1000);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return calls == 1; }));
    rig.advance(5000);
    rig.serveStack();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(success);
    EXPECT_EQ(manager->discoveredDevices()[1].address, KeyB.toString().toStdString());
}

TEST_F(TransportManager, InquiryStartedAgainReportsOnlyForTheLaterStart)
{
    rig.kit->queueInquiry({{KeyA}, 0, 1000});
    std::vector<std::pair<int, bool>> calls;
    manager->startDiscovery(KivoWheelchair::Bluetooth, [&calls](bool ok) { calls.emplace_back(1, ok); });
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.kit->stats().discovers == 1; }));
    // The radio is still searching: the later start fails, the earlier one is forgotten.
    manager->startDiscovery(KivoWheelchair::Bluetooth, [&calls](bool ok) { calls.emplace_back(2, ok); });
    ASSERT_TRUE(RadioRig::waitUntil([&] { return !calls.empty(); }));
    rig.advance(5000);
    rig.serveStack();
    EXPECT_EQ(calls, (std::vector<std::pair<int, bool>>{{2, false}}));
}

TEST_F(TransportManager, NameChangesOfKnownKeysArePassedOn)
{
    QSignalSpy changes(manager.get(), &KivoTransportManager::remoteKSKNameChanged);
    rig.kit->queueInquiry({{KeyA}, 0, 0});
    ASSERT_EQ(manager->discoverDevices(KivoWheelchair::Bluetooth, false).size(), 1);
    rig.kit->setDeviceName(KeyA, QStringLiteral("Chair of Ada"));
    rig.advance(QtBluetoothWCLTask::NamePollIntervalMs);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return changes.count() == 1; }));
    EXPECT_EQ(changes[0][0].value<QBluetoothAddress>(), KeyA);
    EXPECT_EQ(changes[0][1].toString(), QStringLiteral("Chair of Ada"));
}
