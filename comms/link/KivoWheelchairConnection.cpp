#include "comms/link/KivoWheelchairConnection.h"

#include "comms/link/IncomingLinkBroker.h"
#include "comms/link/ThreadClass.h"

#include <QEventLoop>
#include <QMetaObject>

#include <algorithm>

namespace KivoComms {

namespace {

// How often a synchronous request looks whether its link is still there.
constexpr int linkCheckIntervalMs = 1000;

} // namespace

KivoWheelchairConnection::KivoWheelchairConnection(std::weak_ptr<IncomingLinkBroker> broker, KivoWheelchair chair)
    : m_broker(std::move(broker))
    , m_chair(std::move(chair))
    , m_clock(LinkClock::steady())
{
}

KivoWheelchairConnection::~KivoWheelchairConnection()
{
    // The registered functions refer to this connection.
    removeRegistration(m_connectKey);
    removeRegistration(m_listenKey);
    stopWorker();
}

void KivoWheelchairConnection::setClock(std::shared_ptr<LinkClock> clock)
{
    m_clock = clock ? std::move(clock) : LinkClock::steady();
}

bool KivoWheelchairConnection::doStart()
{
    return true;
}

bool KivoWheelchairConnection::startWorker()
{
    if (!m_worker) {
        m_worker = std::make_unique<ThreadClass>(this);
        m_workerRunning.store(true);
        m_thread = std::thread([worker = *m_worker]() mutable { worker.run(); });
        m_workerThreadId.store(m_thread.get_id());
    }
    m_state.store(Disconnected);
    return doStart();
}

void KivoWheelchairConnection::stopWorker()
{
    if (!m_thread.joinable())
        return;
    m_quit.store(true);
    {
        std::lock_guard<std::mutex> ioLock(m_ioLock);
        {
            std::unique_lock<std::mutex> queueLock(m_queueLock);
            m_stop.store(true);
            m_workerRunning.store(false);
            m_resume.set();
            const std::vector<std::shared_ptr<KivoTransaction>> periodic = m_periodic;
            for (const std::shared_ptr<KivoTransaction>& transaction : periodic)
                dequeue(transaction, true);
        }
        m_queueSignal.notify_all();
    }
    m_linkWatches.wake();
    // Not under the I/O lock: the worker may be on its way to one more
    // exchange, which returns at once with the quit flag set.
    m_thread.join();
}

bool KivoWheelchairConnection::isWorkerRunning() const
{
    return m_workerRunning.load();
}

bool KivoWheelchairConnection::isWorkerThread() const
{
    return std::this_thread::get_id() == m_workerThreadId.load();
}

KivoWheelchairConnection::StateCallback KivoWheelchairConnection::stateCallback() const
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    return m_stateCallback;
}

void KivoWheelchairConnection::setStateCallback(StateCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_stateCallback = std::move(callback);
}

void KivoWheelchairConnection::setQuit(bool quit)
{
    m_quit.store(quit);
    if (quit)
        m_linkWatches.wake();
}

int KivoWheelchairConnection::addLinkWatch(QObject* context, std::function<void()> check)
{
    return m_linkWatches.add(context, std::move(check));
}

void KivoWheelchairConnection::removeLinkWatch(int key)
{
    m_linkWatches.remove(key);
}

void KivoWheelchairConnection::notifyState(State state)
{
    m_linkWatches.wake();
    // A copy, so the callback may connect or disconnect again.
    if (const StateCallback callback = stateCallback())
        callback(state);
}

void KivoWheelchairConnection::removeRegistration(int& key)
{
    int removed = 0;
    {
        std::lock_guard<std::mutex> lock(m_registrationMutex);
        std::swap(removed, key);
    }
    if (removed > 0)
        if (const std::shared_ptr<IncomingLinkBroker> broker = m_broker.lock())
            broker->removeListener(removed);
}

bool KivoWheelchairConnection::beginLink()
{
    std::lock_guard<std::mutex> lock(m_linkMutex);
    int expected = Disconnected;
    if (!m_state.compare_exchange_strong(expected, Connecting))
        return false;
    ++m_links;
    return true;
}

bool KivoWheelchairConnection::connect(StateCallback callback)
{
    if (!beginLink())
        return false;
    if (callback)
        setStateCallback(std::move(callback));
    notifyState(Connecting);

    if (const std::shared_ptr<IncomingLinkBroker> broker = m_broker.lock()) {
        const int key = broker->addListener([this](const KivoWheelchair& incoming) {
            if (incoming.isSameChair(m_chair))
                takeOverIncoming();
        });
        std::lock_guard<std::mutex> lock(m_registrationMutex);
        m_connectKey = key > 0 ? key : 0;
    }
    if (takeOverIncoming())
        return true;

    if (!doConnect([this](bool success) { onConnectFinished(success); })) {
        removeRegistration(m_connectKey);
        m_state.store(Disconnected);
        notifyState(Disconnected);
        return false;
    }
    return true;
}

