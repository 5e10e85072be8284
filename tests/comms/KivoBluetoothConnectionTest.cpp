// The Bluetooth connection over the simulated radio, against scripted keys:
// transfers and their poll steps on the radio's hand-moved clock, stale
// bytes, connect and its fallback, reconnects, pairing, the availability
// wait and teardown. Listening and hand-over are in
// KivoBluetoothConnectionListenTest.cpp.
#include "KeyPeers.h"
#include "RadioRig.h"

#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/LinkLogText.h"

#include "KivoCommon/LogCategories.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

using namespace KivoComms;
using State = KivoWheelchairConnection::State;

namespace {

const QBluetoothAddress Key(QStringLiteral("02:4B:56:30:00:01"));

// One paired key whose channel 4 is served by KeyPeers, so each link gets a new scripted end.
// Tests open the link with connect(), move time with rig.advance(), and read the outcome from the
// states, the logs and the counters of the simulated radio.
class BluetoothLink : public ::testing::Test
{
protected:
    BluetoothLink()
    {
        rig.addKey(Key, QStringLiteral("KSK 3001"), true);
        rig.kit->setPeer(Key, 4, peers.factory());
    }

    std::shared_ptr<KivoBluetoothConnection> make(const std::string& address = Key.toString().toStdString(),
                                                  std::shared_ptr<LinkClock> clock = nullptr)
    {
        auto connection = std::make_shared<KivoBluetoothConnection>(
            std::weak_ptr<IncomingLinkBroker>(), KivoWheelchair{"KSK 3001", address, KivoWheelchair::Bluetooth, 0},
            rig.task());
        // A clock passed in replaces the rig's for this connection.
        connection->setClock(clock ? std::move(clock) : rig.linkClock);
        connection->startWorker();
        return connection;
    }

    // Connects and waits for the outcome to be told; true once connected,
    // with the key's end of the link open.
    bool connect(KivoBluetoothConnection& connection)
    {
        // An outcome is at least two new entries, Connecting and then the result. With 4 entries
        // from an earlier connect the wait needs 6; without this count, an old Disconnected at the
        // end would pass for the new outcome.
        const std::size_t before = states.states().size();
        if (!connection.connect(states.callback()))
            return false;
        RadioRig::waitUntil([&] {
            const std::vector<State> seen = states.states();
            return seen.size() > before + 1
                && (seen.back() == KivoWheelchairConnection::Connected
                    || seen.back() == KivoWheelchairConnection::Disconnected);
        });
        // The result of the wait is not used: a timeout and a failed connect both end here.
        if (!connection.isConnected())
            return false;
        // The key hears of the link after the program does.
        return RadioRig::waitUntil([&] { return peers.last() && peers.last()->isOpen(); });
    }

    // Time on the radio's hand-moved clock, so a measured span does not depend on how fast the
    // machine runs.
    int64_t nowMs() const { return rig.linkClock->ms(rig.linkClock->now()); }

    // What the stack has answered so far has reached the link object (a
    // lookup's end, for one, starts the pause before the next probe).
    void settle(KivoBluetoothConnection& connection) { rig.settle(connection.linkThread()); }

    // A wait for the key while it is out of reach; its callback counts calls.
    std::shared_ptr<KivoBluetoothConnection> awaitKeyThatIsAway(QObject& context, int& calls)
    {
        auto link = make();
        // The key is taken away before the wait begins, so the first probe cannot find it.
        rig.kit->removeDevice(Key);
        // Both the context and the counter belong to the caller and must live as long as the
        // callback may run.
        link->awaitResumedConnection(&context, [&calls] { ++calls; });
        return link;
    }

    // Links are locals of the test bodies, so they are gone before these members are destroyed;
    // states in particular must outlive the connections that report to it.
    RadioRig rig;
    KeyPeers peers;
    StateLog states;
};

// Debug output of "log.transport.bt" off while it lives.
class TransportDebugOff
{
public:
    TransportDebugOff() { category().setEnabled(QtDebugMsg, false); }
    // Switches debug output on rather than back to a remembered setting, so it is meant for tests
    // that start with it on.
    ~TransportDebugOff() { category().setEnabled(QtDebugMsg, true); }

private:
    // The category comes as a const reference, while setEnabled() is not const.
    static QLoggingCategory& category() { return const_cast<QLoggingCategory&>(logTransportBt()); }
};

ByteVector bytesOf(const QByteArray& bytes)
{
    return ByteVector(bytes.begin(), bytes.end());
}

// The radio's clock, but a poll step ends only when the socket signals (or
// after a bound no reply takes); a step that ran out, or one run the old
// way by time alone, is counted.
class MediumWaitRadioClock : public RadioLinkClock
{
public:
    using RadioLinkClock::RadioLinkClock;

