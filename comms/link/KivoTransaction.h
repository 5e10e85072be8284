#pragma once

#include "comms/link/LinkClock.h"
#include "comms/messages/Packet.h"
#include "comms/messages/PacketFunctions.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace KivoComms {

class KivoWheelchairConnection;
class PacketGenerator;

// One unit of work on a chair connection: the request packets still to send,
// the sent packets with their decoded replies, an optional generator that
// makes further packets from the replies, an optional periodic schedule, a
// state, an error code and two callbacks.
//
// The engine builds it, queues it on a connection and learns the outcome
// from the finished callback, state() and error(); a run succeeded when the
// state is Finished and the error NoError. A periodic transaction runs again
// every period until it is dequeued or a run loses the link; after that it
// never runs again, and the engine makes a new one once reconnected.
//
// Thread affinity: set up and read on any thread (the engine's); run on the
// connection's worker thread, where the finished callback, the reply handler
// and the generator are called. Three locks, always taken in the order state
// lock, packet lock; the callbacks lock is never held together with either
// of them. The generator's doNextPacket runs under the state lock: it may
// call addPacket, replyCount, replyAt, takeReply, error and setError, and
// nothing else of the transaction. Owned by std::shared_ptr only.
class KivoTransaction : public std::enable_shared_from_this<KivoTransaction>
{
public:
    enum State : int {
        Idle = 0,
        Queued = 1,
        Running = 2,
        Finished = 3,
    };

    enum Error : int {
        NoError = 0,
        RunFailed = 1,          // no valid frame, no reply object, or the generator stopped
        LinkLost = 2,           // the link went away or the chair stopped answering
        ReadGaveUp = 4,         // the parameter read generators gave up
        ReplyNotAcceptable = 5, // a reply came but its decode status was not 0
        StoreFull = 6,          // the V3 write found the chair's store full
    };

    struct Schedule
    {
        enum Mode : int {
            OneShot = 0,
            Periodic = 1,
        };
        int mode = OneShot;
        int64_t periodMs = -1;
        // The first run is due one period after setPeriodic instead of at once.
        bool delayFirstRun = false;
    };

    using TimePoint = LinkClock::TimePoint;
    using FinishedCallback = std::function<void(KivoTransaction&)>;
    // Sees each finished packet with the generator's progress (-1 without
    // one); true means it took the packet, which is then destroyed.
    using ReplyHandler = std::function<bool(const Packet&, int)>;

    KivoTransaction();
    // A transaction whose first packet carries the request (none when null).
    template <typename Kind>
    explicit KivoTransaction(std::unique_ptr<Kind> firstRequest)
        : KivoTransaction()
    {
        addPacket(std::move(firstRequest));
    }
    ~KivoTransaction();

    KivoTransaction(const KivoTransaction&) = delete;
    KivoTransaction& operator=(const KivoTransaction&) = delete;

    // Appends a packet for the request to the back of the packet queue; a
    // null request adds nothing. Any thread, before or while it runs.
    template <typename Kind>
    void addPacket(std::unique_ptr<Kind> request)
    {
        if (std::unique_ptr<Packet> packet = makePacket(std::move(request)))
            appendPacket(std::move(packet));
    }

    // An empty function clears the callback.
    void setOnFinished(FinishedCallback callback);
    void setReplyHandler(ReplyHandler handler);

    // Refused (false, and the generator is destroyed) unless the transaction
    // is idle and has none. Throws std::bad_weak_ptr when the transaction is
    // not owned by a std::shared_ptr.
    bool setGenerator(std::unique_ptr<PacketGenerator> generator);
    // The generator, once the transaction has finished; null before.
    std::unique_ptr<PacketGenerator> takeGenerator();

    // Allowed while idle, or for a one-shot transaction that has finished or
    // failed; false changes nothing.
    bool setPeriodic(const Schedule& schedule);
    Schedule schedule() const;
    bool isPeriodic() const;

    int state() const { return m_state.load(); }
    int error() const { return m_error.load(); }
    // Overwrites any earlier code.
    void setError(int code);

    std::size_t replyCount() const;
    // The sent packet at index with its reply, null when out of range. For
    // generators on the worker thread; the packet stays the transaction's.
    const Packet* replyAt(std::size_t index) const;
    // Moves the decoded reply of the sent packet at index out, as the reply
    // kind of that packet's request; empty when out of range or taken.
    template <typename Reply>
    std::unique_ptr<Reply> takeReply(uint32_t index)
    {
        std::lock_guard<std::mutex> lock(m_packetLock);
        if (index >= m_replies.size())
            return nullptr;
        return m_replies[index]->takeReply<Reply>();
    }
    // Packets still waiting to be sent.
    std::size_t pendingPacketCount() const;

    // For the connection.
    bool isActive() const;
    void setState(int state);
    void setConnection(KivoWheelchairConnection* connection);
    TimePoint dueTime() const;
    bool canRunNow() const;

    // For the worker, in this order for one run: markRunning, then nextPacket
    // and handleReply (or keepFailedPacket) for every packet, then finish.
    void markRunning();
    std::unique_ptr<Packet> nextPacket();
    void handleReply(std::unique_ptr<Packet> packet);
    // A packet the run gave up on. A periodic transaction keeps it, without
    // its reply, for its next period; a one-shot transaction drops it.
    void keepFailedPacket(std::unique_ptr<Packet> packet);
    // Ends the run: completes it, calls the finished callback and re-arms a
    // periodic transaction. An exception from the callback is passed on after
    // the re-arm.
    void finish(bool success);
    // Puts a periodic transaction's sent packets back in front of its queue
    // for the next period.
    void rearm();

    // The clock of the start and due times; the steady clock unless set.
    // Set it before setPeriodic, to the clock of the connection it runs on.
    void setClock(std::shared_ptr<LinkClock> clock);

private:
    void appendPacket(std::unique_ptr<Packet> packet);
    bool complete(bool success);
    void wakeConnection(KivoWheelchairConnection* connection);

    mutable std::mutex m_stateLock;
    mutable std::mutex m_packetLock;
    std::mutex m_callbacksLock;

    std::deque<std::unique_ptr<Packet>> m_packets;
    std::deque<std::unique_ptr<Packet>> m_replies;
    std::atomic<int> m_state{Idle};
    std::atomic<int> m_error{NoError};
    Schedule m_schedule;
    std::optional<TimePoint> m_lastStart;
    TimePoint m_dueTime = TimePoint::min();
    FinishedCallback m_onFinished;
    ReplyHandler m_replyHandler;
    KivoWheelchairConnection* m_connection = nullptr;
    std::unique_ptr<PacketGenerator> m_generator;
    std::shared_ptr<LinkClock> m_clock;
};

} // namespace KivoComms
