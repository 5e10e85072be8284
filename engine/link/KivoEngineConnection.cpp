// The link's lifecycle: connecting without reading, following the link's
// state reports, closing it, cleaning up after it is gone, and accepting a
// chair that connects in.
#include "engine/core/KivoEngine.h"

#include "engine/core/QueueOptions.h"
#include "engine/devices/RecentDevicesModel.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/system/TranslatedText.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoBluetoothConnection.h"
#include "comms/link/KivoTransportManager.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/messages/ChairServiceMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>

#include <chrono>

namespace {

// Gives a chair as name and address for the log lines of takeIncomingChair.
QString chairText(const KivoComms::KivoWheelchair& chair)
{
    // Both values go into a single arg() call: chained calls would take a "%2" inside a chair's
    // name for a placeholder.
    return QStringLiteral("%1 (%2)").arg(QString::fromStdString(chair.name), QString::fromStdString(chair.address));
}

} // namespace

// Asks the link itself rather than the state kept in m_link; the local copy keeps the link alive
// between the null test and the call.
bool KivoEngine::isConnected() const
{
    const auto link = connection();
    return link && link->isConnected();
}

// Blocks the calling thread until linkReported records the wanted state, the link is lost or the
// time is up. No events are served meanwhile, so calls queued to this thread run only after it
// returns.
bool KivoEngine::waitForConnectionState(int state, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    std::unique_lock<std::mutex> lock(m_link.stateMutex);
    for (;;) {
        const int now = m_link.state.load();
        // Tested before the loss check, so that a wait for Disconnected itself succeeds. The state
        // is also looked at once before the time is, so a zero time-out still returns true when
        // the state is already there.
        if (now == state)
            return true;
        // A lost link ends every wait.
        if (now == KivoComms::KivoWheelchairConnection::Disconnected)
            return false;
        // Measured from the entry, so early wake-ups don't lengthen the wait.
        const qint64 left = timeoutMs - elapsed.elapsed();
        if (left <= 0) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::waitForConnectionState", 1902)
                                             << "no state" << state << "within" << timeoutMs << "ms, state" << now;
            return false;
        }
        // Gives up the mutex while it sleeps, which lets linkReported store a state. Each sleep is
        // at most 50 ms: with 120 ms allowed and no report, the sleeps are about 50, 50 and 20.
        m_link.stateChanged.wait_for(lock, std::chrono::milliseconds(std::min<qint64>(left, 50)));
    }
}

// Takes a report that carries no generation and files it under the one in force now.
void KivoEngine::connection_callback(int state)
{
    int generation = 0;
    {
        // Released before linkReported is called, which locks the same non-recursive mutex and
        // would deadlock otherwise.
        std::lock_guard<std::mutex> lock(m_link.stateMutex);
        generation = m_link.generation;
    }
    linkReported(generation, state);
}

// Makes the reports of former links stale: after a step from 4 to 5, linkReported drops whatever
// still arrives with 4. Call it before the new link can report, and bind its callback to the
// returned number.
int KivoEngine::startLinkGeneration()
{
    std::lock_guard<std::mutex> lock(m_link.stateMutex);
    return ++m_link.generation;
}

// The generation tells one link from another, and the connect count tells whether the same link
// has come back since. Both are compared under one lock, so they belong to the same moment.
bool KivoEngine::isCurrentLink(int generation, int connects) const
{
    std::lock_guard<std::mutex> lock(m_link.stateMutex);
    return generation == m_link.generation && connects == m_link.connects;
}

