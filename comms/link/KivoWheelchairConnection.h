#pragma once

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchair.h"
#include "comms/link/LinkClock.h"
#include "comms/link/LinkWatchList.h"
#include "comms/messages/ByteVector.h"

#include "KivoCommon/ReadyFlag.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace KivoComms {

class IncomingLinkBroker;
class ThreadClass;

// The link to one chair: its state machine, the queues of transactions the
// engine hands it, its worker thread and the guarded write-and-read exchange
// the worker runs. Whatever touches the medium is a virtual operation of the
// subclass (the Bluetooth connection, the stream connection).
//
// States: Constructed until startWorker, then Disconnected, Connecting,
// Connected, Disconnecting; every change is told to the state callback.
// One-shot transactions wait in a first-in-first-out queue, periodic ones in
// a list ordered by due time; after each periodic run one waiting one-shot
// transaction is served, so periodic traffic cannot starve the queue.
//
// Thread affinity: the engine thread calls connect, disconnect, isConnected,
// enqueue, dequeue and sync_transaction; the worker thread calls
// getFromQueue and write_read; the implementation completes connects and
// disconnects from its own thread. The state callback runs on whichever of
// these threads made the change. Locks: I/O lock (one whole exchange), then
// queue lock, then a transaction's own locks. Owned by std::shared_ptr;
// subclasses call stopWorker() in their destructor, before their medium goes,
// and the last reference is never dropped on the worker thread (which
// cannot join itself).
class KivoWheelchairConnection
{
public:
    enum State : int {
        Constructed = 0,
        Disconnected = 1,
        Connecting = 2,
        Connected = 3,
        Disconnecting = 4,
    };

    using StateCallback = std::function<void(State)>;
    // (chair, true: it connected in / false: its link was lost again)
    using IncomingCallback = std::function<void(const KivoWheelchair&, bool)>;
    using ConnectCompletion = std::function<void(bool)>;

    // The least time a request may take to leave the medium.
    static constexpr uint32_t MinimumWriteWindowMs = 20;

    KivoWheelchairConnection(std::weak_ptr<IncomingLinkBroker> broker, KivoWheelchair chair);
    virtual ~KivoWheelchairConnection();

    KivoWheelchairConnection(const KivoWheelchairConnection&) = delete;
    KivoWheelchairConnection& operator=(const KivoWheelchairConnection&) = delete;

    // Starts the worker thread once, stores Disconnected and prepares the
    // medium (doStart).
    bool startWorker();
    // Ends every exchange, withdraws the periodic transactions and joins the
    // worker thread. Queued one-shot transactions are left unfinished.
    void stopWorker();
    // True from startWorker until stopWorker.
    bool isWorkerRunning() const;
    // The calling thread is this connection's worker (which must never wait
    // for its own queue).
    bool isWorkerThread() const;

    // From Disconnected only; the callback (when not empty) becomes the state
    // callback and hears Connecting at once.
    bool connect(StateCallback callback);
    // From Connecting or Connected: Disconnecting, then Disconnected once the
    // medium is closed. Queued transactions stay queued.
    bool disconnect();
    bool listen();
    bool stopListen();
    // Connected, and the medium says it is up.
    bool isConnected() const;

    // Queues a transaction that is not active; a periodic one goes to the
    // periodic list and learns its connection. Any state of the link.
    void enqueue(const std::shared_ptr<KivoTransaction>& transaction);
    // Withdraws an active transaction: from the periodic list, or a one-shot
    // one still waiting in the queue; its state becomes Idle.
    void dequeue(const std::shared_ptr<KivoTransaction>& transaction, bool queueLockHeld = false);

    // Adopts the medium and state of another connection of the same chair.
    void takeOver(std::shared_ptr<KivoWheelchairConnection> other);
    void teardown();

    // For the transport manager.
    bool listenForIncoming(IncomingCallback callback);
    bool cancelListening();
    std::unique_ptr<KivoWheelchairConnection> getIncomingConnection(const KivoWheelchair& chair,
                                                                    StateCallback callback);

    // For the worker. write_read runs one exchange under the I/O lock: sends
    // the request (none: only reads) and returns what arrives within the
    // time-out; quit is set, with nothing returned, when the link is going
    // away or not connected.
    ByteVector write_read(const ByteVector& request, uint32_t timeoutMs, bool& quit);
    // The worker's disconnect after an exchange that lost the link: only the
    // link that exchange ran on goes. When the link has since gone down and
    // a new one come up (the chair called back), that one stays.
    bool disconnectLostLink();
    // With the queue lock held: the next transaction to run, or null with the
    // time to wait in waitMs (0: until woken).
    std::shared_ptr<KivoTransaction> getFromQueue(int64_t& waitMs);

