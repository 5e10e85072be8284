// The simulated kit's links: scripted connects, byte pipes to peers, injected
// faults, and servers that peers connect in to. The kit objects live on the
// test thread here, so their events arrive as the test spins its event loop.
#include "StackTestSupport.h"

#include "bluetooth/kit/BtManager.h"
#include "bluetooth/kit/BtRadio.h"
#include "bluetooth/kit/BtRfcommClient.h"
#include "bluetooth/kit/BtRfcommServer.h"
#include "bluetooth/sim/SimEchoPeer.h"
#include "bluetooth/sim/SimScriptedPeer.h"
#include "bluetooth/stack/ConnectAttempt.h"

using namespace KivoBluetooth;
using namespace KivoTest;

namespace {
const QBluetoothAddress Key(QStringLiteral("02:4B:56:00:04:01"));
const QBluetoothAddress Visitor(QStringLiteral("02:4B:56:00:04:02"));
const QBluetoothUuid Listen(QStringLiteral("{56E0B293-B704-41C9-A6D7-9712B6D4AE38}"));
constexpr quint8 ChairChannel = 4;

// Keeps each kind of event in its own member. onConnect carries failures as well as success, so an
// entry in connects means that an attempt ended, not that a link is up.
struct ClientEvents : BtRfcommClientEvents
{
    QVector<int> connects;
    QByteArray data;
    QVector<int> disconnects;
    void onConnect(BtRfcommClient*, int result) override { connects << result; }
    void onData(BtRfcommClient*, const QByteArray& bytes) override { data += bytes; }
    void onDisconnect(BtRfcommClient*, int reason) override { disconnects << reason; }
};

// Writes the link events into one list of texts, so a test can compare the whole sequence,
// addresses and reasons included, in one check.
struct ServerEvents : BtRfcommServerEvents
{
    QVector<BtServerConnection*> connections;
    QByteArray data;
    QStringList order;
    std::function<void(BtRfcommServer*)> onLeave;
    void onConnect(BtRfcommServer*, BtServerConnection* c) override
    {
        connections << c;
        order << QStringLiteral("connect ") + c->address().toString();
    }
    void onData(BtRfcommServer*, BtServerConnection*, const QByteArray& bytes) override { data += bytes; }
    void onDisconnect(BtRfcommServer* server, BtServerConnection* c, int reason) override
    {
        order << QStringLiteral("disconnect %1 %2").arg(c->address().toString()).arg(reason);
        // The hook runs inside the server's own callback, after the entry is recorded, which lets
        // a test call back into the server at that moment.
        if (onLeave)
            onLeave(server);
    }
    void onClosed(BtRfcommServer*, int) override { order << QStringLiteral("closed"); }
    void onListen(BtRfcommServer*) override { order << QStringLiteral("listen"); }
};

class SimLinks : public ::testing::Test
{
protected:
    // Ends with a client that is ready but not connected, aimed at an echo peer on channel 4. If
    // the manager fails to open, the ASSERT ends SetUp and the test body is not run.
    void SetUp() override
    {
        kit->addRadio({QBluetoothAddress(QStringLiteral("02:1A:7D:0A:11:01")), QStringLiteral("radio"),
                       BtStackKind::Microsoft, true});
        SimDeviceSpec key = deviceSpec(Key, QStringLiteral("KSK"), 0x093C);
        key.services.append({QBluetoothUuid(QBluetoothUuid::SerialPort), ChairChannel, QStringLiteral("KSK")});
        kit->addDevice(key);
        kit->setPeer(Key, ChairChannel, SimEchoPeer::factory());
        manager = kit->createManager();
        ASSERT_EQ(manager->open(), BtOk);
        radio = manager->radio(0);
        client = kit->createRfcommClient();
        client->setEvents(&events);
        client->setAddress(Key);
        // Authentication goes first, since setEncryption(true) is refused while it is off.
        client->setAuthentication(true);
        client->setEncryption(true);
        client->setChannel(ChairChannel);
    }