// Records a link's state report, wakes the waiters, and then starts the clean-up and tells the
// receivers. It can run on a thread other than the engine's, which is why the clean-up goes
// through invokeMethod.
void KivoEngine::linkReported(int generation, int state)
{
    int connects = 0;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::connection_callback", 1880) << "status changed" << state;
    {
        std::lock_guard<std::mutex> lock(m_link.stateMutex);
        if (generation != m_link.generation) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::connection_callback", 1884)
                                           << "report of an earlier link ignored";
            return;
        }
        m_link.state = state;
        // Counted as well as stored, because a loss followed by a quick return leaves no trace in
        // the state. init_reboot compares this count with the one it took before the switch.
        if (state == KivoComms::KivoWheelchairConnection::Disconnected)
            ++m_link.losses;
        if (state == KivoComms::KivoWheelchairConnection::Connected)
            ++m_link.connects;
        // Copied under the lock for the clean-up below, which must know the loss it belongs to
        // even when it runs later.
        connects = m_link.connects;
    }
    m_link.stateChanged.notify_all();
    // Nothing below runs under the state mutex: the clean-up and the
    // receivers may wait for a state themselves.
    if (state == KivoComms::KivoWheelchairConnection::Disconnected) {
        // Bound to the link that reported and to this loss of it: by the
        // time a queued copy runs, the disconnect may have cleaned up
        // already and a new link be up, or this one be back.
        QMetaObject::invokeMethod(
            this,
            [this, generation, connects] {
                // Checked when the call runs, not when it is queued. If the loss was seen at
                // connect count 1 and the link has come back since, the count is 2 and the new
                // session is left alone.
                if (isCurrentLink(generation, connects))
                    cleanupAfterDisconnect();
                else
                    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::cleanupAfterDisconnect", 1849)
                                                   << "clean-up of an earlier link skipped";
            },
            Qt::AutoConnection);
        // Off the engine thread the clean-up is only queued at this point, so receivers may still
        // find the old link and record.
        emit kskDisconnected();
    }
    emit statusChanged();
}

// Never reports a failure itself: without a device list the result is a chair with an empty name,
// which the callers that connect take as not found.
KivoComms::KivoWheelchair KivoEngine::chairForAddress(const QString& macAddress) const
{
    if (m_recentDevices)
        return m_recentDevices->chairForAddress(macAddress);
    KivoComms::KivoWheelchair none;
    none.transport = KivoComms::KivoWheelchair::Bluetooth;
    return none;
}

// Replaces the remote system with an empty one for this chair, so nothing read from the chair
// before remains.
void KivoEngine::recreateRemoteSystem(const KivoComms::KivoWheelchair& chair)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::recreateRemoteSystem", 2210) << "recreateRemoteSystem";
    setRemoteSystem(nullptr);
    auto system = Kivo::System::create();
    // Set before the system is handed over, so that whoever reacts to the change finds the address
    // and name in place.
    system->setRemoteChair(QString::fromStdString(chair.address), QString::fromStdString(chair.name));
    setRemoteSystem(std::move(system));
    // Makes the first valid user function of the new session count as a change, so
    // newHeartbeatData reads its status.
    m_heartbeat.lastActiveUserFunction = -1;
}

bool KivoEngine::connect(const QString& macAddress, bool load)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::connect", 1700) << "connect";
    // Started before the lookup so that the total logged at the end includes it; the overload for
    // a known chair leaves a running timer alone.
    m_link.connectTimer.start();
    const KivoComms::KivoWheelchair chair = chairForAddress(macAddress);
    if (chair.name.empty()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::connect", 1705)
                                       << "could not find a chair based on the mac address provided";
        setTaskFailed();
        return false;
    }
    return connect(chair, load);
}

// Brings the link up, announces the document and, with load set, reads the chair. A failed read
// either leaves the link open or closes it, depending on the error code; the result is false both
// ways.
bool KivoEngine::connect(const KivoComms::KivoWheelchair& chair, bool load)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::connect", 1715) << "connect";
    if (!m_link.connectTimer.isValid())
        m_link.connectTimer.start();
    // The next connect times itself afresh, however this one ends.
    const auto resetTimer = qScopeGuard([this] { m_link.connectTimer.invalidate(); });
    if (!connectWithoutOpening(chair))
        return false;
    const std::shared_ptr<Kivo::System> remote = remoteSystem();
    // Taken once, so that documentOpened, the read and a later documentClosed all name the same
    // document, even after the disconnect.
    const uint handle = remote ? remote->handle() : 0;
    emit documentOpened(handle);
    if (load && !read(handle, ReadOptions{}, TraceHeaders())) {
        switch (taskErrorCode()) {
        case EngineError::None:
        case EngineError::ConnectedStoreIsIncompatible:
        case EngineError::ReadFailedDecodeError:
        case EngineError::ReadFailedParameterError:
        case EngineError::ReadFailedEmptyStore:
        case EngineError::MissingFirmware:
        case EngineError::ReadFailedKSKTooOld:
        case EngineError::NoWriteVersion:
            // The chair is there; what it holds could not be used.
            setTaskFailed();
            break;
        default:
            // Muted, so the closing shows no progress of its own over the failed read.
            // documentClosed then balances the documentOpened sent above.
            disconnectRemoteConnection(true);
            emit documentClosed(handle);
            // These two codes reach the caller as they are, since they name the cause; other codes
            // that end up here become ConnectFailed.
            if (taskErrorCode() != EngineError::ProgrammingLock
                && taskErrorCode() != EngineError::MissingFirmwareNoRecovery)
                setTaskErrorCode(EngineError::ConnectFailed);
            break;
        }
        return false;
    }
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::connect", 1745) << "total connect time: "
                                      << m_link.connectTimer.elapsed() << " ms";
    return taskSucceeded();
}

