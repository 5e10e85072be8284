/*
 * Tests a wheelchair connection on two levels. The queue rules run on a FlagConnection, whose
 * medium is a flag and whose worker is not started, so the choice of the next transaction can be
 * checked call by call under a virtual clock. The other tests mostly run a StreamConnection and
 * its worker against a scripted peer, and wait on a ReadyFlag until a transaction has ended.
 * FakeBroker plays the side that offers incoming links: a test puts a connection in its waiting
 * member, and the connection under test fetches it through takeIncomingConnection.
 */
#include "LinkRig.h"
#include "ProbeMessages.h"

#include "comms/link/IncomingLinkBroker.h"

#include <gtest/gtest.h>

#include <map>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using LinkProbe::ProbeRequest;
using Step = ScriptedPeer::Step;
using State = KivoWheelchairConnection::State;
using Schedule = KivoTransaction::Schedule;

namespace {

const KivoWheelchair testChair{"Chair", "02:11:22:33:44:55", KivoWheelchair::Bluetooth, 0};

// A link whose medium is a flag: for the queue rules without a worker.
class FlagConnection : public KivoWheelchairConnection
{
public:
    FlagConnection()
        : KivoWheelchairConnection(std::weak_ptr<IncomingLinkBroker>(), testChair)
    {
    }
    // Stops the worker while the overrides below still exist. Once this destructor has ended, a
    // virtual call made from the base class would no longer reach them.
    ~FlagConnection() override { stopWorker(); }

    // What doIsConnected reports. It is independent of the stored state, so a test can have a
    // connection that is Connected while its medium is down.
    std::atomic<bool> mediumUp{true};

protected:
    ByteVector doWriteRead(const ByteVector&, uint32_t) override { return {}; }
    ByteVector doRead(uint32_t) override { return {}; }
    // Completes inside the call, as doDisconnect does: the result is delivered before the function
    // returns, so no attempt is ever left pending.
    bool doConnect(ConnectCompletion onResult) override
    {
        onResult(true);
        return true;
    }
    bool doDisconnect(ConnectCompletion onDone) override
    {
        onDone(true);
        return true;
    }
    bool doListen(IncomingCallback) override { return false; }
    bool doCancelListen() override { return false; }
    std::unique_ptr<KivoWheelchairConnection> doGetConnection(const KivoWheelchair&) override { return nullptr; }
    bool doIsConnected() const override { return mediumUp.load(); }
    void doTakeOver(const std::shared_ptr<KivoWheelchairConnection>&) override {}
    void doTeardown() override {}
};

class QueueRules : public ::testing::Test
{
protected:
    QueueRules()
    {
        connection->setClock(clock);
        // Sets the state directly instead of going through connect, which needs a started worker.
        // Without Connected the queue would hand out nothing.
        connection->storeState(KivoWheelchairConnection::Connected);
    }

    // The transaction shares the fixture's clock with the connection, so one advance moves due
    // times and the connection's present alike. With delay false the first run is due at once;
    // with delay true it is due one period later, so transaction(true, 200, true) is first due at
    // 200 ms.
    std::shared_ptr<KivoTransaction> transaction(bool periodic, int64_t periodMs = 1000, bool delay = false)
    {
        auto made = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
        made->setClock(clock);
        if (periodic) {
            EXPECT_TRUE(made->setPeriodic({Schedule::Periodic, periodMs, delay}));
        }
        return made;
    }

    // getFromQueue expects its caller to hold the queue lock. waitMs is written by the call; tests
    // preset it to -1 so that a reported 0 or 200 cannot be mistaken for an untouched value.
    std::shared_ptr<KivoTransaction> next(int64_t& waitMs)
    {
        std::lock_guard<std::mutex> lock(connection->queueLock());
        return connection->getFromQueue(waitMs);
    }