    void pollStep(std::chrono::milliseconds step, const std::function<void()>& settle) override
    {
        // A step that goes by time alone counts as run out from the start, since no signal can end
        // it.
        ++stepsRunOut;
        RadioLinkClock::pollStep(step, settle);
    }

    bool waitForMedium(std::chrono::microseconds, const std::function<void()>& settle,
                       const std::function<bool(std::chrono::microseconds)>& mediumWait) override
    {
        if (settle)
            settle();
        // The step length asked for is ignored. With 20 seconds to wait, false means that no
        // signal came, and not merely that a short step ended before the reply did.
        const bool signalled = mediumWait(std::chrono::seconds(20));
        ++(signalled ? mediumWakes : stepsRunOut);
        return signalled;
    }

    std::atomic<int> mediumWakes{0};
    std::atomic<int> stepsRunOut{0};
};

} // namespace

// The echo of the probe must be back after at most 10 ms on the hand-moved clock, which is one
// poll step.
TEST_F(BluetoothLink, ReplyIsReadWithinAPollStepOfItsArrival)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    bool quit = true;
    const int64_t start = nowMs();
    EXPECT_EQ(link->write_read(KeyPeers::probe({0x0A}), 200, quit), bytesOf(KeyPeers::frame(0x32, {0x0A})));
    EXPECT_FALSE(quit);
    EXPECT_LE(nowMs() - start, 10);
    EXPECT_EQ(peers.last()->receivedBytes(), QByteArray(reinterpret_cast<const char*>(KeyPeers::probe({0x0A}).data()),
                                                        int(KeyPeers::probe({0x0A}).size())));
}

// A wait that missed the socket's signal would sit out the 20 seconds of this clock and be
// counted. The reply alone would not show that, as it would still be read in the end.
TEST_F(BluetoothLink, RequestLeavingAndReplyArrivingEndTheWaitAsTheyCome)
{
    auto clock = std::make_shared<MediumWaitRadioClock>(rig.clock);
    auto link = make(Key.toString().toStdString(), clock);
    ASSERT_TRUE(connect(*link));
    bool quit = true;
    EXPECT_EQ(link->write_read(KeyPeers::probe({0x0A}), 200, quit), bytesOf(KeyPeers::frame(0x32, {0x0A})));
    EXPECT_FALSE(quit);
    // Whether it had to wait at all depends on how fast the stack delivers.
    EXPECT_EQ(clock->stepsRunOut.load(), 0) << "no wait lasted until its step ran out";
}

// Time-out 0 sends without waiting for a reply, but it does not cut the sending short: the request
// still gets MinimumWriteWindowMs to leave.
TEST_F(BluetoothLink, TimeoutZeroLeavesWithinTheWriteWindowAndReadsNothing)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    bool quit = true;
    const int64_t start = nowMs();
    EXPECT_TRUE(link->write_read(KeyPeers::probe({0x0A}), 0, quit).empty());
    EXPECT_FALSE(quit);
    EXPECT_LE(nowMs() - start, int64_t(KivoBluetoothConnection::MinimumWriteWindowMs));
    // The bytes may reach the key's end after write_read has returned, hence the wait.
    EXPECT_TRUE(RadioRig::waitUntil([&] { return peers.last()->receivedChunks() == 1; }));
}

TEST_F(BluetoothLink, RequestStillQueuedAtTheFirstLookEndsWithoutARead)
{
    // Time-out 0 waits for the request to leave; 10 has used its window when it has.
    for (const uint32_t timeout : {0u, 10u}) {
        SCOPED_TRACE(timeout);
        auto link = make();
        ASSERT_TRUE(connect(*link));
        // While the link thread is blocked the request cannot leave, so the first look finds it
        // still queued. The hook below lets the thread go during the first poll step.
        auto hold = std::make_unique<ThreadHold>(link->linkThread());
        rig.linkClock->setStepHook([&hold](int) { hold->release(); });
        const int stepsBefore = rig.linkClock->steps();
        const int64_t start = nowMs();
        bool quit = true;
        EXPECT_TRUE(link->write_read(KeyPeers::probe({0x0B}), timeout, quit).empty()) << "even with its reply waiting";
        EXPECT_FALSE(quit);
        // One step is enough for both time-outs: the request leaves in it, and neither 0 nor 10 ms
        // has time left for a read.
        EXPECT_EQ(rig.linkClock->steps() - stepsBefore, 1);
        EXPECT_EQ(nowMs() - start, 10);
        // The hook refers to hold and would call into a destroyed object if it stayed set.
        rig.linkClock->setStepHook({});
        hold.reset();
        // The reply was left in the socket: a read alone finds it.
        EXPECT_EQ(link->write_read({}, 200, quit), bytesOf(KeyPeers::frame(0x32, {0x0B})));
    }
}

