// The Bluetooth connection as a listening connection over the simulated
// radio: keys that call in, which of them may stay, links lost before they
// are handed over, the hand-over to a connection of the chair, the handshake
// a called-in link must pass first, and the take-over by the chair's own
// connection.
#include "KeyPeers.h"
#include "RadioRig.h"

#include "comms/link/KivoBluetoothConnection.h"
#include "comms/messages/HandshakeMessages.h"

#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include <gtest/gtest.h>

#include <utility>

using namespace KivoComms;
using KivoBluetooth::SimScriptedPeer;

namespace {

// The fixture pairs KeyA and KeyB with the radio; Stranger is known to it but not paired.
const QBluetoothAddress KeyA(QStringLiteral("02:4B:56:40:00:01"));
const QBluetoothAddress KeyB(QStringLiteral("02:4B:56:40:00:02"));
const QBluetoothAddress Stranger(QStringLiteral("02:4B:56:40:00:09"));

KivoWheelchair chairAt(const QBluetoothAddress& address, const std::string& name = "KSK 4001")
{
    return KivoWheelchair{name, address.toString().toStdString(), KivoWheelchair::Bluetooth, 0};
}

ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

QByteArray wire(const ByteVector& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

// What the listening connection reported, in order. Thread-safe.
class IncomingLog
{
public:
    // The callback keeps a bare this, so the log must outlive the connection that reports to it.
    KivoWheelchairConnection::IncomingCallback callback()
    {
        return [this](const KivoWheelchair& chair, bool connectedIn) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_reports.emplace_back(chair, connectedIn);
        };
    }
    // True counts the keys that called in, false the waiting links that were lost again.
    int count(bool connectedIn) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return int(std::count_if(m_reports.begin(), m_reports.end(),
                                 [connectedIn](const auto& report) { return report.second == connectedIn; }));
    }
    // Returns a copy, so a test can index it while further reports arrive.
    std::vector<std::pair<KivoWheelchair, bool>> reports() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_reports;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<KivoWheelchair, bool>> m_reports;
};

// A listener made for an empty chair, on a simulated radio with two paired keys and an unpaired
// one. A test calls listen() first, then lets keys in with callIn() or callInReported(), and
// fetches their links with handOver().
class BluetoothListen : public ::testing::Test
{
protected:
    BluetoothListen()
    {
        rig.addKey(KeyA, QStringLiteral("KSK 4001"), true);
        rig.addKey(KeyB, QStringLiteral("KSK 4002"), true);
        rig.addKey(Stranger, QStringLiteral("KSK 4009"), false);
        listener = make(KivoWheelchair{});
    }

    std::shared_ptr<KivoBluetoothConnection> make(const KivoWheelchair& chair)
    {
        auto connection
            = std::make_shared<KivoBluetoothConnection>(std::weak_ptr<IncomingLinkBroker>(), chair, rig.task());
        // The clock is set before the worker starts, so the worker does not begin on another one.
        connection->setClock(rig.linkClock);
        connection->startWorker();
        return connection;
    }

    bool listen()
    {
        // The wait for the service is reached only if the listener accepted the request, so a
        // refusal returns false at once.
        return listener->listenForIncoming(incoming.callback()) && rig.waitForListeningService();
    }

    // A key calls in; its end of the link.
    std::shared_ptr<SimScriptedPeer> callIn(const QBluetoothAddress& from)
    {
        // Going through the factory enters the peer in the list of KeyPeers, so last() below gives
        // the same end with its scripted type.
        const std::shared_ptr<KivoBluetooth::SimPeer> peer = peers.factory()();
        EXPECT_TRUE(rig.kit->connectIn(from, QtBluetoothWCLTask::defaultServiceUuid(), peer));
        return peers.last();
    }