    std::shared_ptr<VirtualLinkClock> clock = std::make_shared<VirtualLinkClock>();
    std::shared_ptr<FlagConnection> connection = std::make_shared<FlagConnection>();
};

// The transport manager's side, as far as a connection uses it.
class FakeBroker : public IncomingLinkBroker
{
public:
    int addListener(Listener listener) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Keys count up and are not reused, so removing an old key twice cannot hit a listener
        // added later.
        const int key = nextKey++;
        listeners[key] = std::move(listener);
        return key;
    }
    void removeListener(int key) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        listeners.erase(key);
    }
    bool isListening(int transport) override { return listening && transport == KivoWheelchair::Bluetooth; }
    std::shared_ptr<KivoWheelchairConnection> takeIncomingConnection(const KivoWheelchair& incoming,
                                                                     KivoWheelchairConnection::StateCallback) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!incoming.isSameChair(testChair))
            return nullptr;
        // Moving the pointer out leaves waiting null, so one link goes to one taker and the next
        // call gets nothing. For another chair the link stays where it is.
        return std::move(waiting);
    }
    // Tells every listener that the chair connected in.
    void chairConnectedIn()
    {
        // The listeners are called on a copy, after the mutex is released. A listener that fetches
        // the link comes back into takeIncomingConnection, which locks the same non-recursive
        // mutex and would block on its own thread.
        std::map<int, Listener> copy;
        {
            std::lock_guard<std::mutex> lock(mutex);
            copy = listeners;
        }
        for (auto& entry : copy)
            entry.second(testChair);
    }
    std::size_t listenerCount()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return listeners.size();
    }

    std::mutex mutex;
    std::map<int, Listener> listeners;
    int nextKey = 1;
    bool listening = true;
    // Set this before chairConnectedIn, because the listeners come for the link during that call.
    std::shared_ptr<KivoWheelchairConnection> waiting;
};

} // namespace

TEST(KivoWheelchairConnection, ConnectBeforeTheWorkerStartsIsRefused)
{
    LinkRig rig;
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Constructed);
    // A refused connect must leave no trace: the state stays Constructed and does not pass to
    // Connecting or Disconnected.
    EXPECT_FALSE(rig.connection->connect([](State) {}));
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Constructed);
}

TEST(KivoWheelchairConnection, ConnectReportsConnectingThenConnected)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    EXPECT_EQ(rig.states(), (std::vector<State>{KivoWheelchairConnection::Connecting, KivoWheelchairConnection::Connected}));
    EXPECT_TRUE(rig.connection->isConnected());

    std::vector<State> second;
    // Connecting a link that is already up returns false and drops the new callback. The
    // disconnect that follows shows it: the rig's callback hears Disconnected, this one hears
    // nothing.
    EXPECT_FALSE(rig.connection->connect([&second](State state) { second.push_back(state); }));
    rig.connection->disconnect();
    EXPECT_TRUE(second.empty()) << "the first state callback stays";
    EXPECT_EQ(rig.states().back(), KivoWheelchairConnection::Disconnected);
}

TEST(KivoWheelchairConnection, FailedConnectIsDisconnectedBeforeItIsTold)
{
    // The first attempt fails; the callback, told Disconnected, tries again
    // and must find the connection disconnected already.
    LinkRig rig;
    int attempts = 0;
    // The counter makes the first dial return -1, which is a failure, and passes later dials on to
    // the peer.
    auto connection = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(), testChair, [&]() {
        return ++attempts == 1 ? -1 : rig.peer->connector()();
    });
    connection->startWorker();
    std::vector<State> states;
    bool retried = false;
    // The outer connect returns true although its own dial failed: the result says that the
    // attempt could start, not that the link is up. All four states have arrived by the time it
    // returns, since they are checked without a wait.
    ASSERT_TRUE(connection->connect([&](State state) {
        states.push_back(state);
        if (state == KivoWheelchairConnection::Disconnected && !retried)
            retried = connection->connect({});
    }));
    EXPECT_TRUE(retried);
    EXPECT_EQ(states, (std::vector<State>{KivoWheelchairConnection::Connecting, KivoWheelchairConnection::Disconnected,
                                          KivoWheelchairConnection::Connecting, KivoWheelchairConnection::Connected}));
    EXPECT_EQ(connection->state(), KivoWheelchairConnection::Connected);
}