bool KivoEngine::connectWithoutOpening(const QString& macAddress)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::connectWithoutOpening", 1750) << "connectWithoutOpening";
    const KivoComms::KivoWheelchair chair = chairForAddress(macAddress);
    if (chair.name.empty()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::connectWithoutOpening", 1755)
                                       << "could not find a chair based on the mac address provided";
        setTaskFailed();
        return false;
    }
    return connectWithoutOpening(chair);
}

// Returns at once for a null link or one that is not closing. The caller is not told whether the
// link went down or the time ran out.
void KivoEngine::waitUntilLinkDown(const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (link && link->state() == KivoComms::KivoWheelchairConnection::Disconnecting
           && elapsed.elapsed() < LinkCloseWaitMs) {
        // Serves the events of this thread, since the closing may depend on calls queued to it.
        // Those events can also change the engine's own state, so don't rely on values read before
        // the wait.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Keeps the loop from spinning when there are no events to serve.
        QThread::msleep(5);
    }
}

// Prepares a fresh remote system and link generation, starts the connect and waits for its
// outcome. Nothing is read from the chair here, and no document is announced.
bool KivoEngine::connectWithoutOpening(const KivoComms::KivoWheelchair& chair)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::connectWithoutOpening", 1762) << "connectWithoutOpening";
    // Null without a transport manager; that case runs on to the check before the connect and
    // fails there with ConnectFailedBluetoothInterface.
    const auto link = m_link.transportManager ? m_link.transportManager->getConnection(chair) : nullptr;
    // The chair's link may still be closing after a loss; it takes a new
    // connect only once it is down.
    waitUntilLinkDown(link);
    recreateRemoteSystem(chair);
    // Comes before the connect, so that late reports of the former link can't be taken for this
    // one's.
    const int generation = startLinkGeneration();
    setConnection(link);
    startProgress(Kivo::translatedText("KivoEngine.status.connecting_to_named_chair", {QString::fromStdString(chair.name)}),
                  Spinner);
    {
        std::lock_guard<std::mutex> lock(m_link.stateMutex);
        // Replaces the state left by the former link, which the wait below could otherwise mistake
        // for this link's loss. It has to precede connect(), or it might overwrite the new link's
        // first report.
        m_link.state = link ? static_cast<int>(link->state()) : 0;
    }
    const auto reports = [this, generation](KivoComms::KivoWheelchairConnection::State state) {
        linkReported(generation, state);
    };
    if (!link || !link->connect(reports)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::connectWithoutOpening", 1778)
                                         << "connection could not be initiated";
        setTaskErrorCode(EngineError::ConnectFailedBluetoothInterface);
        return taskSucceeded();
    }
    if (!waitForConnectionState(KivoComms::KivoWheelchairConnection::Connected)) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::connectWithoutOpening", 1785) << "connection failed";
        setTaskErrorCode(EngineError::ConnectFailed);
        // Still connecting after the bound: give up on it here, so no link is
        // left half open behind the failure.
        if (link->state() == KivoComms::KivoWheelchairConnection::Connecting) {
            if (auto* bluetooth = dynamic_cast<KivoComms::KivoBluetoothConnection*>(link.get()))
                bluetooth->cancelConnect();
            // With any other value cleanupAfterDisconnect would keep the link for a resume.
            m_power.cycle = 0;
            link->disconnect();
            cleanupAfterDisconnect();
        }
    }
    return taskSucceeded();
}

