#include "comms/link/KivoBluetoothConnection.h"

#include "comms/link/BluetoothPairing.h"
#include "comms/link/BluetoothWaitLimit.h"
#include "comms/link/LinkLogText.h"

#include "bluetooth/BoundedWait.h"
#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/discovery/BluetoothServiceDiscoveryAgent.h"
#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include "KivoCommon/LogCategories.h"

#include <QThread>

#include <algorithm>
#include <future>

namespace KivoComms {

namespace {

// Rounds of letting the link thread and then the stack thread deliver their
// queues: a request's way to the peer and its reply's way back take four.
constexpr int SettleRounds = 8;
// Only a thread that hangs makes a settle wait this long.
constexpr auto SettleLimit = std::chrono::seconds(10);

QBluetoothAddress addressOf(const KivoWheelchair& chair)
{
    return QBluetoothAddress(QString::fromStdString(chair.address));
}

} // namespace

QBluetoothUuid KivoBluetoothConnection::serviceUuid()
{
    return QBluetoothUuid(QStringLiteral("{abb03ddb-b693-4844-bc79-0e5a54058248}"));
}

KivoBluetoothConnection::KivoBluetoothConnection(std::weak_ptr<IncomingLinkBroker> manager, KivoWheelchair chair,
                                                 QtBluetoothWCLTask* task)
    : KivoWheelchairConnection(std::move(manager), std::move(chair))
    , m_task(QtWCLThread::taskOr(task))
{
}

KivoBluetoothConnection::~KivoBluetoothConnection()
{
    removeResumeLink();
    doTeardown();
    // The worker transfers through this object: it ends before the members go.
    stopWorker();
}

QThread* KivoBluetoothConnection::linkThread() const
{
    std::lock_guard<std::mutex> own(m_mutex);
    return m_thread;
}

// Start ---------------------------------------------------------------------------------

bool KivoBluetoothConnection::doStart()
{
    std::lock_guard<std::mutex> own(m_mutex);
    if (m_link.load())
        return true;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("thread_bluetoothConnection"));
    auto* link = new BT_thread(this, m_task);
    link->moveToThread(m_thread);
    m_link.store(link);
    QObject::connect(m_thread, &QThread::started, link, &BT_thread::start);
    m_thread->start(QThread::InheritPriority);
    return link->startedFlag().wait(std::chrono::seconds(30));
}

// Transfers ------------------------------------------------------------------------------

ByteVector KivoBluetoothConnection::readAvailable(BluetoothSocket* socket) const
{
    const qint64 available = socket->bytesAvailable();
    if (available <= 0)
        return {};
    ByteVector received;
    received.reserve(static_cast<std::size_t>(available));
    const QByteArray bytes = socket->read(available);
    received.insert(received.end(), bytes.begin(), bytes.end());
    return received;
}

void KivoBluetoothConnection::dropStaleBytes(BluetoothSocket* socket)
{
    // A late answer to an earlier request would pass for this one's.
    const ByteVector stale = readAvailable(socket);
    if (!stale.empty() && logTransportBt().isDebugEnabled())
        qCDebug(logTransportBt()).noquote() << kivoTag("KivoComms::KivoBluetoothConnection::doWriteRead", 411)
                                            << "bytes left in socket" << QString::fromStdString(LinkLogText::bytes(stale));
}

bool KivoBluetoothConnection::awaitThread(QObject* target)
{
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> answered = done->get_future();
    QMetaObject::invokeMethod(
        target, [done] { done->set_value(); }, Qt::QueuedConnection);
    const auto start = std::chrono::steady_clock::now();
    while (answered.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
        // The link thread may be waiting for this exchange to end (the chair
        // left): it set the quit flag first.
        if (isQuitSet())
            return false;
        if (std::chrono::steady_clock::now() - start > SettleLimit) {
            qCWarning(logTransportBt()).noquote() << "KivoComms::KivoBluetoothConnection::settle"
                                                  << "a Bluetooth thread did not answer";
            return false;
        }
    }
    return true;
}

void KivoBluetoothConnection::settle(BT_thread* link)
{
    for (int round = 0; round < SettleRounds; ++round)
        if (!awaitThread(link) || !awaitThread(m_task))
            return;
}

void KivoBluetoothConnection::waitOnePollStep(BT_thread* link, uint32_t& elapsedMs)
{
    // Nominal: the count adds poll intervals and never reads a clock.
    clock().pollStep(std::chrono::milliseconds(pollIntervalMs()), [this, link] { settle(link); });
    elapsedMs += static_cast<uint32_t>(pollIntervalMs());
}