    // A key calls in and is reported as the count-th; the server listens
    // again on a fresh service before the next one calls.
    std::shared_ptr<SimScriptedPeer> callInReported(const QBluetoothAddress& from, int count)
    {
        const std::shared_ptr<SimScriptedPeer> end = callIn(from);
        // The count is the total of all reports so far, not of this key alone: the second call of
        // a test passes 2.
        EXPECT_TRUE(RadioRig::waitUntil([&] { return incoming.count(true) == count; }));
        settleListener();
        return end;
    }

    void settleListener() { rig.settle(listener->linkThread()); }

    std::shared_ptr<KivoWheelchairConnection> handOver(const QBluetoothAddress& from,
                                                       KivoWheelchairConnection::StateCallback states = {})
    {
        return std::shared_ptr<KivoWheelchairConnection>(
            listener->getIncomingConnection(chairAt(from), std::move(states)));
    }

    // Members are destroyed in reverse order, so the listener goes first, while the log, the peers
    // and the radio it works with still exist.
    RadioRig rig;
    KeyPeers peers;
    IncomingLog incoming;
    std::shared_ptr<KivoBluetoothConnection> listener;
};

} // namespace

// Without a call to listen() there is no service to close and no link waiting, so both calls must
// come back empty-handed and leave no service behind.
TEST_F(BluetoothListen, WithoutListeningNothingIsCancelledOrHandedOver)
{
    EXPECT_FALSE(listener->cancelListening());
    EXPECT_EQ(handOver(KeyA), nullptr);
    EXPECT_TRUE(rig.kit->listeningServices().isEmpty());
}

// Both links come from one address and wait at the same time, so the address alone does not tell
// them apart; the order of arrival decides which is handed over.
TEST_F(BluetoothListen, TwoLinksFromOneKeyAreHandedOverOneByOne)
{
    ASSERT_TRUE(listen());
    const std::shared_ptr<SimScriptedPeer> first = callInReported(KeyA, 1);
    const std::shared_ptr<SimScriptedPeer> second = callInReported(KeyA, 2);
    EXPECT_EQ(incoming.reports()[0].first.name, "KSK 4001") << "the name the key reports";
    EXPECT_EQ(handOver(KeyB), nullptr) << "another key has none waiting";

    const std::shared_ptr<SimScriptedPeer> ends[] = {first, second};
    for (const std::shared_ptr<SimScriptedPeer>& end : ends) {
        const std::shared_ptr<KivoWheelchairConnection> connection = handOver(KeyA);
        ASSERT_NE(connection, nullptr);
        EXPECT_EQ(connection->state(), KivoWheelchairConnection::Connected);
        EXPECT_TRUE(connection->isConnected());
        EXPECT_EQ(connection->chair().address, KeyA.toString().toStdString());
        // Starts as true so that the check below proves write_read cleared it.
        bool quit = true;
        EXPECT_EQ(connection->write_read(KeyPeers::request(ToolVersion::Type), 200, quit),
                  bytesOf(KeyPeers::handshakeReply()));
        EXPECT_FALSE(quit);
        // The end holds exactly one request, so this connection carries this link. In the wrong
        // order the request of the first round would have gone to the second end and left this one
        // empty.
        EXPECT_EQ(end->receivedBytes(), wire(KeyPeers::request(ToolVersion::Type))) << "the oldest link first";
    }
    EXPECT_EQ(handOver(KeyA), nullptr);
}

// The link that drops is the newer of two from the same address. Forgetting links by address would
// lose both, and taking the oldest for the lost one would hand over a dead link.
TEST_F(BluetoothListen, LinkLostBeforeItIsHandedOverIsReportedAndForgotten)
{
    ASSERT_TRUE(listen());
    const std::shared_ptr<SimScriptedPeer> first = callInReported(KeyA, 1);
    const std::shared_ptr<SimScriptedPeer> second = callInReported(KeyA, 2);
    // The later link drops: the earlier one, still up, stays waiting.
    second->leave();
    ASSERT_TRUE(RadioRig::waitUntil([&] { return incoming.count(false) == 1; }));
    EXPECT_EQ(incoming.reports().back().first.address, KeyA.toString().toStdString());

    const std::shared_ptr<KivoWheelchairConnection> connection = handOver(KeyA);
    ASSERT_NE(connection, nullptr);
    bool quit = true;
    EXPECT_EQ(connection->write_read(KeyPeers::request(Heartbeat::Type), 200, quit).empty(), false);
    // The request arrived at the first end, so the link handed over is the one still up; the next
    // handOver() shows that the lost one is gone.
    EXPECT_EQ(first->receivedBytes(), wire(KeyPeers::request(Heartbeat::Type)));
    EXPECT_EQ(handOver(KeyA), nullptr);
}

