/*
 * New entries go to the back and searches start at the front, which is how the oldest socket of an
 * address wins. A hand-over searches by address and a drop by pointer; both run under the one
 * mutex and end the watch before erasing, so an entry goes to only one of them.
 */
#include "comms/link/IncomingSockets.h"

#include <QObject>

#include <algorithm>

namespace KivoComms {

void IncomingSockets::add(BluetoothSocket* socket, KivoWheelchair chair, QMetaObject::Connection lostWatch)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.push_back(Entry{socket, std::move(chair), std::move(lostWatch)});
}

BluetoothSocket* IncomingSockets::take(const QString& address)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&address](const Entry& entry) {
        return QString::fromStdString(entry.chair.address).compare(address, Qt::CaseInsensitive) == 0;
    });
    if (found == m_entries.end())
        return nullptr;
    // Copied out first, because erase() invalidates the iterator.
    BluetoothSocket* socket = found->socket;
    QObject::disconnect(found->lostWatch);
    m_entries.erase(found);
    return socket;
}

std::optional<KivoWheelchair> IncomingSockets::remove(BluetoothSocket* socket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The socket that dropped, not the first from its address: that one may
    // still be up.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [socket](const Entry& entry) { return entry.socket == socket; });
    if (found == m_entries.end())
        return std::nullopt;
    KivoWheelchair chair = found->chair;
    QObject::disconnect(found->lostWatch);
    m_entries.erase(found);
    return chair;
}

std::vector<BluetoothSocket*> IncomingSockets::takeAll()
{
    std::vector<Entry> entries;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The swap empties the list in one step, so the watches are cut without holding the mutex,
        // and a second call returns an empty vector.
        entries.swap(m_entries);
    }
    std::vector<BluetoothSocket*> sockets;
    sockets.reserve(entries.size());
    for (Entry& entry : entries) {
        QObject::disconnect(entry.lostWatch);
        sockets.push_back(entry.socket);
    }
    return sockets;
}

} // namespace KivoComms