TEST(KivoWheelchairConnection, ConnectThatCannotStartReportsDisconnected)
{
    // An empty Connector leaves nothing to dial with. Unlike a dial that fails, this makes connect
    // return false, yet the callback still hears Connecting and then Disconnected, so a listener
    // is not left at Connecting.
    auto connection = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(), testChair,
                                                         StreamConnection::Connector());
    connection->startWorker();
    std::vector<State> states;
    EXPECT_FALSE(connection->connect([&](State state) { states.push_back(state); }));
    EXPECT_EQ(states, (std::vector<State>{KivoWheelchairConnection::Connecting, KivoWheelchairConnection::Disconnected}));
    EXPECT_EQ(connection->state(), KivoWheelchairConnection::Disconnected);
}

TEST(KivoWheelchairConnection, DisconnectReportsDisconnectingThenDisconnectedOnce)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    EXPECT_TRUE(rig.connection->disconnect());
    // The second call finds the link down already, returns false and reports nothing, which is why
    // Disconnecting and Disconnected stand only once in the list below.
    EXPECT_FALSE(rig.connection->disconnect());
    EXPECT_EQ(rig.states(), (std::vector<State>{KivoWheelchairConnection::Connecting, KivoWheelchairConnection::Connected,
                                                KivoWheelchairConnection::Disconnecting,
                                                KivoWheelchairConnection::Disconnected}));
    EXPECT_EQ(rig.connection->state(), KivoWheelchairConnection::Disconnected);

    // After a disconnect an exchange yields no bytes and raises quit. The flag starts false, so
    // the true can only come from write_read.
    bool quit = false;
    EXPECT_TRUE(rig.connection->write_read({0xF0}, 1000, quit).empty());
    EXPECT_TRUE(quit);
}

TEST(KivoWheelchairConnection, ReconnectedLinkServesTransactionsAgain)
{
    // Disconnect leaves the quit flag set and, after a lost link, the
    // worker waiting: connecting again must clear both.
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    auto lost = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    ASSERT_TRUE(rig.runToEnd(lost)); // silence: the worker drops the link
    ASSERT_EQ(lost->error(), KivoTransaction::LinkLost);
    ASSERT_EQ(rig.connection->state(), KivoWheelchairConnection::Disconnected);

    auto queuedWhileAway = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(ByteVector{7}));
    // The answer must be in place before connect: the queued request may go out as soon as the
    // link is up.
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x07})}});
    // The callback shares ownership of the flag. If the wait times out and the test returns, a
    // transaction that ends late still has a flag to set.
    auto finished = std::make_shared<ReadyFlag>();
    queuedWhileAway->setOnFinished([finished](KivoTransaction&) { finished->set(); });
    rig.connection->enqueue(queuedWhileAway);

    ASSERT_TRUE(rig.connection->connect({}));
    ASSERT_TRUE(finished->wait(std::chrono::seconds(20)));
    EXPECT_EQ(queuedWhileAway->error(), KivoTransaction::NoError);

    // The first round came back from a lost link. This one comes back from a plain disconnect,
    // where only the quit flag has to be cleared.
    rig.connection->disconnect();
    ASSERT_TRUE(rig.connection->connect({}));
    auto afterPlainDisconnect = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    ASSERT_TRUE(rig.runToEnd(afterPlainDisconnect));
    EXPECT_EQ(afterPlainDisconnect->error(), KivoTransaction::NoError);
}

TEST(KivoWheelchairConnection, TransactionQueuedTwiceRunsOnce)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    auto transaction = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    auto finished = std::make_shared<std::atomic<int>>(0);
    transaction->setOnFinished([finished](KivoTransaction&) { ++*finished; });
    rig.connection->enqueue(transaction);
    rig.connection->enqueue(transaction);
    // Serves as a marker: it waits behind the first transaction, so once it has ended, a second
    // run of the first would have happened too. Two requests in all then mean one for each
    // transaction.
    auto after = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    ASSERT_TRUE(rig.runToEnd(after));
    EXPECT_EQ(finished->load(), 1);
    EXPECT_EQ(rig.peer->requestCount(), 2u);
}