TEST_F(BluetoothLink, QuitDuringATransferEndsItWithinOnePollStep)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    // An empty answer makes the key silent, so only the quit can end the transfer early.
    peers.answer(0x31, {});
    const int stepsBefore = rig.linkClock->steps();
    // With 20 steps counted so far, the quit comes in step 27 and the transfer must end there,
    // after 7 steps. Running to its time-out of 30000 ms would take 3000 steps of 10 ms.
    rig.linkClock->setStepHook([&](int step) {
        if (step == stepsBefore + 7)
            link->setQuit(true);
    });
    bool quit = false;
    EXPECT_TRUE(link->write_read(KeyPeers::probe({0x0C}), 30000, quit).empty());
    // Tells the quit apart from a plain time-out, which also returns nothing but leaves quit
    // false.
    EXPECT_TRUE(quit);
    EXPECT_EQ(rig.linkClock->steps() - stepsBefore, 7);
    rig.linkClock->setStepHook({});
}

// Bytes that arrived before a request must not be taken for its reply. Both rounds check that;
// they differ in whether the dropped bytes are logged.
TEST_F(BluetoothLink, StaleBytesAreDroppedBeforeEveryWriteAndLoggedMaskedOnlyWithDebug)
{
    for (const bool debug : {true, false}) {
        SCOPED_TRACE(debug);
        auto link = make();
        ASSERT_TRUE(connect(*link));
        // A late certificate reply and a late probe reply, well-formed both.
        const QByteArray certificate = KeyPeers::frame(0x35, ByteVector(114, 0xAB));
        const QByteArray stale = certificate + KeyPeers::frame(0x32, {0x0A});
        ASSERT_TRUE(peers.last()->send(stale));
        // The stale bytes must lie in the socket before the next write, so the stack and then the
        // link thread are given time to bring them there.
        rig.serveStack();
        flushThread(link->linkThread());

        // Built with the same formatter the test expects in the log, so the line is compared in
        // its masked form.
        const QString dump = QStringLiteral("bytes left in socket ")
            + QString::fromStdString(LinkLogText::bytes(bytesOf(stale)));
        // Both rounds write to the same log, so the counts are taken as differences: the second
        // round starts with the entry of the first.
        const int before = rig.logs.count(QStringLiteral("bytes left in socket"));
        const int dumpsBefore = rig.logs.count(dump);
        std::unique_ptr<TransportDebugOff> off = debug ? nullptr : std::make_unique<TransportDebugOff>();
        bool quit = true;
        // The stale probe reply carries 0x0A. Getting 0x0B shows that the answer belongs to the
        // new request.
        EXPECT_EQ(link->write_read(KeyPeers::probe({0x0B}), 200, quit), bytesOf(KeyPeers::frame(0x32, {0x0B})));
        off.reset();
        EXPECT_EQ(rig.logs.count(dump) - dumpsBefore, debug ? 1 : 0);
        EXPECT_EQ(rig.logs.count(QStringLiteral("bytes left in socket")) - before, debug ? 1 : 0);
        // The certificate is 114 bytes of 0xAB, so an unmasked dump would contain this text.
        EXPECT_EQ(rig.logs.count(QStringLiteral("AB AB")), 0) << "certificate bytes never reach the log";
    }
}

