/*
 * Puts a simulated chair on a simulated Bluetooth kit and plays what it says at the due times.
 * play() queues outputs by due time, runDue() sends or closes whatever is due, and arm() sets the
 * timers for what remains. A close that carries an offline time takes the device off the kit; the
 * return timer later puts it back and has it call the program. Timers live on the device's own
 * thread, while play() may run on others, so m_mutex guards the queue and the reboot state, and
 * m_runMutex lets one thread at a time work the queue off.
 */
#include "simulator/ChairRadioDevice.h"

#include "simulator/ChairRadioPeer.h"
#include "simulator/ChairSimLog.h"
#include "simulator/SimulatedChair.h"

#include "bluetooth/Clock.h"
#include "bluetooth/sim/SimBtKit.h"
#include "bluetooth/stack/QtBluetoothWCLTask.h"

#include <QObject>
#include <QThread>

#include <algorithm>
#include <future>

namespace KivoChairSim {

using KivoBluetooth::Clock;

namespace {

// Rounds up so that nothing is due early: 1 µs becomes 1 ms and 1500 µs becomes 2 ms, while 0
// stays 0.
qint64 wholeMs(std::chrono::microseconds delay)
{
    return std::chrono::ceil<std::chrono::milliseconds>(delay).count();
}

} // namespace

KivoBluetooth::BtServiceRecord ChairRadioDevice::serviceRecord()
{
    return {QBluetoothUuid(QStringLiteral("{abb03ddb-b693-4844-bc79-0e5a54058248}")), Channel,
            QStringLiteral("KSK serial link")};
}

std::shared_ptr<ChairRadioDevice> ChairRadioDevice::plugIn(std::shared_ptr<KivoBluetooth::SimBtKit> kit,
                                                           std::shared_ptr<SimulatedChair> chair, Spec spec)
{
    std::shared_ptr<ChairRadioDevice> device(new ChairRadioDevice(std::move(kit), std::move(chair), std::move(spec)));
    // Cannot move into the constructor: addToKit() calls weak_from_this(), which yields a usable
    // pointer only once a shared_ptr owns the device.
    device->addToKit(device->m_spec.paired);
    return device;
}

ChairRadioDevice::ChairRadioDevice(std::shared_ptr<KivoBluetooth::SimBtKit> kit, std::shared_ptr<SimulatedChair> chair,
                                   Spec spec)
    : m_kit(std::move(kit))
    , m_chair(std::move(chair))
    , m_clock(m_kit->clock())
    , m_spec(std::move(spec))
{
    if (m_spec.name.isEmpty())
        m_spec.name = QString::fromStdString(m_chair->snapshot().name);
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("thread_simChairRadio"));
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    // The thread must be running before onDeviceThread() is used, since that waits for a queued
    // call which only the thread's event loop delivers.
    m_thread->start();
    onDeviceThread([this] {
        m_outputTimer = m_clock->createTimer(m_context, Clock::TimerKind::SingleShot, [this] {
            std::chrono::milliseconds offline{0};
            if (runDue(offline))
                goAway(offline);
            arm();
        });
        m_returnTimer = m_clock->createTimer(m_context, Clock::TimerKind::SingleShot, [this] { comeBack(); });
        m_callInTimer = m_clock->createTimer(m_context, Clock::TimerKind::SingleShot, [this] { callIn(); });
    });
}

ChairRadioDevice::~ChairRadioDevice()
{
    // Leaves the kit first, then destroys the timers on the thread they belong to. The thread is
    // stopped last because onDeviceThread() still needs its event loop.
    m_kit->removeDevice(m_spec.address);
    onDeviceThread([this] {
        m_outputTimer.reset();
        m_returnTimer.reset();
        m_callInTimer.reset();
        delete m_context;
        m_context = nullptr;
    });
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void ChairRadioDevice::onDeviceThread(const std::function<void()>& work)
{
    // Queueing from the device thread itself would wait for a call that this same thread has to
    // run. For other callers the wait also keeps the captured references alive.
    if (QThread::currentThread() == m_thread) {
        work();
        return;
    }
    // A standard promise rather than a blocking invocation: race checkers see it.
    std::promise<void> ran;
    std::future<void> done = ran.get_future();
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            work();
            ran.set_value();
        },
        Qt::QueuedConnection);
    done.wait();
}