ByteVector KivoBluetoothConnection::pollForBytes(BT_thread* link, uint32_t& elapsedMs, uint32_t timeoutMs)
{
    BluetoothSocket* socket = link->socket();
    while (elapsedMs < timeoutMs && !isQuitSet()) {
        ByteVector received = readAvailable(socket);
        if (!received.empty()) {
            link->gate().received(received);
            return received;
        }
        waitOnePollStep(link, elapsedMs);
    }
    return {};
}

ByteVector KivoBluetoothConnection::doWriteRead(const ByteVector& request, uint32_t timeoutMs)
{
    BT_thread* link = m_link.load();
    BluetoothSocket* socket = link ? link->socket() : nullptr;
    if (isQuitSet() || !socket)
        return {};
    dropStaleBytes(socket);

    if (!link->gate().mayCarry(request)) {
        qCWarning(logTransportBt()).noquote() << "KivoComms::KivoBluetoothConnection::doWriteRead"
                                              << "a chair that called in must answer the handshake first; request"
                                              << IncomingHandshakeGate::requestType(request)
                                              << "not sent, the link is dropped";
        setQuit(true);
        return {};
    }
    link->gate().sent(request);
    link->write(QByteArray(reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size())));

    uint32_t elapsedMs = 0;
    const uint32_t writeWindowMs = std::max(timeoutMs, MinimumWriteWindowMs);
    bool left = false;
    while (elapsedMs < writeWindowMs && !isQuitSet()) {
        if (link->unsentBytes() == 0) {
            left = true;
            break;
        }
        waitOnePollStep(link, elapsedMs);
    }
    if (!left)
        return {};
    // The reply window counts from the write, not from the request's leaving.
    return pollForBytes(link, elapsedMs, timeoutMs);
}

ByteVector KivoBluetoothConnection::doRead(uint32_t timeoutMs)
{
    BT_thread* link = m_link.load();
    if (isQuitSet() || !link || !link->socket())
        return {};
    uint32_t elapsedMs = 0;
    return pollForBytes(link, elapsedMs, timeoutMs);
}

// Connect and disconnect ----------------------------------------------------------------

bool KivoBluetoothConnection::pair()
{
    return BluetoothPairing::pair(m_task, addressOf(chair()));
}

bool KivoBluetoothConnection::unpair()
{
    return BluetoothPairing::unpair(m_task, addressOf(chair()));
}

bool KivoBluetoothConnection::doConnect(ConnectCompletion onResult)
{
    const char* const name = "KivoComms::KivoBluetoothConnection::doConnect";
    if (chair().address.empty()) {
        qCWarning(logTransportBt()).noquote() << kivoTag(name, 627) << "address is empty";
        return false;
    }
    const QBluetoothAddress address = addressOf(chair());
    if (address.isNull()) {
        qCWarning(logTransportBt()).noquote() << name << "not a Bluetooth address:"
                                              << QString::fromStdString(chair().address);
        return false;
    }
    if (!BluetoothLocalDevice(nullptr, m_task).isValid()) {
        qCWarning(logTransportBt()).noquote() << kivoTag(name, 634) << "invalid radio";
        return false;
    }
    if (!BluetoothPairing::pair(m_task, address)) {
        qCWarning(logTransportBt()).noquote() << kivoTag(name, 639) << "failed to pair";
        return false;
    }

    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.load();
    if (!link)
        return false;
    // One outcome per connect: an earlier attempt's handler goes.
    QObject::disconnect(m_connectLink);
    auto self = std::make_shared<QMetaObject::Connection>();
    *self = QObject::connect(
        link, &BT_thread::connected, link,
        [this, self, onResult](bool success, bool outbound) {
            if (!outbound)
                return;
            QObject::disconnect(*self);
            // A late outcome of a connect nobody waits for any more.
            if (state() == Connecting && onResult)
                onResult(success);
        },
        Qt::DirectConnection);
    m_connectLink = *self;
    qCDebug(logTransportBt()).noquote() << kivoTag(name, 661) << "invoking do_connect";
    QMetaObject::invokeMethod(link, "do_connect", Qt::QueuedConnection, Q_ARG(QBluetoothAddress, address));
    return true;
}

void KivoBluetoothConnection::runDisconnectCompletion()
{
    ConnectCompletion completion;
    {
        std::lock_guard<std::mutex> lock(m_completionMutex);
        std::swap(completion, m_disconnectCompletion);
        QObject::disconnect(m_disconnectedLink);
    }
    // Called without the lock: the completion tells the state callback,
    // which may connect again.
    if (completion)
        completion(true);
}