bool KivoWheelchairConnection::takeOverIncoming()
{
    const std::shared_ptr<IncomingLinkBroker> broker = m_broker.lock();
    if (!broker)
        return false;
    std::shared_ptr<KivoWheelchairConnection> incoming = broker->takeIncomingConnection(m_chair, stateCallback());
    if (!incoming)
        return false;
    removeRegistration(m_connectKey);
    takeOver(std::move(incoming));
    return true;
}

void KivoWheelchairConnection::onConnectFinished(bool success)
{
    removeRegistration(m_connectKey);
    if (!success) {
        // Stored before it is told, so a callback that connects again is heard.
        m_state.store(Disconnected);
        notifyState(Disconnected);
        return;
    }
    if (m_state.load() == Connecting) {
        // An earlier disconnect left the quit flag set and the worker waiting
        // for a resumed link: this is that link.
        m_quit.store(false);
        m_resume.set();
    }
    int expected = Connecting;
    if (!m_state.compare_exchange_strong(expected, Connected))
        return;
    wakeWorker();
    notifyState(Connected);
}

bool KivoWheelchairConnection::disconnect()
{
    m_quit.store(true);
    {
        // Waits until the exchange in progress has seen the quit flag.
        std::lock_guard<std::mutex> ioLock(m_ioLock);
    }
    return endLink(m_state.exchange(Disconnecting));
}

bool KivoWheelchairConnection::disconnectLostLink()
{
    int previous = m_state.load();
    {
        std::lock_guard<std::mutex> lock(m_linkMutex);
        if (m_exchangeLink.load() != m_links.load())
            return false;
        // Down or going down already: left as it is, so a chair calling
        // back meanwhile finds the connection free to take it.
        if ((previous != Connected && previous != Connecting)
            || !m_state.compare_exchange_strong(previous, Disconnecting))
            return false;
        m_quit.store(true);
    }
    {
        std::lock_guard<std::mutex> ioLock(m_ioLock);
    }
    return endLink(previous);
}

bool KivoWheelchairConnection::endLink(int previous)
{
    switch (previous) {
    case Disconnected:
        m_state.store(Disconnected);
        return false;
    case Connecting:
    case Connected:
        notifyState(Disconnecting);
        doDisconnect([this](bool) {
            m_state.store(Disconnected);
            notifyState(Disconnected);
        });
        return true;
    default:
        return false;
    }
}

bool KivoWheelchairConnection::listen()
{
    const std::shared_ptr<IncomingLinkBroker> broker = m_broker.lock();
    if (!broker || !broker->isListening(m_chair.transport))
        return false;
    const int key = broker->addListener([this](const KivoWheelchair& incoming) {
        if (!incoming.isSameChair(m_chair) || !beginLink())
            return;
        const std::shared_ptr<IncomingLinkBroker> manager = m_broker.lock();
        std::shared_ptr<KivoWheelchairConnection> link
            = manager ? manager->takeIncomingConnection(incoming, stateCallback()) : nullptr;
        if (link)
            takeOver(std::move(link));
        else
            m_state.store(Disconnected);
    });
    if (key <= 0)
        return false;
    removeRegistration(m_listenKey);
    std::lock_guard<std::mutex> lock(m_registrationMutex);
    m_listenKey = key;
    return true;
}

bool KivoWheelchairConnection::stopListen()
{
    removeRegistration(m_listenKey);
    return true;
}

bool KivoWheelchairConnection::isConnected() const
{
    return m_state.load() == Connected && doIsConnected();
}

void KivoWheelchairConnection::enqueue(const std::shared_ptr<KivoTransaction>& transaction)
{
    if (!transaction)
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        // Looked at under the queue lock, so two callers cannot queue it twice.
        if (transaction->isActive())
            return;
        if (transaction->isPeriodic()) {
            transaction->setConnection(this);
            m_periodic.push_back(transaction);
        } else {
            m_fifo.push_back(transaction);
        }
        transaction->setState(KivoTransaction::Queued);
    }
    m_queueSignal.notify_one();
}

void KivoWheelchairConnection::dequeue(const std::shared_ptr<KivoTransaction>& transaction, bool queueLockHeld)
{
    if (!transaction || !transaction->isActive())
        return;
    transaction->setConnection(nullptr);
    std::unique_lock<std::mutex> lock(m_queueLock, std::defer_lock);
    if (!queueLockHeld)
        lock.lock();
    m_periodic.erase(std::remove(m_periodic.begin(), m_periodic.end(), transaction), m_periodic.end());
    m_fifo.erase(std::remove(m_fifo.begin(), m_fifo.end(), transaction), m_fifo.end());
    transaction->setState(KivoTransaction::Idle);
}

void KivoWheelchairConnection::takeOver(std::shared_ptr<KivoWheelchairConnection> other)
{
    if (!other || other.get() == this)
        return;
    doTakeOver(other);
    other->setQuit(true);
    {
        std::lock_guard<std::mutex> lock(other->ioLock());
        m_state.store(other->state());
    }
    {
        std::lock_guard<std::mutex> lock(m_linkMutex);
        ++m_links;
        m_quit.store(false);
    }
    m_resume.set();
    setStateCallback(other->stateCallback());
    const State adopted = other->state();
    m_state.store(adopted);
    other.reset();
    // Transactions queued while the link was away can run now.
    wakeWorker();
    notifyState(adopted);
}