// Each refused key is closed, logged with its own reason and never offered for hand-over. The
// service must survive the refusals, which the last call from KeyA shows.
TEST_F(BluetoothListen, OnlyPairedAndExpectedKeysMayStay)
{
    struct Case
    {
        const char* name;
        QBluetoothAddress from;
        const char* reason;
    };
    const Case cases[] = {
        {"a key nobody paired with", Stranger, "the device is not paired"},
        {"a paired key no connection expects", KeyB, "no connection expects this chair"},
    };
    // Stranger fails this filter as well as the pairing check, yet only the pairing reason may be
    // logged for it: the filter's reason is counted once after KeyB, and a second entry from
    // Stranger would make it two.
    listener->setIncomingFilter([](const QBluetoothAddress& address) { return address == KeyA; });
    ASSERT_TRUE(listen());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<SimScriptedPeer> end = callIn(c.from);
        EXPECT_TRUE(RadioRig::waitUntil([&] { return end->wasClosedByProgram(); })) << "closed at once";
        // The listener must be ready on a new service before the next case calls in.
        settleListener();
        EXPECT_EQ(rig.logs.count(QString::fromLatin1(c.reason)), 1);
        EXPECT_EQ(handOver(c.from), nullptr);
    }
    // Checked before KeyA calls, while a report could only have come from a refused key.
    EXPECT_EQ(incoming.count(true), 0);
    callIn(KeyA);
    EXPECT_TRUE(RadioRig::waitUntil([&] { return incoming.count(true) == 1; }));
}

// A link that called in starts behind a gate: the heartbeat and the handshake pass, while other
// requests drop the link until the key has answered the handshake. The first link shows the
// refusal, the second the way through.
TEST_F(BluetoothListen, CalledInLinkCarriesOnlyTheHandshakeAndHeartbeatUntilTheKeyAnswered)
{
    ASSERT_TRUE(listen());
    // A first request of another kind drops the link unsent.
    {
        const std::shared_ptr<SimScriptedPeer> end = callInReported(KeyA, 1);
        const std::shared_ptr<KivoWheelchairConnection> connection = handOver(KeyA);
        ASSERT_NE(connection, nullptr);
        // Starts as false, because here the transfer is expected to set it.
        bool quit = false;
        EXPECT_TRUE(connection->write_read(KeyPeers::probe({0x01}), 200, quit).empty());
        EXPECT_TRUE(quit);
        // The probe was held back before the radio, so the key's end saw no byte of it.
        EXPECT_TRUE(end->receivedBytes().isEmpty());
        EXPECT_EQ(rig.logs.count(QStringLiteral("must answer the handshake first")), 1);
    }
    // Heartbeat, then the handshake, then anything.
    callInReported(KeyA, 2);
    const std::shared_ptr<KivoWheelchairConnection> connection = handOver(KeyA);
    ASSERT_NE(connection, nullptr);
    // The order is the point of the test. The heartbeat passes while the gate is still closed, the
    // answered handshake opens it, and then 0x31, refused on the first link, gets its reply.
    for (const uint8_t type : {Heartbeat::Type, ToolVersion::Type, uint8_t(0x31)}) {
        SCOPED_TRACE(int(type));
        bool quit = true;
        const ByteVector request = type == 0x31 ? KeyPeers::probe({0x07}) : KeyPeers::request(type);
        EXPECT_FALSE(connection->write_read(request, 200, quit).empty());
        EXPECT_FALSE(quit);
    }
    // Still the single entry from the first link, so none of the three requests on the second was
    // refused.
    EXPECT_EQ(rig.logs.count(QStringLiteral("must answer the handshake first")), 1);
}