    // Declared before the kit, whose initialiser uses it. Members are initialised in this order
    // and destroyed in reverse, so the client and manager go before the fixture's kit pointer.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<SimBtKit> kit = std::make_shared<SimBtKit>(clock);
    std::unique_ptr<BtManager> manager;
    BtRadio* radio = nullptr;
    std::unique_ptr<BtRfcommClient> client;
    ClientEvents events;
};
} // namespace

TEST_F(SimLinks, ScriptedConnectsFollowTheirPlans)
{
    // Plans are taken in the order queued, one for each attempt begun.
    kit->queueConnect(Key, SimConnectPlan::failAtOnce(0x51));
    kit->queueConnect(Key, SimConnectPlan::failAfter(2000, 0x52));
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(3000));

    // An immediate failure is the return value alone; no onConnect follows, as the empty list
    // further down confirms.
    EXPECT_EQ(client->connect(radio), 0x51);
    EXPECT_EQ(client->state(), BtClientState::Disconnected);

    ASSERT_EQ(client->connect(radio), BtOk);
    // A second connect during an attempt is turned away without using up a plan: the success plan
    // is still there for the next attempt.
    EXPECT_EQ(client->connect(radio), BtLinkBusy);
    // 1999 ms is one short of the planned 2000, so nothing may arrive yet; the next single
    // millisecond brings 0x52.
    clock->advance(1999);
    deliverQueued();
    EXPECT_TRUE(events.connects.isEmpty());
    clock->advance(1);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 1; }));
    EXPECT_EQ(events.connects[0], 0x52);

    ASSERT_EQ(client->connect(radio), BtOk);
    clock->advance(3000);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 2; }));
    EXPECT_EQ(events.connects[1], BtOk);
    EXPECT_EQ(client->state(), BtClientState::Connected);
    EXPECT_EQ(client->setChannel(1), BtLinkOpen);
}

TEST_F(SimLinks, AConnectThatNeverCompletesEndsOnlyByDisconnect)
{
    kit->queueConnect(Key, SimConnectPlan::never());
    ASSERT_EQ(client->connect(radio), BtOk);
    clock->advance(120000);
    deliverQueued();
    EXPECT_TRUE(events.connects.isEmpty());
    // Taking down an unfinished attempt is answered through onConnect with BtConnectAborted, so a
    // caller waiting for the result of connect still gets one.
    EXPECT_EQ(client->disconnect(), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 1; }));
    EXPECT_EQ(events.connects[0], BtConnectAborted);
    EXPECT_EQ(client->state(), BtClientState::Disconnected);
}

TEST_F(SimLinks, TakingDownATimedOutConnectLeavesNoLateSuccess)
{
    // The safety time-out falls before the kit would complete.
    kit->queueConnect(Key, SimConnectPlan::succeedAfter(ConnectAttempt::SafetyTimeoutMs + 10000));
    QObject context;
    ConnectAttempt attempt(*clock, &context);
    ASSERT_EQ(client->connect(radio), BtOk);
    // The attempt's time-out and the kit's plan run on the same manual clock, so their order is
    // fixed: time-out first, success due 10000 ms later.
    attempt.begin([&] { client->disconnect(); });
    clock->advance(ConnectAttempt::SafetyTimeoutMs);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 1; }));
    EXPECT_EQ(events.connects[0], BtConnectAborted);
    EXPECT_EQ(attempt.complete(), ConnectAttempt::Completion::Late);
    // This passes the planned success by 10000 ms. The list still holds one entry, so the plan was
    // dropped with the attempt.
    clock->advance(20000);
    deliverQueued();
    EXPECT_EQ(events.connects.size(), 1);
    EXPECT_EQ(client->state(), BtClientState::Disconnected);
}

TEST_F(SimLinks, AChannelWithoutAServiceRefusesAndAnAbsentDeviceIsUnreachable)
{
    // Nothing is set up on channel 9, yet connect itself returns BtOk: both failures in this test
    // arrive later, through onConnect.
    client->setChannel(9);
    ASSERT_EQ(client->connect(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 1; }));
    EXPECT_EQ(events.connects[0], BtConnectionRefused);

    client->setAddress(QBluetoothAddress(QStringLiteral("02:00:00:00:00:99")));
    ASSERT_EQ(client->connect(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 2; }));
    EXPECT_EQ(events.connects[1], BtHostUnreachable);
}

