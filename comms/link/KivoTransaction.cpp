/*
 * Carries a group of packets through one run, or through repeated runs, on a connection.
 * nextPacket() hands out what to send, handleReply() or keepFailedPacket() files each packet
 * afterwards, and finish() settles the state, runs the callback and re-arms a periodic transaction
 * by moving the filed packets back to the send queue. State, packets and callbacks have a lock
 * each; where two are nested, the state lock comes before the packet lock. The callbacks run with
 * the callbacks lock held, so they must not replace themselves through the setters.
 */
#include "comms/link/KivoTransaction.h"

#include "comms/generators/PacketGenerator.h"
#include "comms/link/KivoWheelchairConnection.h"

#include "KivoCommon/LogCategories.h"

#include <exception>

namespace KivoComms {

KivoTransaction::KivoTransaction()
    : m_clock(LinkClock::steady())
{
}

KivoTransaction::~KivoTransaction() = default;

void KivoTransaction::appendPacket(std::unique_ptr<Packet> packet)
{
    std::lock_guard<std::mutex> lock(m_packetLock);
    m_packets.push_back(std::move(packet));
}

void KivoTransaction::setOnFinished(FinishedCallback callback)
{
    std::lock_guard<std::mutex> lock(m_callbacksLock);
    m_onFinished = std::move(callback);
}

void KivoTransaction::setReplyHandler(ReplyHandler handler)
{
    std::lock_guard<std::mutex> lock(m_callbacksLock);
    m_replyHandler = std::move(handler);
}

bool KivoTransaction::setGenerator(std::unique_ptr<PacketGenerator> generator)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (!generator || m_state.load() != Idle || m_generator)
        return false; // the offered generator goes with the argument
    // shared_from_this() needs the transaction to be held by a shared_ptr already, so a generator
    // cannot be set on one that lives on the stack.
    generator->attach(shared_from_this());
    m_generator = std::move(generator);
    return true;
}

std::unique_ptr<PacketGenerator> KivoTransaction::takeGenerator()
{
    if (m_state.load() != Finished)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_stateLock);
    if (m_generator)
        m_generator->detach();
    // Moving from the member leaves it null, so a second call returns null.
    return std::move(m_generator);
}

bool KivoTransaction::setPeriodic(const Schedule& schedule)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    const int state = m_state.load();
    // An idle transaction accepts any schedule. Past that, only a one-shot that has finished or
    // failed can be given a new one; a periodic one must go back to Idle first.
    const bool ended = state == Finished || m_error.load() != NoError;
    if (state != Idle && !(m_schedule.mode == Schedule::OneShot && ended))
        return false;
    m_schedule = schedule;
    if (schedule.delayFirstRun)
        m_dueTime = m_clock->now() + std::chrono::milliseconds(schedule.periodMs);
    return true;
}

KivoTransaction::Schedule KivoTransaction::schedule() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_schedule;
}

bool KivoTransaction::isPeriodic() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_schedule.mode == Schedule::Periodic;
}

void KivoTransaction::setError(int code)
{
    // Overwrites whatever is there, unlike the RunFailed paths, which only replace NoError.
    m_error.exchange(code);
}

std::size_t KivoTransaction::replyCount() const
{
    std::lock_guard<std::mutex> lock(m_packetLock);
    return m_replies.size();
}

const Packet* KivoTransaction::replyAt(std::size_t index) const
{
    std::lock_guard<std::mutex> lock(m_packetLock);
    // The transaction keeps ownership: the pointer is for looking at the reply, and rearm() moves
    // that packet back to the send queue.
    return index < m_replies.size() ? m_replies[index].get() : nullptr;
}

std::size_t KivoTransaction::pendingPacketCount() const
{
    std::lock_guard<std::mutex> lock(m_packetLock);
    return m_packets.size();
}

bool KivoTransaction::isActive() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    const int state = m_state.load();
    if (state == Idle)
        return false;
    // A periodic transaction counts as active even after an error, until its state returns to
    // Idle.
    if (m_schedule.mode == Schedule::Periodic)
        return true;
    return state != Finished && m_error.load() == NoError;
}

void KivoTransaction::setState(int state)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state.store(state);
}

void KivoTransaction::setConnection(KivoWheelchairConnection* connection)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_connection = connection;
}

KivoTransaction::TimePoint KivoTransaction::dueTime() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_dueTime;
}

bool KivoTransaction::canRunNow() const
{
    std::lock_guard<std::mutex> lock(m_packetLock);
    // Replies still held mean the previous run has not been re-armed, so a new run must not start
    // on top of them.
    return !m_packets.empty() && m_replies.empty();
}

void KivoTransaction::markRunning()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_state.store(Running);
    // complete() adds the period to this reading: a run started at 10000 ms with a period of 500
    // ms is next due at 10500 ms, however long its exchanges took.
    m_lastStart = m_clock->now();
}

void KivoTransaction::setClock(std::shared_ptr<LinkClock> clock)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    // A null clock falls back to the steady one, because m_clock is used elsewhere without a
    // check.
    m_clock = clock ? std::move(clock) : LinkClock::steady();
}