TEST(KivoWheelchairConnection, PeriodicTransactionCannotBeQueuedAgainUntilDequeued)
{
    auto connection = std::make_shared<FlagConnection>();
    auto periodic = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    ASSERT_TRUE(periodic->setPeriodic({Schedule::Periodic, 100, false}));
    connection->enqueue(periodic);
    // No worker runs here, so the test sets by hand what a failed run would leave behind. Had the
    // next enqueue been accepted, the state would read Queued instead of Running. Only dequeue
    // brings it back to Idle, from where enqueue works again.
    periodic->setState(KivoTransaction::Running);
    periodic->setError(KivoTransaction::RunFailed);
    connection->enqueue(periodic);
    EXPECT_EQ(periodic->state(), KivoTransaction::Running) << "a failed periodic transaction is still active";
    connection->dequeue(periodic);
    EXPECT_EQ(periodic->state(), KivoTransaction::Idle);
    connection->enqueue(periodic);
    EXPECT_EQ(periodic->state(), KivoTransaction::Queued);
}

TEST_F(QueueRules, DuePeriodicGoesFirstThenOneWaitingOneShot)
{
    auto periodic = transaction(true, 50);
    auto first = transaction(false);
    auto second = transaction(false);
    connection->enqueue(first);
    connection->enqueue(periodic);
    connection->enqueue(second);
    // The clock stands still and being handed out does not move the due time, so the periodic
    // transaction is due at every call. The order is therefore periodic, first, periodic, second,
    // periodic: without the turn given to the queue in between, the one-shots would never be
    // reached. Having been queued before the periodic one does not put first ahead of it.
    int64_t waitMs = -1;
    EXPECT_EQ(next(waitMs), periodic);
    EXPECT_EQ(next(waitMs), first) << "a periodic run lets one waiting transaction through";
    EXPECT_EQ(next(waitMs), periodic);
    EXPECT_EQ(next(waitMs), second);
    EXPECT_EQ(next(waitMs), periodic) << "a periodic transaction stays in its list";
}

TEST_F(QueueRules, PeriodicDueLaterGivesTheWaitWhenNothingElseWaits)
{
    auto periodic = transaction(true, 200, true);
    connection->enqueue(periodic);
    int64_t waitMs = -1;
    // The clock has not moved since queueing, so the whole 200 ms period is still to go. An empty
    // result with a positive waitMs tells the worker how long it may sleep.
    EXPECT_FALSE(next(waitMs));
    EXPECT_EQ(waitMs, 200);

    auto oneShot = transaction(false);
    connection->enqueue(oneShot);
    EXPECT_EQ(next(waitMs), oneShot) << "the queue is served while no periodic one is due";
}

TEST_F(QueueRules, LessThanAMillisecondAheadCountsAsDue)
{
    auto periodic = transaction(true, 10, true);
    connection->enqueue(periodic);
    // Of the 10 ms period 9.5 ms have passed. The remaining 0.5 ms is 0 in whole milliseconds, a
    // wait that waitMs cannot express, so the transaction is handed out now.
    clock->advance(std::chrono::microseconds(9500));
    int64_t waitMs = -1;
    EXPECT_EQ(next(waitMs), periodic);
}

TEST_F(QueueRules, EarliestDueRunsFirstAndOneThatCannotRunIsPassedOver)
{
    auto empty = std::make_shared<KivoTransaction>(); // due at once, nothing to send
    empty->setClock(clock);
    ASSERT_TRUE(empty->setPeriodic({Schedule::Periodic, 10, false}));
    auto later = transaction(true, 100, true);
    auto earlier = transaction(true, 50, true);
    connection->enqueue(empty);
    connection->enqueue(later);
    connection->enqueue(earlier);
    // Now all three are due: empty since 0 ms, earlier since 50 ms and later since 100 ms. The
    // oldest has no message and is skipped without holding up the rest; of the others 50 ms wins,
    // although later was queued before earlier.
    clock->advance(std::chrono::milliseconds(200));
    int64_t waitMs = -1;
    EXPECT_EQ(next(waitMs), earlier);
}

