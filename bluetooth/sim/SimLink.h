#pragma once

#include "bluetooth/sim/SimPeer.h"

#include <mutex>

namespace KivoBluetooth {

class SimEventQueue;

// One simulated RFCOMM link: a byte pipe between a program-side kit object (a
// client, or a server's connection) and a peer. Everything either side does is
// delivered through the program side's event queue, so both ends see it in
// order on the Bluetooth-stack thread. Thread-safe.
class SimLink : public SimPeerLink, public std::enable_shared_from_this<SimLink>
{
public:
    struct ProgramSide
    {
        std::function<void(const QByteArray&)> data; // bytes from the peer
        std::function<void(int reason)> peerLeft;     // the peer closed the link
    };

    SimLink(const QBluetoothAddress& remote, std::shared_ptr<SimPeer> peer);

    // Joins the program side (on its thread); the peer hears opened next.
    void attach(SimEventQueue* queue, ProgramSide side);
    // The program wrote bytes.
    void toPeer(const QByteArray& bytes);
    // The program took the link down; the peer hears closed.
    void closeFromProgram();
    // The program side is going away without events; the peer hears closed at once.
    void detachProgram();

    // SimPeerLink
    void send(const QByteArray& bytes) override;
    void close(int reason = BtRemoteLeft) override;
    bool isOpen() const override;
    QBluetoothAddress remoteAddress() const override;

private:
    bool programClosed() const;

    const QBluetoothAddress m_remote;
    mutable std::mutex m_mutex;
    std::shared_ptr<SimPeer> m_peer; // released when the link ends (the peer may hold the link)
    SimEventQueue* m_queue = nullptr;
    ProgramSide m_side;
    bool m_open = false;
    bool m_programClosed = false; // bytes from the peer still on their way are then dropped
};

} // namespace KivoBluetooth