// Closes the link and cleans up whether or not the link reports its end. Without a link only live
// update is stopped. handleHeartbeatReply also calls it by name through the event queue.
bool KivoEngine::disconnectRemoteConnection(bool muteSignals)
{
    // Remembered so that a caller who had muted progress already finds it still muted afterwards.
    const bool wasMuted = m_progress.muted;
    if (muteSignals)
        m_progress.muted = true;
    setLiveUpdate(false, false);
    if (const auto link = connection()) {
        if (auto* bluetooth = dynamic_cast<KivoComms::KivoBluetoothConnection*>(link.get()))
            bluetooth->cancelConnect();
        m_power.cycle = 0;
        const bool closing = link->disconnect();
        // Waits only if the link says it is closing. linkReported's queued clean-up can't run
        // during this wait, so the clean-up is called directly below.
        if (closing && !waitForConnectionState(KivoComms::KivoWheelchairConnection::Disconnected))
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::disconnectRemoteConnection", 1830)
                                             << "the link did not report its end; cleaning up anyway";
        cleanupAfterDisconnect();
    }
    if (!wasMuted)
        m_progress.muted = false;
    return taskSucceeded();
}

// Can run twice for one loss, once from disconnectRemoteConnection and once from linkReported's
// queued call, so each step must bear finding its work already done.
void KivoEngine::cleanupAfterDisconnect()
{
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::cleanupAfterDisconnect", 1851) << "cleanup after disconnect";
    setLiveUpdate(true, false);
    // Held here because the heartbeat is still withdrawn through this link.
    const auto link = connection();
    if (const auto record = connectionRecord()) {
        std::shared_ptr<KivoComms::KivoTransaction> heartbeat;
        {
            auto guard = record->lockedHeartbeatTransaction();
            heartbeat = std::move(*guard);
            *guard = nullptr;
        }
        // Withdrawn without the heartbeat lock: its finished callback takes
        // that lock on the worker.
        if (heartbeat && link)
            link->dequeue(heartbeat);
    }
    // At 1 (beats have been running) or 2 (power is back after a loss) the link object stays, so
    // that resetAndResumeConnection can take the session up again on it. At 0 the disconnect is
    // final.
    if (m_power.cycle == 0)
        setConnection(nullptr);
    // With the record gone the next performHandshake asks the chair again, and the ladder steps
    // that keep their marks on the record start afresh.
    setConnectionRecord(nullptr);
    AccessLevels::instance()->clearKeyAccessLevel();
    // The link's own report came before the link was let go: the views read
    // the chair's name and the state again now.
    emit statusChanged();
}

// Has the session resumed once a Bluetooth link is back. Without a link the cast gives null as
// well, so both that case and other transports do nothing.
void KivoEngine::awaitResumedConnection()
{
    const auto link = connection();
    auto* bluetooth = dynamic_cast<KivoComms::KivoBluetoothConnection*>(link.get());
    if (!bluetooth)
        return;
    bluetooth->awaitResumedConnection(this, [this] {
        // The link may have been let go between the registration and this call; then there is
        // nothing to resume.
        if (!connection())
            return;
        ENQUEUE_IN_ENGINE(this, "KivoEngine::awaitResumedConnection", 1872,
                          (QueueOptions{QueuePriority::REFRESH, QueueNotify::NOTIFY, QueueFlags::UNIQUE}),
                          resetAndResumeConnection);
    });
}

// Builds the callback for listening. It holds copies of the expected chair and a guarded pointer,
// so it may outlive both this call and the engine.
std::function<void(const KivoComms::KivoWheelchair&)>
KivoEngine::incomingConnectionHandler(const KivoComms::KivoWheelchair& expected)
{
    QPointer<KivoEngine> engine(this);
    // The manager calls from its link thread; the link is taken, or left
    // alone, on the engine thread only.
    return [engine, expected](const KivoComms::KivoWheelchair& incoming) {
        if (!engine)
            return;
        QMetaObject::invokeMethod(
            engine.data(),
            [engine, expected, incoming] {
                if (engine)
                    engine->takeIncomingChair(incoming, expected);
            },
            Qt::QueuedConnection);
    };
}

