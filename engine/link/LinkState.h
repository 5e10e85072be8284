#pragma once

#include <QElapsedTimer>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace Kivo {
class Connection;
} // namespace Kivo

namespace KivoComms {
class KivoTransportManager;
class KivoWheelchairConnection;
} // namespace KivoComms

// The link to the chair: the connection and its session record (read with
// std::atomic_load, replaced with std::atomic_store from any thread), the
// state it last reported and how many losses it reported, and the transport
// manager that makes links (set up on the engine thread).
struct LinkState
{
    using TransportFactory = std::function<std::shared_ptr<KivoComms::KivoTransportManager>()>;

    std::shared_ptr<KivoComms::KivoWheelchairConnection> connection;
    std::shared_ptr<Kivo::Connection> record;
    std::atomic<int> state{0};
    // Disconnections reported by the link so far.
    std::atomic<int> losses{0};
    std::shared_ptr<KivoComms::KivoTransportManager> transportManager;
    TransportFactory transportFactory;
    // Since the connect began; engine thread.
    QElapsedTimer connectTimer;
    // Counts the links started; a link's reports carry the number it was
    // started with, so those of an earlier link (a queued clean-up, a late
    // "disconnected") leave the current one alone. Under stateMutex.
    int generation = 0;
    // Counts the times a link reported connected: a clean-up queued by a
    // "disconnected" is skipped once the link has come back (a reboot).
    // Under stateMutex.
    int connects = 0;
    // Guards the waits on state and the generation; never held while a
    // signal is emitted or the clean-up runs.
    mutable std::mutex stateMutex;
    std::condition_variable stateChanged;
};