void ChairRadioDevice::addToKit(bool paired)
{
    KivoBluetooth::SimDeviceSpec device;
    device.address = m_spec.address;
    device.name = m_spec.name;
    device.classOfDevice = m_spec.classOfDevice;
    device.paired = paired;
    device.pairing = m_spec.pairing;
    device.pin = m_spec.pin;
    if (m_spec.publishService)
        device.services.append(serviceRecord());
    m_kit->addDevice(device);
    // The device holds the kit, so a shared pointer in a callback held by the kit would keep both
    // alive for good. After the device is gone the callback yields no peer.
    std::weak_ptr<ChairRadioDevice> self = weak_from_this();
    m_kit->setPeer(m_spec.address, Channel, [self]() -> std::shared_ptr<KivoBluetooth::SimPeer> {
        const std::shared_ptr<ChairRadioDevice> device = self.lock();
        return device ? device->makePeer() : nullptr;
    });
}

std::shared_ptr<KivoBluetooth::SimPeer> ChairRadioDevice::makePeer()
{
    return std::make_shared<ChairRadioPeer>(m_chair, weak_from_this());
}

void ChairRadioDevice::linkOpened()
{
    ++m_linksOpened;
    // Called by the program: no more calling it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_callInsLeft = 0;
}

void ChairRadioDevice::play(const std::shared_ptr<KivoBluetooth::SimPeerLink>& link, const ChairOutputs& outputs)
{
    const qint64 now = m_clock->nowMs();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A link seen for the first time counts as having last sent CloseGapMs ago, so a close
        // that comes first is not held back. After a send due at 1000, a close is due no earlier
        // than 1000 + CloseGapMs.
        qint64& lastSend = m_lastSendMs.try_emplace(link.get(), now - CloseGapMs).first->second;
        for (const ChairOutput& output : outputs) {
            Due due{now + wholeMs(output.delay), m_order++, link, link.get(), output};
            if (output.kind == ChairOutput::Kind::Send)
                lastSend = std::max(lastSend, due.atMs);
            else
                due.atMs = std::max(due.atMs, lastSend + CloseGapMs);
            m_due.push_back(std::move(due));
        }
        // Outputs due in the same millisecond keep the order in which they were queued, so bytes
        // do not overtake each other.
        std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) {
            return a.atMs != b.atMs ? a.atMs < b.atMs : a.order < b.order;
        });
    }
    std::chrono::milliseconds offline{0};
    if (runDue(offline))
        goAway(offline);
    arm();
}

// Also clears the send time and the left mark. They are keyed by the link's address, which a later
// link could be given again.
void ChairRadioDevice::forget(const KivoBluetooth::SimPeerLink* link)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // What the chair still meant to say was meant for that link.
    m_due.erase(std::remove_if(m_due.begin(), m_due.end(), [link](const Due& due) { return due.key == link; }),
                m_due.end());
    m_lastSendMs.erase(link);
    m_left.erase(link);
}

bool ChairRadioDevice::hasLeft(const KivoBluetooth::SimPeerLink* link) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_left.count(link) > 0;
}