void KivoWheelchairConnection::teardown()
{
    doTeardown();
    stopWorker();
}

bool KivoWheelchairConnection::listenForIncoming(IncomingCallback callback)
{
    return doListen(std::move(callback));
}

bool KivoWheelchairConnection::cancelListening()
{
    return doCancelListen();
}

std::unique_ptr<KivoWheelchairConnection> KivoWheelchairConnection::getIncomingConnection(const KivoWheelchair& chair,
                                                                                         StateCallback callback)
{
    std::unique_ptr<KivoWheelchairConnection> connection = doGetConnection(chair);
    if (connection)
        connection->setStateCallback(std::move(callback));
    return connection;
}

ByteVector KivoWheelchairConnection::write_read(const ByteVector& request, uint32_t timeoutMs, bool& quit)
{
    std::lock_guard<std::mutex> lock(m_ioLock);
    quit = true;
    if (m_quit.load() || m_state.load() != Connected)
        return {};
    m_exchangeLink.store(m_links.load());
    ByteVector received = request.empty() ? doRead(timeoutMs) : doWriteRead(request, timeoutMs);
    if (m_quit.load())
        return {};
    quit = false;
    return received;
}

std::shared_ptr<KivoTransaction> KivoWheelchairConnection::getFromQueue(int64_t& waitMs)
{
    waitMs = 0;
    if (!isConnected())
        return nullptr;
    if (m_fifo.empty() && m_periodic.empty())
        return nullptr;

    auto takeOneShot = [this]() {
        std::shared_ptr<KivoTransaction> transaction = std::move(m_fifo.front());
        m_fifo.pop_front();
        m_oneShotTurn = false;
        return transaction;
    };
    if (m_oneShotTurn && !m_fifo.empty())
        return takeOneShot();

    std::vector<std::pair<LinkClock::TimePoint, std::shared_ptr<KivoTransaction>>> byDueTime;
    byDueTime.reserve(m_periodic.size());
    for (const std::shared_ptr<KivoTransaction>& transaction : m_periodic)
        byDueTime.emplace_back(transaction->dueTime(), transaction);
    std::stable_sort(byDueTime.begin(), byDueTime.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < byDueTime.size(); ++i)
        m_periodic[i] = byDueTime[i].second;

    const LinkClock::TimePoint now = m_clock->now();
    for (const auto& [due, transaction] : byDueTime) {
        if (due > now && due - now >= std::chrono::milliseconds(1)) {
            waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(due - now).count();
            break;
        }
        if (transaction->canRunNow()) {
            m_oneShotTurn = true;
            return transaction;
        }
    }
    if (!m_fifo.empty()) {
        waitMs = 0;
        return takeOneShot();
    }
    return nullptr;
}

void KivoWheelchairConnection::wakeWorker()
{
    {
        // A worker between its look at the queues and its wait sees the
        // change or is already waiting when notified.
        std::lock_guard<std::mutex> lock(m_queueLock);
    }
    m_queueSignal.notify_all();
}

void KivoWheelchairConnection::waitForTransaction(const std::shared_ptr<KivoTransaction>& transaction)
{
    QEventLoop loop;
    const auto checkLink = [this, &loop]() {
        if (!isConnected() || !isWorkerRunning())
            loop.quit();
    };
    // Every second on the link's clock (a clock moved by hand checks at its
    // own time), and at once when the link changes while the request still
    // waits in the queue: a clock moved by hand stands still while the link
    // is down and its worker waits. A request the worker runs ends there,
    // after the link's own clean-up.
    const std::unique_ptr<KivoBluetooth::ClockTimer> linkCheck
        = m_clock->createTimer(&loop, KivoBluetooth::Clock::TimerKind::Repeating, checkLink);
    linkCheck->start(linkCheckIntervalMs);
    const int watch = addLinkWatch(&loop, [&transaction, &checkLink]() {
        if (transaction->state() != KivoTransaction::Running)
            checkLink();
    });

    auto finished = std::make_shared<std::atomic<bool>>(false);
    transaction->setOnFinished([&loop, finished](KivoTransaction&) {
        finished->store(true);
        // Queued to the waiting thread: a finish before the loop runs still
        // ends it as soon as it starts.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    enqueue(transaction);
    // A link lost before the watch was there is not told again.
    if (!finished->load() && isConnected() && isWorkerRunning())
        loop.exec();
    removeLinkWatch(watch);

    // Under the callbacks lock the worker calls the callback: once this
    // returns, nothing reaches the loop any more.
    transaction->setOnFinished({});
    // A request its caller gave up on is not sent later.
    if (!finished->load())
        dequeue(transaction);
    linkCheck->stop();
}

} // namespace KivoComms