TEST_F(BluetoothLink, ConnectThatCannotStartIsRefusedWithItsReason)
{
    struct Case
    {
        const char* name;
        std::string address;
        // Prepares the radio for the case and runs before the connection is made.
        std::function<void()> script;
        const char* message;
    };
    const QBluetoothAddress stranger(QStringLiteral("02:4B:56:30:00:09"));
    const Case cases[] = {
        {"no address", "", [] {}, "address is empty"},
        {"bad address", "chair", [] {}, "not a Bluetooth address"},
        {"pairing refused", stranger.toString().toStdString(),
         [&] {
             rig.addKey(stranger, QStringLiteral("KSK 3009"), false);
             rig.kit->setPairFailure(stranger, 1234);
         },
         "failed to pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.script();
        // Declared before the connection it hears, so it outlives it.
        StateLog log;
        auto link = make(c.address);
        EXPECT_FALSE(link->connect(log.callback()));
        EXPECT_EQ(log.states(), (std::vector<State>{KivoWheelchairConnection::Connecting,
                                                    KivoWheelchairConnection::Disconnected}));
        EXPECT_EQ(link->state(), KivoWheelchairConnection::Disconnected);
        EXPECT_EQ(rig.logs.count(QString::fromLatin1(c.message)), 1);
    }
    // All three cases were refused before the radio was asked to connect.
    EXPECT_EQ(rig.kit->stats().connects, 0);

    // A machine without a radio.
    RadioRig bare(false);
    auto link = std::make_shared<KivoBluetoothConnection>(
        std::weak_ptr<IncomingLinkBroker>(), KivoWheelchair{"KSK 3001", Key.toString().toStdString(), 2, 0},
        bare.task());
    link->setClock(bare.linkClock);
    link->startWorker();
    // No callback is given here; the return value and the log carry the result.
    EXPECT_FALSE(link->connect({}));
    EXPECT_EQ(bare.logs.count(QStringLiteral("invalid radio")), 1);
}

// Pairing happens inside the connect and adds no state of its own: the log goes straight from
// Connecting to Connected.
TEST_F(BluetoothLink, UnpairedKeyIsPairedOnConnect)
{
    const QBluetoothAddress fresh(QStringLiteral("02:4B:56:30:00:02"));
    rig.addKey(fresh, QStringLiteral("KSK 3002"), false);
    rig.kit->setPeer(fresh, 4, peers.factory());
    auto link = make(fresh.toString().toStdString());
    ASSERT_TRUE(connect(*link));
    EXPECT_TRUE(rig.kit->isDevicePaired(fresh));
    EXPECT_EQ(states.states(), (std::vector<State>{KivoWheelchairConnection::Connecting,
                                                   KivoWheelchairConnection::Connected}));
}

TEST_F(BluetoothLink, ServiceNotFoundIsRetriedOnceOnChannelFour)
{
    for (const bool answersOnFour : {true, false}) {
        SCOPED_TRACE(answersOnFour);
        // Each round has its own key, so the peer set on channel 4 in the first cannot answer in
        // the second.
        const QBluetoothAddress bare(answersOnFour ? QStringLiteral("02:4B:56:30:00:03") : QStringLiteral("02:4B:56:30:00:04"));
        // The last argument leaves out the service record, so the lookup fails and the fallback to
        // channel 4 is reached.
        rig.addKey(bare, QStringLiteral("KSK without record"), true, false);
        if (answersOnFour)
            rig.kit->setPeer(bare, 4, peers.factory());
        const int connectsBefore = rig.kit->stats().connects;
        const int retriesBefore = rig.logs.count(QStringLiteral("try connecting with hard-coded channel"));
        auto link = make(bare.toString().toStdString());
        EXPECT_EQ(connect(*link), answersOnFour);
        EXPECT_EQ(rig.logs.count(QStringLiteral("try connecting with hard-coded channel")) - retriesBefore, 1);
        EXPECT_EQ(rig.kit->stats().connects - connectsBefore, 1) << "the lookup connects nothing; the retry once";
        EXPECT_EQ(states.last(),
                  answersOnFour ? KivoWheelchairConnection::Connected : KivoWheelchairConnection::Disconnected);
    }
}

// The fallback to channel 4 is only for a service that was not found. Here the connect itself
// fails, and the single connect counted is that failed one.
TEST_F(BluetoothLink, OtherConnectErrorsFailAtOnceWithoutARetry)
{
    rig.kit->queueConnect(Key, KivoBluetooth::SimConnectPlan::failAfter(0, 1777));
    auto link = make();
    EXPECT_FALSE(connect(*link));
    EXPECT_EQ(states.states(), (std::vector<State>{KivoWheelchairConnection::Connecting,
                                                   KivoWheelchairConnection::Disconnected}));
    EXPECT_EQ(rig.kit->stats().connects, 1);
    EXPECT_EQ(rig.logs.count(QStringLiteral("hard-coded channel")), 0);
}

TEST_F(BluetoothLink, OutcomeOfAConnectGivenUpIsIgnored)
{
    // The radio will report success once its clock has moved by 100 ms, which happens only after
    // the disconnect below.
    rig.kit->queueConnect(Key, KivoBluetooth::SimConnectPlan::succeedAfter(100));
    auto link = make();
    ASSERT_TRUE(link->connect(states.callback()));
    // The radio must have taken the connect before it is given up, or no late outcome would be on
    // its way.
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.kit->stats().connects == 1; }));
    EXPECT_TRUE(link->disconnect());
    ASSERT_TRUE(RadioRig::waitUntil([&] { return link->state() == KivoWheelchairConnection::Disconnected; }));
    rig.advance(100);
    settle(*link);
    // The success that came due at 100 ms adds no Connected after the final Disconnected.
    EXPECT_EQ(states.states(), (std::vector<State>{KivoWheelchairConnection::Connecting,
                                                   KivoWheelchairConnection::Disconnecting,
                                                   KivoWheelchairConnection::Disconnected}));
    // The next connect has an outcome of its own.
    EXPECT_TRUE(connect(*link));
}

