#pragma once

#include "comms/link/BT_thread.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QBluetoothUuid>
#include <QMetaObject>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThread;
class QtBluetoothWCLTask;

namespace KivoComms {

class TransferPollSteps;

// The chair link over Bluetooth: an RFCOMM socket to the serial service of
// the chair's access key, driven from a link thread of its own
// ("thread_bluetoothConnection") where its link object (BT_thread) owns the
// socket. Connect pairs first when the key is not paired, looks the service
// up by UUID and falls back once to channel 4. Transfers write the request
// and poll for the reply in steps of the poll interval (10 ms) on the link's
// clock, a step ending early when the socket received bytes or sent some on
// (TransferPollSteps); bytes still waiting before a write are stale and
// always dropped (logged with debug output of "log.transport.bt",
// certificate bytes masked).
//
// As the transport manager's listening connection it accepts links that
// paired keys open towards us (after a reboot) and hands each over to a new
// connection of that chair (doGetConnection). Such a link carries nothing
// but the handshake and the heartbeat until the key has answered the
// handshake.
//
// Waits on the radio (pairing, one availability probe, the end of listening)
// end after BluetoothWaitLimit; the link thread gets 1000 ms to finish at
// teardown, and one that does not is left running (logged), never killed.
//
// Thread affinity: connect, disconnect, listen, hand-over, take-over,
// teardown, pairing and the availability wait on the engine's thread (or,
// for the hand-over, the listening link thread); transfers on the worker.
// The own mutex guards the link thread and object; the link thread never
// takes it. Lock order: own mutex, incoming mutex, I/O lock.
class KivoBluetoothConnection : public KivoWheelchairConnection
{
public:
    // The access key's serial service.
    static QBluetoothUuid serviceUuid();
    // Tried once after the service lookup found nothing.
    static constexpr quint16 FallbackChannel = 4;
    // For the link thread to finish.
    static constexpr int LinkThreadWaitMs = 1000;

    // A null task means the process-wide Bluetooth-stack task.
    KivoBluetoothConnection(std::weak_ptr<IncomingLinkBroker> manager, KivoWheelchair chair,
                            QtBluetoothWCLTask* task = nullptr);
    ~KivoBluetoothConnection() override;

    // True when the key is paired afterwards (pairing it when it was not).
    bool pair();
    // True when the key is unpaired afterwards.
    bool unpair();
    // Ends a running availability wait; its callback does not come.
    void cancelConnect();
    // onAvailable runs once, on context's thread, when the chair's service
    // can be reached again (at once while the link is up); probes follow
    // each other AvailabilityWait::PauseMs apart. A new call replaces the
    // callback of an earlier one.
    void awaitResumedConnection(QObject* context, std::function<void()> onAvailable);
    // One availability probe of the chair's address, blocking the caller
    // (in a local event loop) for at most the wait limit.
    bool checkAvailability();

    // As the listening connection: which devices that called in may stay
    // (besides being paired). Set before listening.
    void setIncomingFilter(BT_thread::IncomingFilter filter);

    QtBluetoothWCLTask* task() const { return m_task; }
    // The thread the link object and its sockets live on; null before the
    // worker is started or after teardown. For tests that hold it up.
    QThread* linkThread() const;

protected:
    ByteVector doWriteRead(const ByteVector& request, uint32_t timeoutMs) override;
    ByteVector doRead(uint32_t timeoutMs) override;
    bool doStart() override;
    bool doConnect(ConnectCompletion onResult) override;
    bool doDisconnect(ConnectCompletion onDone) override;
    bool doListen(IncomingCallback onIncoming) override;
    bool doCancelListen() override;
    std::unique_ptr<KivoWheelchairConnection> doGetConnection(const KivoWheelchair& chair) override;
    bool doIsConnected() const override;
    void doTakeOver(const std::shared_ptr<KivoWheelchairConnection>& other) override;
    void doTeardown() override;

private:
    // Transfers (worker thread, I/O lock held).
    void dropStaleBytes(BluetoothSocket* socket);
    ByteVector readAvailable(BluetoothSocket* socket) const;
    ByteVector pollForBytes(BT_thread* link, TransferPollSteps& steps, uint32_t& elapsedMs, uint32_t timeoutMs);
    void waitOnePollStep(BT_thread* link, TransferPollSteps& steps, uint32_t& elapsedMs);
    // Lets the link thread and the Bluetooth-stack thread deliver what they
    // have queued (a clock moved by hand asks for it).
    void settle(BT_thread* link);
    void runDisconnectCompletion();
    // Stops and releases the link thread and object (leaking them, logged,
    // when the thread does not finish in time).
    void releaseLink();
    void removeResumeLink();

    QtBluetoothWCLTask* const m_task;
    QMetaObject::Connection m_listenLost;
    QMetaObject::Connection m_listenNew;
    std::mutex m_completionMutex;
    ConnectCompletion m_disconnectCompletion;
    QMetaObject::Connection m_disconnectedLink;
    QMetaObject::Connection m_connectLink;
    QThread* m_thread = nullptr;
    std::atomic<BT_thread*> m_link{nullptr};
    std::mutex m_resumeMutex;
    QMetaObject::Connection m_resumeLink;
    mutable std::mutex m_mutex;
};

} // namespace KivoComms