TEST_F(QueueRules, NothingIsTakenWhileDisconnected)
{
    auto oneShot = transaction(false);
    connection->enqueue(oneShot);
    // A one-shot waits in the queue throughout, so an empty result can only come from the link
    // check. State and medium must both be up: the first two cases fail on the state alone, the
    // third on the medium alone. The reported wait is 0, as there is no due time to wait for.
    const struct
    {
        const char* name;
        State state;
        bool mediumUp;
    } cases[] = {
        {"disconnected", KivoWheelchairConnection::Disconnected, true},
        {"connecting", KivoWheelchairConnection::Connecting, true},
        {"connected, medium down", KivoWheelchairConnection::Connected, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        connection->storeState(c.state);
        connection->mediumUp = c.mediumUp;
        int64_t waitMs = -1;
        EXPECT_FALSE(next(waitMs));
        EXPECT_EQ(waitMs, 0);
    }
    connection->storeState(KivoWheelchairConnection::Connected);
    connection->mediumUp = true;
    int64_t waitMs = -1;
    EXPECT_EQ(next(waitMs), oneShot) << "it waited in the queue";
}

TEST_F(QueueRules, DequeueWithdrawsAOneShotStillWaiting)
{
    auto oneShot = transaction(false);
    connection->enqueue(oneShot);
    connection->dequeue(oneShot);
    EXPECT_EQ(oneShot->state(), KivoTransaction::Idle);
    // The link is up in this fixture, so an empty result means that the queue itself is empty.
    int64_t waitMs = -1;
    EXPECT_FALSE(next(waitMs));
}

TEST(KivoWheelchairConnection, WorkerWaitsForTheNextPeriodicRun)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    auto periodic = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    // Due times and the peer's time stamps must come from the same clock, or the comparison at the
    // end would mean nothing.
    periodic->setClock(rig.clock);
    ASSERT_TRUE(periodic->setPeriodic({Schedule::Periodic, 200, true}));
    auto runs = std::make_shared<ReadyFlag>();
    auto count = std::make_shared<std::atomic<int>>(0);
    periodic->setOnFinished([runs, count](KivoTransaction&) {
        if (++*count == 3)
            runs->set();
    });
    // Read before enqueue, so that the first period cannot have begun earlier than this mark.
    const LinkClock::TimePoint queuedAt = rig.clock->now();
    rig.connection->enqueue(periodic);
    ASSERT_TRUE(runs->wait(std::chrono::seconds(20)));
    rig.connection->dequeue(periodic);
    const std::vector<ScriptedPeer::Request> requests = rig.peer->requests();
    // A fourth run may slip in between the flag and dequeue, hence at least three and not exactly
    // three.
    ASSERT_GE(requests.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Runs are expected at 200, 400 and 600 ms, each at most 10 ms late. They are measured
        // from the moment of queueing and not from the run before, so small delays must not add
        // up.
        const int64_t at = std::chrono::duration_cast<std::chrono::milliseconds>(requests[i].at - queuedAt).count();
        EXPECT_GE(at, 200 * int64_t(i + 1));
        EXPECT_LE(at, 200 * int64_t(i + 1) + 10);
    }
}

TEST(KivoWheelchairConnection, FastPeriodicTrafficDoesNotStarveTheQueue)
{
    // A 50 ms stream whose replies take 60 ms is always due again when its
    // run ends; the waiting one-shot transaction still gets its turn.
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{60, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    auto stream = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(ByteVector{1}));
    stream->setClock(rig.clock);
    ASSERT_TRUE(stream->setPeriodic({Schedule::Periodic, 50, false}));
    rig.connection->enqueue(stream);
    auto oneShot = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(ByteVector{2}));
    // A run that starts at 0 ends at 60 ms, past the next due time of 50 ms, so the one-shot
    // cannot count on a gap in the stream. It depends on the turn the queue gets after a periodic
    // run.
    ASSERT_TRUE(rig.runToEnd(oneShot, std::chrono::seconds(20)));
    EXPECT_EQ(oneShot->error(), KivoTransaction::NoError);
    rig.connection->dequeue(stream);
}

