#pragma once

#include "simulator/ChairOutput.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/LinkClock.h"
#include "comms/link/StreamConnection.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

namespace KivoChairSim {

// A simulated chair on the far end of a stream socket (one end of a socket
// pair, or a link accepted on a Unix socket): it reads what the tool wrote,
// hands it to the chair and plays the chair's outputs at their times on a
// link clock. After the chair closes the link for a reboot it is away for
// the offline time: a new stream handed to it meanwhile is closed at once.
//
// pump() does one round (read, answer, send what is due). On the steady
// clock runOnOwnThread() pumps from a thread of its own, waking for bytes
// and due outputs; a test on a hand-moved clock calls pump() whenever the
// clock moves instead.
//
// Thread-safe; the socket is owned here and closed by the destructor.
class ChairStreamEndpoint
{
public:
    using Clock = KivoComms::LinkClock;

    explicit ChairStreamEndpoint(std::shared_ptr<SimulatedChair> chair,
                                 std::shared_ptr<Clock> clock = Clock::steady());
    ~ChairStreamEndpoint();

    ChairStreamEndpoint(const ChairStreamEndpoint&) = delete;
    ChairStreamEndpoint& operator=(const ChairStreamEndpoint&) = delete;

    // A connector for a stream connection: every connect makes a socket pair
    // whose far end this endpoint serves.
    KivoComms::StreamConnection::Connector connector();
    // Takes the socket over (closing any earlier one); refused while the
    // chair is away.
    void serve(int socket);
    // Closes the link from the chair's side.
    void closeLink();

    void pump();
    // idleWait: the longest the own thread sleeps without looking at the
    // socket (a link that opens or a stop ends it at once).
    void runOnOwnThread(std::chrono::microseconds idleWait = std::chrono::milliseconds(20));
    void stop();

    // False while the chair is away after a reboot.
    bool isReachable() const;

    SimulatedChair& chair() const { return *m_chair; }

private:
    struct Due
    {
        Clock::TimePoint at;
        ChairOutput output;
    };

    void closeLocked(Clock::TimePoint now, std::chrono::milliseconds offline);
    void readLocked(Clock::TimePoint now);
    void sendDueLocked(Clock::TimePoint now);
    // Until the next output is due, at most a short idle wait.
    std::chrono::microseconds waitTime() const;

    const std::shared_ptr<SimulatedChair> m_chair;
    const std::shared_ptr<Clock> m_clock;

    mutable std::mutex m_mutex;
    int m_socket = -1;
    std::deque<Due> m_due;
    Clock::TimePoint m_awayUntil{};

    std::atomic<bool> m_stop{false};
    std::chrono::microseconds m_idleWait{std::chrono::milliseconds(20)};
    // Ends the own thread's wait for a link when one opens or the thread stops.
    std::condition_variable m_linkOpened;
    std::thread m_thread;
};

} // namespace KivoChairSim