TEST_F(SimLinks, SettersCheckTheirValues)
{
    // RFCOMM server channels run from 1 to 30, so 33 lies outside.
    EXPECT_EQ(client->setChannel(33), BtInvalidArgument);
    client->setAuthentication(false);
    EXPECT_EQ(client->setEncryption(true), BtInvalidArgument);
    auto server = kit->createRfcommServer();
    // The limit lies between the two lengths: 127 ASCII letters pass and 128 do not.
    EXPECT_EQ(server->setServiceName(QString(128, QLatin1Char('n'))), BtInvalidArgument);
    EXPECT_EQ(server->setServiceName(QString(127, QLatin1Char('n'))), BtOk);
    EXPECT_EQ(client->connect(nullptr), BtRadioUnavailable);
}

TEST_F(SimLinks, AConnectedLinkIsAnEchoPipeWithInjectableFaults)
{
    ASSERT_EQ(client->connect(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.connects.size() == 1; }));

    EXPECT_EQ(client->write("hello "), BtOk);
    // One write is affected: it returns 0x61 and its bytes are not echoed, so the replies join up
    // as hello chair with nothing between.
    kit->failNextWrites(Key, 0x61);
    EXPECT_EQ(client->write("lost"), 0x61);
    EXPECT_EQ(client->write("chair"), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.data == "hello chair"; }));

    kit->dropLinks(Key, BtLinkLost);
    ASSERT_TRUE(waitUntil([&] { return events.disconnects.size() == 1; }));
    EXPECT_EQ(events.disconnects[0], BtLinkLost);
    EXPECT_EQ(client->state(), BtClientState::Disconnected);
    EXPECT_EQ(client->write("x"), BtNotConnected);
}

TEST_F(SimLinks, AScriptedPeerSeesWritesAndCanSpeakThenLeave)
{
    // The function turns what the peer receives into its reply, so ping comes back as PING while
    // receivedBytes keeps the original.
    auto peer = std::make_shared<SimScriptedPeer>([](const QByteArray& in) { return in.toUpper(); });
    kit->setPeer(Key, ChairChannel, [peer] { return peer; });
    ASSERT_EQ(client->connect(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));

    client->write("ping");
    ASSERT_TRUE(waitUntil([&] { return events.data == "PING"; }));
    EXPECT_EQ(peer->receivedBytes(), QByteArray("ping"));
    // Bytes sent just before leaving still arrive, then the link goes down.
    EXPECT_TRUE(peer->send("bye"));
    peer->leave();
    ASSERT_TRUE(waitUntil([&] { return events.disconnects.size() == 1; }));
    EXPECT_EQ(events.data, QByteArray("PINGbye"));
    EXPECT_EQ(events.disconnects[0], BtRemoteLeft);
    EXPECT_FALSE(peer->send("more"));
}