bool ChairRadioDevice::runDue(std::chrono::milliseconds& offline)
{
    // Keeps the caller of play() and the output timer from interleaving their sends. m_mutex is
    // held only while an entry is taken out, not during the send.
    std::lock_guard<std::mutex> running(m_runMutex);
    bool away = false;
    for (;;) {
        Due next;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_due.empty() || m_due.front().atMs > m_clock->nowMs())
                return away;
            next = std::move(m_due.front());
            m_due.pop_front();
        }
        const std::shared_ptr<KivoBluetooth::SimPeerLink> link = next.link.lock();
        if (!link || !link->isOpen()) {
            forget(next.key);
            continue;
        }
        if (next.output.kind == ChairOutput::Kind::Send) {
            const KivoComms::ByteVector& bytes = next.output.bytes;
            link->send(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size())));
            continue;
        }
        // With a linger of 300 ms at time 1000, the chair is told at once that the link closed,
        // and a plain close is queued for 1300. The left mark is set after forget(), which would
        // erase it.
        if (next.output.linger.count() > 0) {
            // The chair has left the link; the radio sees it end later.
            forget(next.key);
            m_chair->linkClosed();
            std::lock_guard<std::mutex> lock(m_mutex);
            m_left.insert(next.key);
            m_due.push_back(Due{m_clock->nowMs() + next.output.linger.count(), m_order++, next.link, next.key,
                                ChairOutput::close(std::chrono::microseconds(0))});
            std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) {
                return a.atMs != b.atMs ? a.atMs < b.atMs : a.order < b.order;
            });
        } else {
            bool left = false;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                // Read before forget() wipes the mark. It stops linkClosed() from being called a
                // second time for a link that lingered.
                left = m_left.erase(next.key) > 0;
            }
            link->close(KivoBluetooth::BtRemoteLeft);
            forget(next.key);
            if (!left)
                m_chair->linkClosed();
        }
        if (next.output.offline.count() > 0) {
            offline = next.output.offline;
            away = true;
        }
    }
}

void ChairRadioDevice::goAway(std::chrono::milliseconds offline)
{
    qCInfo(logChairSim()).noquote() << "the chair reboots; back in" << offline.count() << "ms";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // A second reboot while the chair is already away changes nothing, so the first return
        // time stands.
        if (m_away.exchange(true))
            return;
        // Taken before the device leaves the kit, so that comeBack() restores the pairing as it
        // was at the reboot and not as first plugged in.
        m_paired = m_kit->isDevicePaired(m_spec.address);
        m_returnAtMs = m_clock->nowMs() + offline.count();
        m_callInsLeft = 0;
    }
    m_kit->removeDevice(m_spec.address);
}

void ChairRadioDevice::comeBack()
{
    bool paired = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_away.load())
            return;
        m_returnAtMs = -1;
        paired = m_paired;
    }
    addToKit(paired);
    // Cleared only once the device is on the kit again, and before callIn(), which does nothing
    // while the chair is away.
    m_away.store(false);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callInsLeft = CallInAttempts;
    }
    callIn();
}

void ChairRadioDevice::callIn()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_away.load() || m_callInsLeft <= 0)
            return;
        // Each try is used up before it is made. When the last one fails the timer fires once
        // more, finds none left and the calling ends.
        --m_callInsLeft;
    }
    // A rebooted key calls the program back; nobody listening yet, it tries
    // again a little later (the program may be about to listen), then waits
    // to be called.
    if (m_kit->connectIn(m_spec.address, QtBluetoothWCLTask::defaultServiceUuid(), makePeer())) {
        ++m_callsIn;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callInsLeft = 0;
        return;
    }
    onDeviceThread([this] {
        if (m_callInTimer)
            m_callInTimer->start(CallInRetryMs);
    });
}

void ChairRadioDevice::callInNow()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_callInsLeft = CallInAttempts;
    }
    callIn();
}

void ChairRadioDevice::arm()
{
    // What is due is read on the device thread as the timers are set: a
    // reading taken before a call from another thread reached that thread
    // could be older than one applied meanwhile, and stop the timer of the
    // chair's return that it set. The timers are set for the due times
    // themselves: a program waiting on a hand-moved clock may move it on
    // while this thread is kept waiting.
    onDeviceThread([this] {
        if (!m_outputTimer)
            return;
        qint64 outputAt = -1;
        qint64 returnAt = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_due.empty())
                outputAt = m_due.front().atMs;
            returnAt = m_returnAtMs;
        }
        if (outputAt >= 0)
            m_outputTimer->startAt(outputAt);
        else
            m_outputTimer->stop();
        if (returnAt >= 0) {
            // A running return timer is left alone, so outputs played meanwhile do not restart it.
            if (!m_returnTimer->isActive())
                m_returnTimer->startAt(returnAt);
        } else {
            m_returnTimer->stop();
        }
    });
}

} // namespace KivoChairSim