TEST_F(BluetoothLink, ConnectAfterADisconnectCarriesExchangesAgain)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    EXPECT_TRUE(link->disconnect());
    ASSERT_TRUE(RadioRig::waitUntil([&] { return link->state() == KivoWheelchairConnection::Disconnected; }));
    bool quit = false;
    // Without a link the transfer returns nothing and sets quit, so a caller can tell this from a
    // key that stays silent.
    EXPECT_TRUE(link->write_read(KeyPeers::probe({0x01}), 200, quit).empty());
    EXPECT_TRUE(quit);

    ASSERT_TRUE(connect(*link));
    EXPECT_EQ(link->write_read(KeyPeers::probe({0x02}), 200, quit), bytesOf(KeyPeers::frame(0x32, {0x02})));
    EXPECT_FALSE(quit);
    // Two peers mean that the second connect opened a new link instead of using the old one again.
    EXPECT_EQ(peers.peers().size(), 2u);
}

TEST_F(BluetoothLink, KeyLeavingDisconnectsTheConnection)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    peers.last()->leave();
    ASSERT_TRUE(RadioRig::waitUntil([&] { return states.last() == KivoWheelchairConnection::Disconnected; }));
    // A loss from the key's side passes through Disconnecting, just as a disconnect() by the
    // program does.
    EXPECT_EQ(states.states(), (std::vector<State>{KivoWheelchairConnection::Connecting,
                                                   KivoWheelchairConnection::Connected,
                                                   KivoWheelchairConnection::Disconnecting,
                                                   KivoWheelchairConnection::Disconnected}));
    EXPECT_FALSE(link->isConnected());
}

// Both calls succeed when the status is already the wanted one, and the radio's counters show that
// it was not asked. One key goes through all four cases in turn: unpaired, paired, paired again,
// unpaired again.
TEST_F(BluetoothLink, PairingAsksOnlyWhenTheStatusMustChange)
{
    const QBluetoothAddress fresh(QStringLiteral("02:4B:56:30:00:05"));
    rig.addKey(fresh, QStringLiteral("KSK 3005"), false);
    auto link = make(fresh.toString().toStdString());

    const int unpairsBefore = rig.kit->stats().unpairs;
    EXPECT_TRUE(link->unpair());
    EXPECT_EQ(rig.kit->stats().unpairs, unpairsBefore) << "not paired: nothing to ask";

    EXPECT_TRUE(link->pair());
    EXPECT_TRUE(rig.kit->isDevicePaired(fresh));
    const int pairsBefore = rig.kit->stats().pairs;
    EXPECT_TRUE(link->pair());
    EXPECT_EQ(rig.kit->stats().pairs, pairsBefore) << "paired already";

    EXPECT_TRUE(link->unpair());
    EXPECT_FALSE(rig.kit->isDevicePaired(fresh));
}