TEST_F(SimLinks, ClosingTheLinkTellsThePeer)
{
    auto peer = std::make_shared<SimScriptedPeer>();
    kit->setPeer(Key, ChairChannel, [peer] { return peer; });
    ASSERT_EQ(client->connect(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    EXPECT_EQ(client->disconnect(), BtOk);
    ASSERT_TRUE(waitUntil([&] { return events.disconnects.size() == 1; }));
    // An established link ends in onDisconnect with BtLocalDisconnect, whereas an attempt still
    // under way ends in onConnect.
    EXPECT_EQ(events.disconnects[0], BtLocalDisconnect);
    EXPECT_TRUE(waitUntil([&] { return peer->wasClosedByProgram(); }));
}

TEST_F(SimLinks, PeersConnectInToAListeningServerAndLeave)
{
    auto server = kit->createRfcommServer();
    ServerEvents serverEvents;
    server->setEvents(&serverEvents);
    server->setServiceUuid(Listen);
    server->setServiceName(QStringLiteral("KivoStudio"));
    server->setAuthentication(true);
    server->setEncryption(true);
    // No server is listening for this UUID yet, so the connection is refused.
    EXPECT_FALSE(kit->connectIn(Visitor, Listen, std::make_shared<SimScriptedPeer>()));
    ASSERT_EQ(server->listen(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return server->state() == BtServerState::Listening; }));

    const QList<SimListeningService> services = kit->listeningServices();
    ASSERT_EQ(services.size(), 1);
    EXPECT_EQ(services[0].uuid, Listen);
    EXPECT_EQ(services[0].name, QStringLiteral("KivoStudio"));
    EXPECT_TRUE(services[0].authentication && services[0].encryption);
    // The test asks for no channel, so the server is given one; it must match the advertised one
    // and not be 0.
    quint8 channel = 0;
    server->getChannel(channel);
    EXPECT_EQ(services[0].channel, channel);
    EXPECT_NE(channel, 0);

    auto first = std::make_shared<SimScriptedPeer>();
    auto second = std::make_shared<SimScriptedPeer>();
    ASSERT_TRUE(kit->connectIn(Key, Listen, first));
    ASSERT_TRUE(kit->connectIn(Visitor, Listen, second));
    // Connections are numbered in order of arrival, so index 0 is Key. The second peer must be
    // open before it is told to send.
    ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 2 && second->isOpen(); }));
    EXPECT_EQ(server->connection(0)->address(), Key);
    EXPECT_EQ(server->connection(0)->write("to key"), BtOk);
    second->send("from visitor");
    ASSERT_TRUE(waitUntil([&] { return first->receivedBytes() == "to key" && serverEvents.data == "from visitor"; }));

    first->leave();
    ASSERT_TRUE(waitUntil([&] { return server->connectionCount() == 1; }));
    // Closing drops the other connection while it runs, then reports closed.
    EXPECT_EQ(server->close(), BtOk);
    // The first close has already ended listening, so a second is refused even before closed has
    // been reported.
    EXPECT_EQ(server->close(), BtNotListening);
    ASSERT_TRUE(waitUntil([&] { return serverEvents.order.last() == QStringLiteral("closed"); }));
    // The two reasons tell who ended each link: Key left by itself, while Visitor was cut off by
    // close. The closed entry comes last, after both connections have been reported.
    EXPECT_EQ(serverEvents.order,
              (QStringList{"listen", "connect " + Key.toString(), "connect " + Visitor.toString(),
                           QStringLiteral("disconnect %1 %2").arg(Key.toString()).arg(BtRemoteLeft),
                           QStringLiteral("disconnect %1 %2").arg(Visitor.toString()).arg(BtLocalDisconnect),
                           "closed"}));
    EXPECT_TRUE(waitUntil([&] { return second->wasClosedByProgram(); }));
    EXPECT_TRUE(kit->listeningServices().isEmpty());
}

TEST_F(SimLinks, AServerClosedFromItsOwnDisconnectEventReportsTheLeaverOnce)
{
    auto server = kit->createRfcommServer();
    ServerEvents serverEvents;
    // close runs while the server is still reporting that the peer left, the moment when the same
    // connection could be dropped and reported again.
    serverEvents.onLeave = [](BtRfcommServer* s) { s->close(); };
    server->setEvents(&serverEvents);
    server->setServiceUuid(Listen);
    ASSERT_EQ(server->listen(radio), BtOk);
    ASSERT_TRUE(waitUntil([&] { return server->state() == BtServerState::Listening; }));
    auto peer = std::make_shared<SimScriptedPeer>();
    ASSERT_TRUE(kit->connectIn(Key, Listen, peer));
    ASSERT_TRUE(waitUntil([&] { return peer->isOpen(); }));
    peer->leave();
    ASSERT_TRUE(waitUntil([&] { return serverEvents.order.last() == QStringLiteral("closed"); }));
    // filter counts the entries that contain the text; the connect entry does not match, as it
    // lacks the dis.
    EXPECT_EQ(serverEvents.order.filter(QStringLiteral("disconnect")).size(), 1);
    EXPECT_EQ(server->state(), BtServerState::Closed);
}
