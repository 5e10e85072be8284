#pragma once

#include "comms/link/IncomingHandshakeGate.h"
#include "comms/link/IncomingSockets.h"
#include "comms/link/KivoWheelchair.h"
#include "comms/link/MediumSignal.h"

#include "KivoCommon/ReadyFlag.h"

#include <QBluetoothAddress>
#include <QByteArray>
#include <QMetaObject>
#include <QObject>

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

class BluetoothServer;
class BluetoothSocket;
class QtBluetoothWCLTask;

namespace KivoComms {

class AvailabilityWait;
class KivoBluetoothConnection;

// The link object of a Bluetooth connection: it owns the connection's
// RFCOMM socket, the listening server and the sockets of chairs that called
// in and wait to be handed over, and runs every socket operation.
//
// Connect: by the chair service's UUID first (the socket looks it up); after
// "service not found" once more on the fallback channel; the outcome is
// connected(success, true). A dropped link calls the owner's disconnect().
// Listening: only devices paired with the local radio, and only those the
// incoming filter accepts, are kept; others are dropped at once. A kept link
// is new_connection(chair); lost before it was handed over, connection_lost.
// A link that called in only carries the handshake and the heartbeat until
// the key has answered the handshake (gate()).
//
// Thread affinity: lives on the connection's thread "thread_bluetoothConnection";
// its slots run there. The worker reads socket(), unsentBytes(), the flags
// and the gate, and calls write(), with the owner's I/O lock held, and waits
// on medium(), which the socket's readyRead and bytesWritten notify from
// whichever thread emits them; the socket
// is replaced or cleared only under that lock. The incoming list has a mutex
// of its own; the flags are atomic. After stop (abort) every slot returns at
// once and the object's signals are blocked.
class BT_thread : public QObject
{
    Q_OBJECT

public:
    // Whether a device that called in may stay (the transport manager's
    // expected chairs); called on the link thread.
    using IncomingFilter = std::function<bool(const QBluetoothAddress&)>;

    BT_thread(KivoBluetoothConnection* owner, QtBluetoothWCLTask* task);
    ~BT_thread() override;

    // Any thread.
    KivoBluetoothConnection* owner() const { return m_owner.load(); }
    void setOwner(KivoBluetoothConnection* owner) { m_owner.store(owner); }
    bool isConnected() const { return m_connected.load(); }
    bool isAborted() const { return m_aborted.load(); }
    bool isWaiting() const;
    ReadyFlag& startedFlag() { return m_started; }
    IncomingHandshakeGate& gate() { return m_gate; }
    void setIncomingFilter(IncomingFilter filter);

    // The worker's side, with the owner's I/O lock held.
    BluetoothSocket* socket() const { return m_socket.load(); }
    // Bytes handed to write() that the socket has not sent on yet.
    qint64 unsentBytes() const;
    // Notified when the link's socket received bytes or sent some on.
    MediumSignal& medium() { return m_medium; }

    // From another thread: aborts, waits for a transfer in progress to end,
    // then lets the link thread close everything. False when the link thread
    // did not answer within waitMs.
    bool stopFromOutside(int waitMs);
    // The first incoming socket from address (address text), out of the
    // list and no longer watched; null when there is none.
    BluetoothSocket* takeIncoming(const QString& address);
    // A socket handed over from the listening connection, already moved to
    // this thread: it becomes the link, connected, behind the handshake gate.
    // With the owner's I/O lock held.
    void adoptIncoming(BluetoothSocket* socket);
    // Ends an availability wait (the current lookup is forgotten).
    void cancelAvailabilityWait();
    // From another thread: stops listening and drops the sockets that called
    // in; false when the link thread did not answer within waitMs.
    bool cancelListen(int waitMs);
    // Moves a socket taken from the incoming list to target (the thread of
    // the connection it is handed to), waiting for the link thread when the
    // socket lives there. False, with the socket gone, when that did not
    // happen within waitMs.
    bool handOver(BluetoothSocket* socket, QThread* target, int waitMs);
    // Returns once the link thread has finished what it was running (false:
    // not within waitMs). Not on the link thread.
    bool flush(int waitMs);

signals:
    void new_connection(KivoComms::KivoWheelchair chair);
    void connection_lost(KivoComms::KivoWheelchair chair);
    void connected(bool success, bool outbound);
    void device_available();
    void disconnected();
    void listening(bool listening);

public slots:
    void stop();
    void do_connect(QBluetoothAddress address);
    void do_disconnect();
    void do_listen();
    void do_cancel_listen();
    void write(QByteArray data);
    void disconnect_callback();
    void slot_connected();
    void move_to_thread(BluetoothSocket* socket, QThread* thread);
    void start();

public:
    Q_INVOKABLE void write_data(QByteArray data);
    Q_INVOKABLE void do_incoming_connection(BluetoothSocket* con);
    Q_INVOKABLE void create_connection(int socket);
    Q_INVOKABLE void await_availability_in_thread();

private:
    void stopOnLinkThread();
    void closeLink();
    void cancelListening();
    void connectFinished(BluetoothSocket* socket);
    // A failed or abandoned socket: unwatched, scheduled for deletion.
    void dropSocket(BluetoothSocket* socket);
    void watchDisconnect(BluetoothSocket* socket);
    void watchMedium(BluetoothSocket* socket);
    void acceptPending();
    void retireServer(BluetoothServer* server);
    bool mayStay(const QBluetoothAddress& address, QString& reason);
    void incomingLost(BluetoothSocket* socket);

    std::atomic<KivoBluetoothConnection*> m_owner;
    QtBluetoothWCLTask* const m_task;
    std::atomic<BluetoothSocket*> m_socket{nullptr};
    BluetoothServer* m_server = nullptr;
    BluetoothServer* m_serverInListen = nullptr; // the one do_listen waits for
    IncomingSockets m_incoming;
    std::mutex m_filterMutex;
    IncomingFilter m_filter;
    std::atomic<bool> m_connected{false};
    std::vector<QMetaObject::Connection> m_socketLinks; // connect outcome of the socket
    QMetaObject::Connection m_disconnectWatch;        // socket down -> owner's disconnect()
    std::atomic<bool> m_aborted{false};
    ReadyFlag m_started;
    bool m_retry = false;
    QBluetoothAddress m_target;
    AvailabilityWait* m_availability = nullptr;
    std::atomic<qint64> m_unsent{0};
    IncomingHandshakeGate m_gate;
    MediumSignal m_medium;
};

} // namespace KivoComms