    // Sends one request and waits, in a nested event loop of the calling
    // thread, until the worker has finished it, the link is gone or the
    // worker stopped (checked every second of the link's clock); the reply,
    // or empty. Called on a thread with a Qt event dispatcher; nothing is
    // sent when not connected, nor when called on the worker's own thread
    // (from a callback), which would wait for itself.
    template <typename Kind, typename... Args>
    std::unique_ptr<typename Kind::Reply> sync_transaction(Args&&... args)
    {
        static_assert(Kind::AwaitsReply, "a synchronous request awaits a reply");
        if (!isConnected() || !isWorkerRunning() || isWorkerThread())
            return nullptr;
        auto transaction = std::make_shared<KivoTransaction>(std::make_unique<Kind>(std::forward<Args>(args)...));
        waitForTransaction(transaction);
        return transaction->template takeReply<typename Kind::Reply>(0);
    }

    // A waiter's check, run queued on context's thread whenever the link
    // changes state, is told to quit or its worker stops (LinkWatchList):
    // a wait sees a lost link at once, whatever its clock does meanwhile.
    // Add and remove on context's thread, the removal before context goes.
    int addLinkWatch(QObject* context, std::function<void()> check);
    void removeLinkWatch(int key);

    State state() const { return static_cast<State>(m_state.load()); }
    const KivoWheelchair& chair() const { return m_chair; }

    // For the worker, the implementations and their link objects.
    std::mutex& ioLock() { return m_ioLock; }
    std::mutex& queueLock() { return m_queueLock; }
    std::condition_variable& queueSignal() { return m_queueSignal; }
    // Wakes the worker; takes the queue lock, so the caller must not hold it.
    void wakeWorker();
    bool isStopRequested() const { return m_stop.load(); }
    bool isQuitSet() const { return m_quit.load(); }
    // Setting the flag wakes the link watches.
    void setQuit(bool quit);
    ReadyFlag& resumeEvent() { return m_resume; }
    void storeState(State state) { m_state.store(state); }
    int pollIntervalMs() const { return m_pollIntervalMs; }
    LinkClock& clock() const { return *m_clock; }
    std::shared_ptr<LinkClock> sharedClock() const { return m_clock; }
    // Set before startWorker (tests move time by hand).
    void setClock(std::shared_ptr<LinkClock> clock);

protected:
    virtual ByteVector doWriteRead(const ByteVector& request, uint32_t timeoutMs) = 0;
    virtual ByteVector doRead(uint32_t timeoutMs) = 0;
    virtual bool doStart();
    virtual bool doConnect(ConnectCompletion onResult) = 0;
    virtual bool doDisconnect(ConnectCompletion onDone) = 0;
    virtual bool doListen(IncomingCallback onIncoming) = 0;
    virtual bool doCancelListen() = 0;
    virtual std::unique_ptr<KivoWheelchairConnection> doGetConnection(const KivoWheelchair& chair) = 0;
    virtual bool doIsConnected() const = 0;
    virtual void doTakeOver(const std::shared_ptr<KivoWheelchairConnection>& other) = 0;
    virtual void doTeardown() = 0;

    // The implementation's report of a connect started by doConnect.
    void onConnectFinished(bool success);

    std::weak_ptr<IncomingLinkBroker> broker() const { return m_broker; }
    StateCallback stateCallback() const;
    void setStateCallback(StateCallback callback);

private:
    void notifyState(State state);
    // Disconnected to Connecting, as a new link: false from any other state.
    bool beginLink();
    bool endLink(int previous);
    bool takeOverIncoming();
    void removeRegistration(int& key);
    void waitForTransaction(const std::shared_ptr<KivoTransaction>& transaction);

    std::weak_ptr<IncomingLinkBroker> m_broker;
    KivoWheelchair m_chair;
    std::mutex m_ioLock;
    std::atomic<int> m_state{Constructed};
    // Counts the links begun; a new one begins under m_linkMutex, which
    // the worker's disconnect of a lost link holds while it checks the count.
    std::mutex m_linkMutex;
    std::atomic<uint64_t> m_links{0};
    std::atomic<uint64_t> m_exchangeLink{0}; // the link of the worker's last exchange
    std::unique_ptr<ThreadClass> m_worker;
    std::deque<std::shared_ptr<KivoTransaction>> m_fifo;
    std::vector<std::shared_ptr<KivoTransaction>> m_periodic;
    std::mutex m_queueLock;
    std::condition_variable m_queueSignal;
    // Under the queue lock: a periodic transaction ran last, so a waiting
    // one-shot transaction goes next.
    bool m_oneShotTurn = false;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_callbackMutex;
    StateCallback m_stateCallback;
    std::thread m_thread;
    std::atomic<bool> m_workerRunning{false};
    std::atomic<std::thread::id> m_workerThreadId{};
    std::mutex m_registrationMutex;
    int m_listenKey = 0;
    int m_connectKey = 0;
    ReadyFlag m_resume;
    std::atomic<bool> m_quit{false};
    const int m_pollIntervalMs = 10;
    std::shared_ptr<LinkClock> m_clock;
    LinkWatchList m_linkWatches;
};

} // namespace KivoComms