bool KivoBluetoothConnection::doDisconnect(ConnectCompletion onDone)
{
    bool closing = false;
    {
        std::lock_guard<std::mutex> own(m_mutex);
        std::lock_guard<std::mutex> lock(m_completionMutex);
        m_disconnectCompletion = std::move(onDone);
        QObject::disconnect(m_disconnectedLink);
        if (BT_thread* link = m_link.load()) {
            m_disconnectedLink = QObject::connect(
                link, &BT_thread::disconnected, link, [this] { runDisconnectCompletion(); }, Qt::DirectConnection);
            QMetaObject::invokeMethod(link, "do_disconnect", Qt::QueuedConnection);
            closing = true;
        }
    }
    // Without a link there is nothing to close: the link is down now.
    if (!closing)
        runDisconnectCompletion();
    return true;
}

bool KivoBluetoothConnection::doIsConnected() const
{
    std::lock_guard<std::mutex> own(m_mutex);
    const BT_thread* link = m_link.load();
    return link && link->isConnected();
}

// Listening and hand-over ------------------------------------------------------------------

void KivoBluetoothConnection::setIncomingFilter(BT_thread::IncomingFilter filter)
{
    std::lock_guard<std::mutex> own(m_mutex);
    if (BT_thread* link = m_link.load())
        link->setIncomingFilter(std::move(filter));
}

bool KivoBluetoothConnection::doListen(IncomingCallback onIncoming)
{
    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.load();
    if (!link)
        return false;
    QObject::disconnect(m_listenLost);
    QObject::disconnect(m_listenNew);
    m_listenLost = QObject::connect(
        link, &BT_thread::connection_lost, link,
        [onIncoming](const KivoWheelchair& chair) {
            if (onIncoming)
                onIncoming(chair, false);
        },
        Qt::DirectConnection);
    m_listenNew = QObject::connect(
        link, &BT_thread::new_connection, link,
        [onIncoming](const KivoWheelchair& chair) {
            if (onIncoming)
                onIncoming(chair, true);
        },
        Qt::DirectConnection);
    QMetaObject::invokeMethod(link, "do_listen", Qt::QueuedConnection);
    return true;
}

bool KivoBluetoothConnection::doCancelListen()
{
    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.load();
    if (!link || !m_listenLost)
        return false;
    QObject::disconnect(m_listenLost);
    QObject::disconnect(m_listenNew);
    m_listenLost = {};
    m_listenNew = {};
    if (QThread::currentThread() == m_thread) {
        link->do_cancel_listen();
        return true;
    }
    auto cancelled = std::make_shared<ReadyFlag>();
    QMetaObject::invokeMethod(
        link,
        [link, cancelled] {
            link->do_cancel_listen();
            cancelled->set();
        },
        Qt::QueuedConnection);
    if (!cancelled->wait(std::chrono::milliseconds(BluetoothWaitLimit::current())))
        qCWarning(logTransportBt()).noquote() << "KivoComms::KivoBluetoothConnection::doCancelListen"
                                              << "the link thread did not answer in time";
    return true;
}

std::unique_ptr<KivoWheelchairConnection> KivoBluetoothConnection::doGetConnection(const KivoWheelchair& incoming)
{
    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.load();
    if (!link)
        return nullptr;
    BluetoothSocket* socket = link->takeIncoming(QString::fromStdString(incoming.address));
    if (!socket)
        return nullptr;

    auto connection = std::make_unique<KivoBluetoothConnection>(broker(), incoming, m_task);
    connection->setClock(sharedClock());
    connection->startWorker();
    QThread* target = connection->linkThread();
    if (target) {
        if (socket->thread() == QThread::currentThread())
            socket->moveToThread(target);
        else if (m_thread != QThread::currentThread() && socket->thread() == m_thread)
            QMetaObject::invokeMethod(link, "move_to_thread", Qt::BlockingQueuedConnection,
                                      Q_ARG(BluetoothSocket*, socket), Q_ARG(QThread*, target));
    }
    if (!target || socket->thread() != target) {
        qCWarning(logTransportBt()).noquote() << kivoTag("KivoComms::KivoBluetoothConnection::doGetConnection", 829)
                                              << "socket could not be moved to the correct thread";
        QMetaObject::invokeMethod(socket, "deleteLater", Qt::QueuedConnection);
        return nullptr;
    }
    {
        std::lock_guard<std::mutex> io(connection->ioLock());
        connection->m_link.load()->adoptIncoming(socket);
    }
    connection->setQuit(false);
    connection->resumeEvent().set();
    connection->storeState(Connected);
    return connection;
}