TEST_F(BluetoothLink, AvailabilityWaitWithTheLinkUpAnswersAtOnce)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    // The connect may have made lookups of its own, so the count is taken after it.
    const int lookups = rig.kit->stats().serviceEnumerations;
    int calls = 0;
    QObject context;
    link->awaitResumedConnection(&context, [&] { ++calls; });
    ASSERT_TRUE(RadioRig::waitUntil([&] { return calls == 1; }));
    // Five seconds would leave room for several probes, one second apart, if a wait were still
    // running.
    rig.advance(5000);
    settle(*link);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rig.kit->stats().serviceEnumerations, lookups) << "no probe";
}

TEST_F(BluetoothLink, AvailabilityWaitProbesASecondApartUntilTheKeyIsBack)
{
    int calls = 0;
    QObject context;
    auto link = awaitKeyThatIsAway(context, calls);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.kit->stats().serviceEnumerations == 1; }));
    // The pause starts when the end of the lookup reaches the link. Moving the clock earlier would
    // spend the 999 ms before the pause had begun.
    settle(*link);
    rig.advance(999);
    settle(*link);
    EXPECT_EQ(rig.kit->stats().serviceEnumerations, 1) << "the pause between probes";
    // Completes the 1000 ms: at 999 the next probe is not yet due, at 1000 it is.
    rig.advance(1);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.kit->stats().serviceEnumerations == 2; }));
    // Asked again meanwhile: the callback is replaced, no second wait starts.
    int laterCalls = 0;
    link->awaitResumedConnection(&context, [&] { ++laterCalls; });
    settle(*link);
    EXPECT_EQ(rig.kit->stats().serviceEnumerations, 2);

    rig.addKey(Key, QStringLiteral("KSK 3001"), true);
    // The second lookup must have ended first, so that the next pause is running when the clock
    // moves.
    settle(*link);
    rig.advance(1000);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return laterCalls == 1; }));
    // An answered wait stops probing. The lookups stay at three, made at 0, 1000 and 2000 ms,
    // although three more seconds pass.
    rig.advance(3000);
    settle(*link);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(laterCalls, 1);
    EXPECT_EQ(rig.kit->stats().serviceEnumerations, 3);
}

TEST_F(BluetoothLink, CancelledAvailabilityWaitNeverCallsBack)
{
    int calls = 0;
    QObject context;
    auto link = awaitKeyThatIsAway(context, calls);
    ASSERT_TRUE(RadioRig::waitUntil([&] { return rig.kit->stats().serviceEnumerations == 1; }));
    link->cancelConnect();
    settle(*link);
    // The key is back and five seconds go by, so a wait that survived the cancel would have probed
    // again and called back.
    rig.addKey(Key, QStringLiteral("KSK 3001"), true);
    rig.advance(5000);
    settle(*link);
    EXPECT_EQ(calls, 0);
    // Checked before checkAvailability(), so this counts the probes of the wait alone.
    EXPECT_EQ(rig.kit->stats().serviceEnumerations, 1);
    EXPECT_TRUE(link->checkAvailability()) << "the key is back";
}

TEST_F(BluetoothLink, TeardownEndsTheLinkThread)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    QThread* thread = link->linkThread();
    ASSERT_NE(thread, nullptr);
    link->teardown();
    // After teardown() the connection no longer gives out its thread.
    EXPECT_EQ(link->linkThread(), nullptr);
    EXPECT_FALSE(link->isConnected());
    EXPECT_TRUE(RadioRig::waitUntil([&] { return peers.last()->wasClosedByProgram(); }));
    // These words belong to the warning that the next test provokes, so their absence shows that
    // the thread ended in time.
    EXPECT_EQ(rig.logs.count(QStringLiteral("left running")), 0);
}

TEST_F(BluetoothLink, TeardownLeavesALinkThreadThatDoesNotFinishRunning)
{
    auto link = make();
    ASSERT_TRUE(connect(*link));
    // Fetched before the teardown, because linkThread() returns null afterwards and the test still
    // has to wait for the thread.
    QThread* thread = link->linkThread();
    // The thread is stuck inside an event and cannot leave its loop while teardown() waits for it.
    auto hold = std::make_unique<ThreadHold>(thread);
    link->teardown();
    EXPECT_EQ(link->linkThread(), nullptr);
    EXPECT_EQ(rig.logs.count(QStringLiteral("did not finish within 1000 ms; it is left running")), 1);
    // Let go, it ends on its own; nothing was killed.
    hold.reset();
    EXPECT_TRUE(thread->wait(30000));
    // The connection has let go of the thread, so the test deletes it, and only after the wait:
    // destroying a QThread that is still running aborts the program.
    delete thread;
}