std::unique_ptr<Packet> KivoTransaction::nextPacket()
{
    {
        // This lock ends with its block: taking the state lock while holding it would reverse the
        // order used in complete() and rearm() and could deadlock.
        std::lock_guard<std::mutex> lock(m_packetLock);
        if (!m_packets.empty()) {
            std::unique_ptr<Packet> packet = std::move(m_packets.front());
            m_packets.pop_front();
            return packet;
        }
    }
    std::lock_guard<std::mutex> stateLock(m_stateLock);
    if (m_schedule.mode != Schedule::OneShot || !m_generator)
        return nullptr;
    // Runs with the state lock held but the packet lock free, so the generator can append a packet
    // here but must not call methods that take the state lock, such as isPeriodic().
    if (!m_generator->doNextPacket()) {
        int none = NoError;
        // Stores RunFailed only over NoError, so an earlier and more precise code such as LinkLost
        // survives.
        m_error.compare_exchange_strong(none, RunFailed);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(m_packetLock);
    if (m_packets.empty())
        return nullptr;
    std::unique_ptr<Packet> packet = std::move(m_packets.front());
    m_packets.pop_front();
    return packet;
}

void KivoTransaction::handleReply(std::unique_ptr<Packet> packet)
{
    if (!packet)
        return;
    // The handler sees -1 when there is no generator to report progress.
    int progress = -1;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_generator)
            progress = m_generator->progress();
    }
    {
        std::lock_guard<std::mutex> lock(m_callbacksLock);
        // A handler that returns true ends the packet: it is destroyed on return, is not counted
        // as a reply and is not sent again by rearm(). The handler must copy what it wants to
        // keep.
        if (m_replyHandler && m_replyHandler(*packet, progress))
            return; // taken: the packet ends here
    }
    std::lock_guard<std::mutex> lock(m_packetLock);
    m_replies.push_back(std::move(packet));
}

void KivoTransaction::keepFailedPacket(std::unique_ptr<Packet> packet)
{
    // Only a periodic transaction needs the packet again; for a one-shot it is destroyed here.
    if (!packet || !isPeriodic())
        return;
    // Its last reply belongs to an earlier period; the callback must not
    // mistake it for this run's.
    packet->reply.reset();
    std::lock_guard<std::mutex> lock(m_packetLock);
    m_replies.push_back(std::move(packet));
}

// Returns true only for a periodic run that sent all its packets without an error and was not
// dequeued meanwhile. Both locks are held throughout, so state and queue are judged together.
bool KivoTransaction::complete(bool success)
{
    std::lock_guard<std::mutex> stateLock(m_stateLock);
    std::lock_guard<std::mutex> packetLock(m_packetLock);
    const bool periodic = m_schedule.mode == Schedule::Periodic;
    // The next period counts from this run's start, also after a run that
    // stopped half-way.
    if (periodic && m_lastStart)
        m_dueTime = *m_lastStart + std::chrono::milliseconds(m_schedule.periodMs);
    if (!success && m_state.load() != Idle) {
        int none = NoError;
        m_error.compare_exchange_strong(none, RunFailed);
    }
    if (!m_packets.empty())
        return false; // stopped half-way: the state stays Running
    if (m_state.load() == Idle)
        return false; // dequeued while it ran
    if (!periodic) {
        m_state.store(Finished);
        return false;
    }
    return m_error.load() == NoError;
}

void KivoTransaction::finish(bool success)
{
    // Settled before the callback, which therefore sees the final state and error of this run.
    const bool rearmNow = complete(success);

    // An exception from the callback is held back until the re-arming is done, so that it cannot
    // end the repetition.
    std::exception_ptr callbackFailure;
    {
        std::lock_guard<std::mutex> lock(m_callbacksLock);
        if (m_onFinished) {
            try {
                m_onFinished(*this);
            } catch (...) {
                callbackFailure = std::current_exception();
            }
        }
    }

    // Read after the callback, which may have detached the connection or changed the state.
    KivoWheelchairConnection* connection = nullptr;
    bool periodic = false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        connection = m_connection;
        periodic = m_schedule.mode == Schedule::Periodic;
    }
    const bool packetsLeft = pendingPacketCount() != 0;
    if (rearmNow) {
        rearm();
    } else if (periodic && connection && m_state.load() == Running && m_error.load() != LinkLost) {
        // A failed period must not end the repetition: the callback has seen
        // the error, the next period tries again. A run that lost the link is
        // not re-armed: its packet stays with that run, so it never runs
        // again, not even dequeued and queued anew. After reconnecting the
        // engine must create a new transaction.
        rearm();
    } else if (packetsLeft && connection) {
        // A one-shot that stopped with packets unsent gets here: its state is left alone and the
        // worker is only woken.
        wakeConnection(connection);
    }

    if (callbackFailure)
        std::rethrow_exception(callbackFailure);
}

void KivoTransaction::rearm()
{
    KivoWheelchairConnection* connection = nullptr;
    {
        std::lock_guard<std::mutex> stateLock(m_stateLock);
        // Queued means something else, possibly the callback, has re-armed it already; a second
        // pass would be redundant.
        if (!m_connection || m_schedule.mode == Schedule::OneShot || m_state.load() == Queued) {
            qCDebug(logTransport()).noquote() << kivoTag("KivoComms::KivoTransaction::rearm", 140) << "already in queue";
            return;
        }
        {
            std::lock_guard<std::mutex> packetLock(m_packetLock);
            qCDebug(logTransport()).noquote()
                << kivoTag("KivoComms::KivoTransaction::rearm", 145) << "moving packets" << m_replies.size();
            // In front of what a failed run left unsent, so the next period
            // sends them in their first order.
            while (!m_replies.empty()) {
                // With A answered, B failed and C unsent, the replies are A, B and the queue is C.
                // Taking from the back puts B and then A in front, giving A, B, C.
                m_packets.push_front(std::move(m_replies.back()));
                m_replies.pop_back();
            }
        }
        m_state.store(Queued);
        // Cleared for the next period; finish() has run the callback by now, so the error could
        // still be read there.
        m_error.store(NoError);
        connection = m_connection;
    }
    // The queue lock comes before the state lock: wake without holding it.
    wakeConnection(connection);
}

void KivoTransaction::wakeConnection(KivoWheelchairConnection* connection)
{
    if (connection)
        connection->wakeWorker();
}

} // namespace KivoComms