// Decides on the engine thread whether a calling chair becomes the engine's link. With an expected
// address the chair must match it; without one the user is asked, and in command-line mode the
// chair is refused.
void KivoEngine::takeIncomingChair(const KivoComms::KivoWheelchair& incoming,
                                   const KivoComms::KivoWheelchair& expected)
{
    // A link kept through a power cycle counts too, so a caller can't replace a session that is
    // waiting to be resumed.
    if (connection()) {
        qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2460) << "ignoring connection from "
                                       << chairText(incoming) << ": a chair is connected";
        return;
    }
    const QString address = QString::fromStdString(incoming.address);
    if (!expected.address.empty()) {
        // Hexadecimal digits may come in either case, so "ab" matches "AB". The same address over
        // another transport is still refused.
        if (address.compare(QString::fromStdString(expected.address), Qt::CaseInsensitive) != 0
            || incoming.transport != expected.transport) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2468) << "ignoring connection from "
                                           << chairText(incoming);
            return;
        }
    } else {
        // No address to compare with: only the user can tell whether this is
        // the chair meant.
        if (cliMode()) {
            qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2475)
                                             << "refusing connection from " << chairText(incoming)
                                             << ": no address expected";
            return;
        }
        const int answer = askQuestion(qtTrId("gui.dialog.accept_incoming_chair.title"),
                                       Kivo::translatedText("gui.dialog.accept_incoming_chair.message", {address}),
                                       {qtTrId("gui.button.yes"), qtTrId("gui.button.no")}, 1,
                                       CommonDefs::DialogType_Query);
        // The answer is the index of the button: 0 is yes, and whatever else comes back declines.
        if (answer != 0) {
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::listen", 2484) << "ignoring connection from "
                                           << chairText(incoming) << ": not confirmed";
            return;
        }
    }
    // Started only once the chair is accepted, so a refused caller doesn't make the reports of the
    // present generation stale.
    const int generation = startLinkGeneration();
    const auto reports = [this, generation](KivoComms::KivoWheelchairConnection::State state) {
        linkReported(generation, state);
    };
    const auto link = m_link.transportManager ? m_link.transportManager->takeIncomingConnection(incoming, reports)
                                              : nullptr;
    // Nothing was taken over, so the awaited chair stays set and no signal goes out.
    if (!link)
        return;
    m_listenAwaited.reset();
    // Set before the signal, so that its receivers find the link through connection().
    setConnection(link);
    emit kskConnectedFromListen();
}

// ---- device search, forgetting, benchmark

bool KivoEngine::deviceSearch(const QString& message)
{
    qCDebug(logAnalytics()).noquote() << kivoTag("KivoEngine::deviceSearch", 1990) << "deviceSearch";
    // Only a null message gets the default text; an empty string that is not null is shown as
    // given.
    startProgress(message.isNull() ? qtTrId("KivoEngine.status.searching_for_bluetooth_devices") : message, Progress);
    // Stays false when there is no device list or the scan never calls back, and both end as
    // BluetoothSearchFailed.
    bool success = false;
    if (m_recentDevices)
        m_recentDevices->scan([this, &success](int progress, bool ok) {
            updateProgress(progress, -2, QString());
            // The last call decides: true followed by false is a failed search. The variable is a
            // local captured by reference, so the scan must make its calls before it returns.
            success = ok;
        });
    if (!success)
        setTaskErrorCode(EngineError::BluetoothSearchFailed);
    return taskSucceeded();
}

bool KivoEngine::forgetDevice(const QString& macAddress)
{
    startGenericProgress();
    const KivoComms::KivoWheelchair chair = chairForAddress(macAddress);
    // An unknown address is not caught beforehand; the result of forget() decides.
    if (!m_recentDevices || !m_recentDevices->forget(chair))
        setTaskErrorCode(EngineError::GenericOperationError);
    return taskSucceeded();
}

// Sends one benchmark request and judges only whether a good reply came, not what it holds.
bool KivoEngine::doBenchmark(uint size, uint latency)
{
    if (!remoteSystem()) {
        qCWarning(logEngine()).noquote() << kivoTag("KivoEngine::doBenchmark", 2032)
                                         << "doBenchmark requested but remote system not connected";
        setTaskErrorCode(EngineError::OperationCancelled);
        return false;
    }
    const auto link = connection();
    // Without a link the reply is null and takes the same path as a failed exchange.
    const auto reply = link ? link->sync_transaction<KivoComms::BenchmarkRequest>(size, latency) : nullptr;
    if (!KivoComms::isReplyOk(reply))
        setTaskErrorCode(EngineError::GenericCommsError);
    return taskSucceeded();
}