TEST(KivoWheelchairConnection, TakeOverAdoptsTheOtherLinkAndResumesTheWorker)
{
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x05})}});

    // With an empty Connector the successor cannot dial, so its link can only come from takeOver.
    // Its worker already runs and has a transaction waiting before there is any link.
    auto successor = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(), testChair,
                                                        StreamConnection::Connector());
    successor->setClock(rig.clock);
    successor->startWorker();
    auto waiting = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    auto finished = std::make_shared<ReadyFlag>();
    waiting->setOnFinished([finished](KivoTransaction&) { finished->set(); });
    successor->enqueue(waiting);

    // Moves the stream and the state callback over from the rig's connection. The successor's
    // worker must then wake by itself and serve what was queued, as nothing is enqueued
    // afterwards.
    successor->takeOver(rig.connection);
    EXPECT_EQ(successor->state(), KivoWheelchairConnection::Connected);
    ASSERT_TRUE(finished->wait(std::chrono::seconds(20)));
    EXPECT_EQ(waiting->error(), KivoTransaction::NoError);
    EXPECT_EQ(rig.states().back(), KivoWheelchairConnection::Connected) << "the adopted callback hears the state";
    EXPECT_FALSE(rig.connection->isConnected()) << "the stream moved";
    successor->stopWorker();
}

TEST(KivoWheelchairConnection, ConnectTakesAnIncomingLinkOfTheSameChair)
{
    LinkRig incoming;
    ASSERT_TRUE(incoming.connect());
    auto broker = std::make_shared<FakeBroker>();
    broker->waiting = incoming.connection;
    bool dialled = false;
    {
        // The connector would record the call and fail with -1. Connected with dialled still false
        // therefore proves that connect asks the broker first and is content with the link found
        // there.
        auto connection = std::make_shared<StreamConnection>(broker, testChair, [&dialled]() {
            dialled = true;
            return -1;
        });
        connection->setClock(incoming.clock);
        connection->startWorker();
        EXPECT_TRUE(connection->connect({}));
        EXPECT_FALSE(dialled);
        EXPECT_EQ(connection->state(), KivoWheelchairConnection::Connected);
        EXPECT_EQ(broker->listenerCount(), 0u) << "the registration ends with the hand-over";
    }
}

TEST(KivoWheelchairConnection, ListeningConnectionTakesOverAChairThatConnectsIn)
{
    LinkRig incoming;
    ASSERT_TRUE(incoming.connect());
    auto broker = std::make_shared<FakeBroker>();
    // Dialling out fails: only the incoming link can help.
    auto connection = std::make_shared<StreamConnection>(broker, testChair, []() { return -1; });
    connection->setClock(incoming.clock);
    connection->startWorker();
    // The broker has no link waiting yet, so connect goes on to dial. It returns true because the
    // attempt started; the failure shows only in the state.
    EXPECT_TRUE(connection->connect({}));
    EXPECT_EQ(connection->state(), KivoWheelchairConnection::Disconnected);
    EXPECT_EQ(broker->listenerCount(), 0u) << "a connect that failed leaves no registration";

    ASSERT_TRUE(connection->listen());
    EXPECT_EQ(broker->listenerCount(), 1u);
    // The link has to be in place first: chairConnectedIn calls the listeners on the spot, and the
    // state is checked right after it without a wait.
    broker->waiting = incoming.connection;
    broker->chairConnectedIn();
    EXPECT_EQ(connection->state(), KivoWheelchairConnection::Connected);
    EXPECT_TRUE(connection->stopListen());
    EXPECT_EQ(broker->listenerCount(), 0u);
}

