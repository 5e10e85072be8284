#pragma once

#include "bluetooth/kit/BtKit.h"

#include <QBluetoothAddress>
#include <QByteArray>

#include <functional>
#include <memory>

namespace KivoBluetooth {

// The remote end of one simulated RFCOMM link, as its peer sees it.
// Thread-safe: a peer may send or leave from any thread.
class SimPeerLink
{
public:
    virtual ~SimPeerLink() = default;
    // Bytes to the program; they arrive as the link's data event.
    virtual void send(const QByteArray& bytes) = 0;
    // The peer leaves; the program sees the link's disconnect event with reason.
    virtual void close(int reason = BtRemoteLeft) = 0;
    virtual bool isOpen() const = 0;
    // The address of the device the peer stands for.
    virtual QBluetoothAddress remoteAddress() const = 0;
};

// A byte-stream handler behind a simulated link: an echo, a scripted peer in
// the tests, or the simulated chair. Its calls run on the Bluetooth-stack
// thread in the order the link saw them.
class SimPeer
{
public:
    virtual ~SimPeer() = default;
    // The link is up; keep the link to send on it later.
    virtual void opened(const std::shared_ptr<SimPeerLink>& link) { (void)link; }
    // Bytes the program wrote, in order, in the chunks it wrote them.
    virtual void received(const QByteArray& bytes) = 0;
    // The program closed the link (or dropped it); nothing more arrives.
    virtual void closed() {}
};

// Makes a fresh peer for each link to a device channel.
using SimPeerFactory = std::function<std::shared_ptr<SimPeer>()>;

} // namespace KivoBluetooth
