#pragma once

#include "comms/link/KivoWheelchair.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <functional>
#include <memory>

namespace KivoComms {

// What a connection needs of the transport manager that made it: listeners
// for chairs that connect in (after a reboot a chair's key calls back), and
// the hand-over of such an incoming link. The transport manager implements
// it; a connection holds it weakly, since the manager outlives none of its
// connections' registrations by contract (each connection removes its own).
//
// Thread-safe: listeners are called on the listening link's thread, the
// other operations on the engine thread or inside a listener.
class IncomingLinkBroker
{
public:
    using Listener = std::function<void(const KivoWheelchair&)>;

    virtual ~IncomingLinkBroker() = default;

    // Registers a listener for every chair that connects in; the key, or -1
    // when the manager takes no more work.
    virtual int addListener(Listener listener) = 0;
    // A key without entry changes nothing.
    virtual void removeListener(int key) = 0;
    // True while incoming links of this transport are accepted.
    virtual bool isListening(int transport) = 0;
    // The connection carrying the chair's incoming link, which takes the
    // state callback over; null when that chair has none waiting.
    virtual std::shared_ptr<KivoWheelchairConnection>
    takeIncomingConnection(const KivoWheelchair& chair, KivoWheelchairConnection::StateCallback stateCallback) = 0;
};

} // namespace KivoComms
