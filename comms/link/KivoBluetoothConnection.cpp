#include "comms/link/KivoBluetoothConnection.h"

#include "comms/link/AvailabilityWait.h"
#include "comms/link/BluetoothPairing.h"
#include "comms/link/BluetoothWaitLimit.h"
#include "comms/link/LinkLogText.h"
#include "comms/link/ThreadSettle.h"
#include "comms/link/TransferPollSteps.h"

#include "bluetooth/discovery/BluetoothLocalDevice.h"
#include "bluetooth/socket/BluetoothSocket.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"
#include "bluetooth/stack/QtWCLThread.h"

#include "KivoCommon/LogCategories.h"

#include <QThread>

#include <algorithm>

namespace KivoComms {

namespace {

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

void KivoBluetoothConnection::settle(BT_thread* link)
{
    // The link thread may be waiting for this exchange to end (the chair
    // left): it set the quit flag first.
    ThreadSettle::settle({link, m_task}, [this] { return isQuitSet(); });
}

void KivoBluetoothConnection::waitOnePollStep(BT_thread* link, TransferPollSteps& steps, uint32_t& elapsedMs)
{
    // Nominal: the count adds the poll intervals that ran out, never a clock
    // reading; bytes or an emptied write buffer end a step early.
    steps.wait(elapsedMs, [link](std::chrono::microseconds duration) { return link->medium().waitFor(duration); });
}

ByteVector KivoBluetoothConnection::pollForBytes(BT_thread* link, TransferPollSteps& steps, uint32_t& elapsedMs,
                                                 uint32_t timeoutMs)
{
    BluetoothSocket* socket = link->socket();
    while (elapsedMs < timeoutMs && !isQuitSet()) {
        ByteVector received = readAvailable(socket);
        if (!received.empty()) {
            link->gate().received(received);
            return received;
        }
        waitOnePollStep(link, steps, elapsedMs);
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
    TransferPollSteps steps(clock(), pollIntervalMs(), [this, link] { settle(link); });
    const uint32_t writeWindowMs = std::max(timeoutMs, MinimumWriteWindowMs);
    bool left = false;
    while (elapsedMs < writeWindowMs && !isQuitSet()) {
        if (link->unsentBytes() == 0) {
            left = true;
            break;
        }
        waitOnePollStep(link, steps, elapsedMs);
    }
    if (!left)
        return {};
    // The reply window counts from the write, not from the request's leaving.
    return pollForBytes(link, steps, elapsedMs, timeoutMs);
}

ByteVector KivoBluetoothConnection::doRead(uint32_t timeoutMs)
{
    BT_thread* link = m_link.load();
    if (isQuitSet() || !link || !link->socket())
        return {};
    uint32_t elapsedMs = 0;
    TransferPollSteps steps(clock(), pollIntervalMs(), [this, link] { settle(link); });
    return pollForBytes(link, steps, elapsedMs, timeoutMs);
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
    BT_thread* link = nullptr;
    {
        std::lock_guard<std::mutex> own(m_mutex);
        link = m_link.load();
        if (!link || !m_listenLost)
            return false;
        QObject::disconnect(m_listenLost);
        QObject::disconnect(m_listenNew);
        m_listenLost = {};
        m_listenNew = {};
    }
    // Awaited without the own mutex: a hand-over running on the link thread
    // takes it. Cancel and teardown both come from the engine's thread.
    if (!link->cancelListen(BluetoothWaitLimit::current()))
        qCWarning(logTransportBt()).noquote() << "KivoComms::KivoBluetoothConnection::doCancelListen"
                                              << "the link thread did not answer in time";
    return true;
}

std::unique_ptr<KivoWheelchairConnection> KivoBluetoothConnection::doGetConnection(const KivoWheelchair& incoming)
{
    BT_thread* link = nullptr;
    BluetoothSocket* socket = nullptr;
    {
        std::lock_guard<std::mutex> own(m_mutex);
        link = m_link.load();
        if (!link)
            return nullptr;
        socket = link->takeIncoming(QString::fromStdString(incoming.address));
    }
    if (!socket)
        return nullptr;

    auto connection = std::make_unique<KivoBluetoothConnection>(broker(), incoming, m_task);
    connection->setClock(sharedClock());
    connection->startWorker();
    QThread* target = connection->linkThread();
    // Without the own mutex: the move may wait for the listening link thread.
    if (!target || !link->handOver(socket, target, LinkThreadWaitMs)) {
        qCWarning(logTransportBt()).noquote() << kivoTag("KivoComms::KivoBluetoothConnection::doGetConnection", 829)
                                              << "socket could not be moved to the correct thread";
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
        // Its handlers on the link object refer to the giver, which goes.
        QObject::disconnect(giver->m_connectLink);
    }
    {
        std::lock_guard<std::mutex> lock(giver->m_completionMutex);
        QObject::disconnect(giver->m_disconnectedLink);
    }
    if (!link)
        return;
    link->setOwner(this);
    {
        std::lock_guard<std::mutex> own(m_mutex);
        m_thread = thread;
        m_link.store(link);
    }
    // A slot that picked the giver up as owner just before ends before the
    // giver may go.
    if (thread != QThread::currentThread())
        link->flush(LinkThreadWaitMs);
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
    BT_thread* link = nullptr;
    QThread* thread = nullptr;
    {
        // Not held while the link thread is awaited: a hand-over on that
        // thread takes it.
        std::lock_guard<std::mutex> own(m_mutex);
        link = m_link.exchange(nullptr);
        thread = std::exchange(m_thread, nullptr);
        QObject::disconnect(m_connectLink);
    }
    if (!link)
        return;
    if (thread == QThread::currentThread()) {
        // The last owner let go on the link thread itself, which cannot wait
        // for its own end: everything is closed now, the objects go once the
        // thread's event loop has ended.
        link->stopFromOutside(0);
        link->setOwner(nullptr);
        link->deleteLater();
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->quit();
        return;
    }
    const bool stopped = link->stopFromOutside(LinkThreadWaitMs);
    // Whatever the link thread still runs must not reach this connection.
    link->setOwner(nullptr);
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
    return AvailabilityWait::probeOnce(m_task, addressOf(chair()));
}

} // namespace KivoComms