// The chair drops the link in the middle of an exchange and calls back at
// once. The worker is slow to act on its lost exchange: before it does, the
// link's own loss report has brought it down and the listening connection
// has taken the chair's new link over. That loss was the old link's; the
// new one must stay up and serve the next transaction.
TEST(KivoWheelchairConnection, ALostExchangeSeenLateLeavesTheLinkThatCameBack)
{
    LinkRig incoming;
    ASSERT_TRUE(incoming.connect());
    incoming.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x05})}});

    // Two peers share one clock. This one is the old link and drops it on the first request; the
    // rig's peer is the chair calling back and answers by default.
    ScriptedPeer goingDown(incoming.clock);
    goingDown.answerNext({Step{0, {}, true}});
    auto broker = std::make_shared<FakeBroker>();
    auto connection = std::make_shared<StreamConnection>(broker, testChair, goingDown.connector());
    connection->setClock(incoming.clock);
    connection->startWorker();
    ASSERT_TRUE(connection->connect({}));
    ASSERT_TRUE(connection->listen());

    LinkLogCapture logs;
    bool cameBack = false;
    // The log message is the stop point: the test relies on this callback running inside the
    // worker's log call, after the exchange has ended and before the worker acts on it. If the
    // wording of that message changes, the callback no longer matches and the check of cameBack
    // fails.
    logs.setOnMessage([&](const QString& message) {
        if (cameBack || !message.contains(QStringLiteral("write_read return quit")))
            return;
        // Set before the calls below, so that messages they log themselves cannot start the
        // sequence again.
        cameBack = true;
        // What the link's loss report and the chair's call did meanwhile.
        connection->disconnect();
        broker->waiting = incoming.connection;
        broker->chairConnectedIn();
    });

    auto lost = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    auto lostEnded = std::make_shared<ReadyFlag>();
    lost->setOnFinished([lostEnded](KivoTransaction&) { lostEnded->set(); });
    connection->enqueue(lost);
    ASSERT_TRUE(lostEnded->wait(std::chrono::seconds(20)));
    ASSERT_TRUE(cameBack);
    EXPECT_EQ(lost->error(), KivoTransaction::LinkLost);
    // Had the worker applied its late loss to the link now in place, the state would be
    // Disconnected here, as it is after a lost link that nobody replaces.
    ASSERT_EQ(connection->state(), KivoWheelchairConnection::Connected);

    auto next = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>());
    auto nextEnded = std::make_shared<ReadyFlag>();
    next->setOnFinished([nextEnded](KivoTransaction&) { nextEnded->set(); });
    connection->enqueue(next);
    ASSERT_TRUE(nextEnded->wait(std::chrono::seconds(20)));
    EXPECT_EQ(next->error(), KivoTransaction::NoError);
    // The adopted callback (the new link's) heard no loss.
    EXPECT_EQ(incoming.states().back(), KivoWheelchairConnection::Connected);
    // The callback refers to cameBack, which is destroyed before logs is. Clearing it keeps later
    // messages, such as those of the teardown, from reaching a dead variable.
    logs.setOnMessage({});
    connection->stopListen();
    connection->teardown();
}

TEST(KivoWheelchairConnection, RegistrationsEndWithTheConnection)
{
    auto broker = std::make_shared<FakeBroker>();
    {
        // This is the only owner, so the connection is destroyed at the end of the block without a
        // stopListen. Its destructor has to remove the listener, or the broker would keep calling
        // for a connection that is gone.
        auto listening = std::make_shared<StreamConnection>(broker, testChair, StreamConnection::Connector());
        listening->startWorker();
        ASSERT_TRUE(listening->listen());
        EXPECT_EQ(broker->listenerCount(), 1u);
    }
    EXPECT_EQ(broker->listenerCount(), 0u);
    broker->listening = false;
    auto refused = std::make_shared<StreamConnection>(broker, testChair, StreamConnection::Connector());
    EXPECT_FALSE(refused->listen());
}
