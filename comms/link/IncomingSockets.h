#pragma once

#include "comms/link/KivoWheelchair.h"

#include <QMetaObject>
#include <QString>

#include <mutex>
#include <optional>
#include <vector>

class BluetoothSocket;

namespace KivoComms {

// The sockets of chairs that called in to a listening Bluetooth connection
// and wait to be handed over, oldest first, each with the chair it came from
// and the connection that watches it drop. Whatever leaves the list is no
// longer watched; the list never deletes a socket.
//
// Thread-safe: the link thread adds and drops, the hand-over takes from the
// engine's or the link thread.
class IncomingSockets
{
public:
    IncomingSockets() = default;
    IncomingSockets(const IncomingSockets&) = delete;
    IncomingSockets& operator=(const IncomingSockets&) = delete;

    void add(BluetoothSocket* socket, KivoWheelchair chair, QMetaObject::Connection lostWatch);
    // The oldest socket from address (address text, any case), or null.
    BluetoothSocket* take(const QString& address);
    // The chair of a socket that dropped, when it was still listed.
    std::optional<KivoWheelchair> remove(BluetoothSocket* socket);
    // Everything, for closing.
    std::vector<BluetoothSocket*> takeAll();

private:
    struct Entry
    {
        BluetoothSocket* socket = nullptr;
        KivoWheelchair chair;
        QMetaObject::Connection lostWatch;
    };

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

} // namespace KivoComms