// Take-over and teardown ---------------------------------------------------------------------

void KivoBluetoothConnection::doTakeOver(const std::shared_ptr<KivoWheelchairConnection>& other)
{
    auto* giver = dynamic_cast<KivoBluetoothConnection*>(other.get());
    if (!giver || giver == this)
        return;
    releaseLink();
    // The giver's exchanges end before its link moves here.
    giver->setQuit(true);
    QThread* thread = nullptr;
    BT_thread* link = nullptr;
    {
        std::lock_guard<std::mutex> giverOwn(giver->m_mutex);
        std::lock_guard<std::mutex> giverIo(giver->ioLock());
        std::swap(thread, giver->m_thread);
        link = giver->m_link.exchange(nullptr);
    }
    std::lock_guard<std::mutex> own(m_mutex);
    m_thread = thread;
    m_link.store(link);
    if (link)
        link->setOwner(this);
}

void KivoBluetoothConnection::doTeardown()
{
    setQuit(true);
    if (!m_link.load())
        return; // taken over by another connection, or torn down already
    disconnect();
    runDisconnectCompletion();
    releaseLink();
}

void KivoBluetoothConnection::releaseLink()
{
    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.exchange(nullptr);
    QThread* thread = std::exchange(m_thread, nullptr);
    if (!link)
        return;
    QObject::disconnect(m_connectLink);
    if (thread == QThread::currentThread()) {
        // Called from the link thread itself, which cannot wait for its own end.
        link->stopFromOutside(0);
        qCWarning(logTransportBt()).noquote() << kivoTag("KivoComms::KivoBluetoothConnection::doTeardown", 609)
                                              << "torn down from its own link thread; the thread is left running";
        return;
    }
    const bool stopped = link->stopFromOutside(LinkThreadWaitMs);
    if (stopped) {
        // Deleted on its own thread as that thread finishes, with its sockets.
        link->deleteLater();
    }
    thread->quit();
    if (stopped && thread->wait(LinkThreadWaitMs)) {
        delete thread;
        return;
    }
    // Killing a thread could leave a lock held for good: it is left to end on its own.
    qCWarning(logTransportBt()).noquote() << kivoTag("KivoComms::KivoBluetoothConnection::doTeardown", 609)
                                          << "the link thread did not finish within" << LinkThreadWaitMs
                                          << "ms; it is left running";
}

// Availability ------------------------------------------------------------------------------

void KivoBluetoothConnection::removeResumeLink()
{
    std::lock_guard<std::mutex> lock(m_resumeMutex);
    QObject::disconnect(m_resumeLink);
    m_resumeLink = {};
}

void KivoBluetoothConnection::awaitResumedConnection(QObject* context, std::function<void()> onAvailable)
{
    removeResumeLink();
    std::lock_guard<std::mutex> own(m_mutex);
    BT_thread* link = m_link.load();
    if (!link || !context)
        return;
    auto fired = std::make_shared<std::atomic<bool>>(false);
    {
        std::lock_guard<std::mutex> lock(m_resumeMutex);
        m_resumeLink = QObject::connect(link, &BT_thread::device_available, context, [this, fired, onAvailable] {
            // Reports already on their way when the link was removed stay unheard.
            if (fired->exchange(true))
                return;
            removeResumeLink();
            if (onAvailable)
                onAvailable();
        });
    }
    if (!link->isAborted())
        QMetaObject::invokeMethod(link, "await_availability_in_thread", Qt::QueuedConnection);
}

void KivoBluetoothConnection::cancelConnect()
{
    removeResumeLink();
    std::lock_guard<std::mutex> own(m_mutex);
    if (BT_thread* link = m_link.load())
        link->cancelAvailabilityWait();
}

bool KivoBluetoothConnection::checkAvailability()
{
    BluetoothServiceDiscoveryAgent agent(nullptr, m_task);
    agent.setRemoteAddress(addressOf(chair()));
    agent.setUuidFilter(serviceUuid());
    KivoBluetooth::BoundedWait wait(m_task->clock());
    QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::serviceDiscovered, wait.context(),
                     [&wait](QBluetoothServiceInfo info) {
                         if (info.serverChannel() > 0)
                             wait.succeed();
                     });
    QObject::connect(&agent, &BluetoothServiceDiscoveryAgent::finished, wait.context(), [&wait] { wait.fail(); });
    agent.start(BluetoothServiceDiscoveryAgent::FullDiscovery);
    return wait.run(BluetoothWaitLimit::current());
}

} // namespace KivoComms