// The key does answer the handshake request, but with a frame of type 0x17 instead of an
// InterfaceVersion. The caller receives those bytes, yet they do not open the gate, so the probe
// that follows comes back empty with quit set.
TEST_F(BluetoothListen, HandshakeAnsweredWithAStatusReplyKeepsTheGateClosed)
{
    peers.answer(ToolVersion::Type, KeyPeers::frame(0x17, {ToolVersion::Type, 0x01}));
    ASSERT_TRUE(listen());
    callIn(KeyA);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return incoming.count(true) == 1; }));
    const std::shared_ptr<KivoWheelchairConnection> connection = handOver(KeyA);
    ASSERT_NE(connection, nullptr);
    bool quit = true;
    EXPECT_FALSE(connection->write_read(KeyPeers::request(ToolVersion::Type), 200, quit).empty());
    EXPECT_TRUE(connection->write_read(KeyPeers::probe({0x02}), 200, quit).empty());
    EXPECT_TRUE(quit);
}

TEST_F(BluetoothListen, CancelClosesTheWaitingLinksAndTheService)
{
    ASSERT_TRUE(listen());
    const std::shared_ptr<SimScriptedPeer> end = callIn(KeyA);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return incoming.count(true) == 1; }));
    EXPECT_TRUE(listener->cancelListening());
    // The closing may finish after cancelListening() has returned, so the link and the service are
    // both waited for.
    EXPECT_TRUE(RadioRig::waitUntil([&] { return end->wasClosedByProgram(); }));
    EXPECT_TRUE(RadioRig::waitUntil([&] { return rig.kit->listeningServices().isEmpty(); }));
    EXPECT_EQ(handOver(KeyA), nullptr);
    EXPECT_FALSE(listener->cancelListening()) << "once";
    EXPECT_EQ(incoming.count(false), 0) << "a cancel is no loss to report";
}

// A link accepted by the listener moves to a connection that the chair already has. The test then
// checks that exchanges run through that connection and that a later loss of the link reaches it.
TEST_F(BluetoothListen, ChairsConnectionTakesTheHandedLinkOver)
{
    StateLog states; // outlives the connection it hears
    const std::shared_ptr<KivoBluetoothConnection> own = make(chairAt(KeyA));
    ASSERT_TRUE(listen());
    const std::shared_ptr<SimScriptedPeer> end = callIn(KeyA);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return incoming.count(true) == 1; }));
    // The state callback goes in with the hand-over and not with own, which was made without one.
    std::shared_ptr<KivoWheelchairConnection> handed = handOver(KeyA, states.callback());
    ASSERT_NE(handed, nullptr);

    // The move empties handed, so from here the link is reached through own alone.
    own->takeOver(std::move(handed));
    EXPECT_EQ(own->state(), KivoWheelchairConnection::Connected);
    EXPECT_TRUE(own->isConnected());
    bool quit = true;
    EXPECT_EQ(own->write_read(KeyPeers::request(ToolVersion::Type), 200, quit), bytesOf(KeyPeers::handshakeReply()));
    EXPECT_FALSE(quit);

    // The key leaving now reaches the connection that took the link.
    end->leave();
    EXPECT_TRUE(RadioRig::waitUntil([&] { return states.last() == KivoWheelchairConnection::Disconnected; }));
    // The callback given at the hand-over still hears the loss after own took the link. There is
    // no Connecting at the front because the link was already up when it was handed over.
    EXPECT_EQ(states.states(), (std::vector<KivoWheelchairConnection::State>{
                                   KivoWheelchairConnection::Connected, KivoWheelchairConnection::Disconnecting,
                                   KivoWheelchairConnection::Disconnected}));
    EXPECT_EQ(own->state(), KivoWheelchairConnection::Disconnected);
}
