/*
 * Works through a link's queued transactions one at a time. run takes a transaction from the
 * queue, send_recv asks it for packet after packet, runPacket sends each and decodes its reply,
 * and send_recv_one does the byte exchange with its attempts and frame assembly. Resending happens
 * on two levels: send_recv_one repeats after silence, bad frames and certain status replies,
 * runPacket after replies that call for another try. m_linkLost, set where an exchange finds the
 * link gone, passes up through these levels and makes run wait for a resume before the next
 * transaction.
 */
#include "comms/link/ThreadClass.h"

#include "comms/link/FrameReader.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"
#include "comms/link/LinkLogText.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/ProgrammingStatus.h"

#include "KivoCommon/LogCategories.h"

#include <QString>

#include <algorithm>
#include <exception>

namespace KivoComms {

namespace {

const char* const sendRecvName = "KivoComms::ThreadClass::send_recv";
const char* const sendRecvOneName = "KivoComms::ThreadClass::send_recv_one";

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

// More bytes of a frame that is still open: its first flag closes it.
void appendToOpenFrame(RawPacket& frame, const ByteVector& more, ByteVector& rest)
{
    rest.clear();
    const auto close = std::find(more.begin(), more.end(), RawPacket::Flag);
    if (close == more.end()) {
        frame.append(more);
        return;
    }
    // What follows the closing flag belongs to the next frame: of the bytes 22, Flag, Flag, 11 the
    // open frame takes 22 and the first Flag, and rest keeps Flag and 11.
    rest.assign(close + 1, more.end());
    frame.append(ByteVector(more.begin(), close + 1));
}

// Decodes from the raw frame, so send_recv_one can ask before the packet has decoded its own
// reply.
bool isGeneralStatusWithCode(const RawPacket& reply, std::initializer_list<int32_t> codes)
{
    if (reply.type() != GenericStatusResponse::Type)
        return false;
    const std::unique_ptr<GenericStatusResponse> status = GenericStatusResponse::decode(reply.payload());
    return status->status == RecvType::Decoded
        && std::find(codes.begin(), codes.end(), status->statusCode) != codes.end();
}

bool isStoreNotReady(const RawPacket& reply)
{
    if (reply.type() != ProgrammingStatus::Type)
        return false;
    const std::unique_ptr<ProgrammingStatus> status = ProgrammingStatus::decode(reply.payload());
    return status->status == RecvType::Decoded && status->programmingStatus == ProgrammingStatus::StoreNotReady;
}

} // namespace

ThreadClass::ThreadClass(KivoWheelchairConnection* connection)
    : m_connection(connection)
{
}

int64_t ThreadClass::elapsedMs(LinkClock::TimePoint since) const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_connection->clock().now() - since).count();
}

void ThreadClass::run()
{
    m_linkLost = false;
    // Held for the stop check, for getFromQueue and on entry to each wait, which gives it up while
    // sleeping. It is released while a transaction runs, so others can reach the queue meanwhile.
    std::unique_lock<std::mutex> lock(m_connection->queueLock());
    while (!m_connection->isStopRequested()) {
        int64_t waitMs = 0;
        std::shared_ptr<KivoTransaction> transaction = m_connection->getFromQueue(waitMs);
        while (!transaction) {
            // With no transaction to give, getFromQueue reports how long to wait: a positive value
            // bounds the wait, zero or less waits for the signal alone. A spurious wake-up just
            // looks at the queue again.
            if (waitMs <= 0)
                m_connection->queueSignal().wait(lock);
            else
                m_connection->clock().waitFor(m_connection->queueSignal(), lock, std::chrono::milliseconds(waitMs));
            if (m_connection->isStopRequested())
                return;
            transaction = m_connection->getFromQueue(waitMs);
        }
        lock.unlock();

        runTransaction(transaction);
        // Dropped before any wait, so the worker does not keep a finished transaction alive while
        // it waits for the link or for new work.
        transaction.reset();

        if (m_linkLost && !waitForResumedLink())
            return;
        m_linkLost = false;
        lock.lock();
    }
}

void ThreadClass::runTransaction(const std::shared_ptr<KivoTransaction>& transaction)
{
    transaction->markRunning();
    bool success = false;
    // Two separate try blocks: an exception from the run becomes a failure that finish still
    // reports, and one from finish must not escape either, since an exception leaving a thread's
    // function ends the program.
    try {
        success = send_recv(transaction);
    } catch (const std::exception& failure) {
        qCWarning(logComms()).noquote() << sendRecvName << "the run failed on an exception:" << failure.what();
        success = false;
    } catch (...) {
        qCWarning(logComms()).noquote() << sendRecvName << "the run failed on an exception";
        success = false;
    }
    try {
        transaction->finish(success);
    } catch (const std::exception& failure) {
        // The run's outcome stands: the callback has seen it.
        qCWarning(logComms()).noquote() << "KivoComms::ThreadClass::run"
                                        << "the finished callback threw:" << failure.what();
    } catch (...) {
        qCWarning(logComms()).noquote() << "KivoComms::ThreadClass::run" << "the finished callback threw";
    }
}

bool ThreadClass::waitForResumedLink()
{
    if (m_connection->isStopRequested())
        return false;
    // Cleared before the stop flag is read again: stopWorker sets the flag
    // first and the event after, so it always ends the wait.
    m_connection->resumeEvent().clear();
    if (m_connection->isStopRequested())
        return false;
    // With the quit flag already down there is nothing to wait for, and the clear above may have
    // wiped the very event that would have ended the wait.
    if (m_connection->isQuitSet())
        m_connection->resumeEvent().wait();
    return !m_connection->isStopRequested();
}

// Succeeds once the transaction has no further packet, so one that offers none at all succeeds
// too. The first failed packet ends the run, and later ones are not asked for.
bool ThreadClass::send_recv(const std::shared_ptr<KivoTransaction>& transaction)
{
    for (;;) {
        std::unique_ptr<Packet> packet;
        try {
            packet = transaction->nextPacket();
            if (!packet)
                return true;
            if (runPacket(*transaction, packet) == PacketOutcome::Failed)
                return false;
        } catch (...) {
            // An error already recorded says more than RunFailed and is kept. The packet handed
            // back may be null, when nextPacket threw or runPacket had already moved it on.
            if (transaction->error() == KivoTransaction::NoError)
                transaction->setError(KivoTransaction::RunFailed);
            transaction->keepFailedPacket(std::move(packet));
            throw;
        }
    }
}

// Takes packet by reference so that send_recv still has it if something here throws. Otherwise it
// is moved into the transaction, through keepFailedPacket on an early failure or handleReply once
// the loop has ended.
ThreadClass::PacketOutcome ThreadClass::runPacket(KivoTransaction& transaction, std::unique_ptr<Packet>& packet)
{
    const bool debug = logComms().isDebugEnabled();
    // Points into packet, so it must not be used after packet has been moved away.
    const SendType* request = packet->request.get();
    if (!request || !packet->toRaw) {
        transaction.keepFailedPacket(std::move(packet));
        return PacketOutcome::Failed;
    }
    const RawPacket requestFrame(request->type, packet->toRaw(request));

    int replies = 0;
    for (;;) {
        if (debug) {
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 186) << "sending:"
                                          << text(LinkLogText::frame(requestFrame));
            if (packet->requestToString) {
                const std::string requestText = packet->requestToString(packet.get());
                if (!requestText.empty())
                    qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 190) << "sending:" << text(requestText);
            }
        }
        const RawPacket reply = send_recv_one(requestFrame, *packet);
        if (debug)
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 193) << "received:"
                                          << text(LinkLogText::frame(reply));

        // Tested before the time-out and the reply status: a link lost on a request that awaits
        // nothing is noticed too, and the failure is recorded as LinkLost rather than as a bad
        // reply.
        if (m_linkLost) {
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 196)
                                          << "write_read returned quit flag, disconnecting...";
            m_connection->disconnectLostLink();
            transaction.setError(KivoTransaction::LinkLost);
            transaction.keepFailedPacket(std::move(packet));
            return PacketOutcome::Failed;
        }
        if (request->timeoutMs == 0)
            break; // nothing is awaited
        if (reply.status() != RawPacket::Ok || !packet->fromRaw) {
            transaction.keepFailedPacket(std::move(packet));
            return PacketOutcome::Failed;
        }
        packet->fromRaw(packet.get(), reply.type(), reply.payload(), request);
        if (debug && packet->replyToString)
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 211) << "received: "
                                          << text(packet->replyToString(packet.get()));
        if (!packet->reply) {
            transaction.keepFailedPacket(std::move(packet));
            return PacketOutcome::Failed;
        }
        ++replies;

        // Another send needs resendAllowed and one of two causes: the reply itself asks for it, or
        // it did not decode and the raw frame is a store-not-ready or CAN time-out status.
        // Anything else leaves the loop with the reply as it stands.
        if (packet->reply->retryRequired) {
            if (!request->resendAllowed)
                break;
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 218)
                                          << "reply indicates retry required, resending request " << replies;
        } else {
            if (packet->reply->status == RecvType::Decoded)
                break;
            if (isStoreNotReady(reply))
                qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 229) << "store not ready";
            else if (isGeneralStatusWithCode(reply, {GenericStatusResponse::CanBusTimeout}))
                qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 234) << "CAN timeout";
            else
                break;
            if (!request->resendAllowed)
                break;
            qCDebug(logComms()).noquote() << kivoTag(sendRecvName, 241)
                                          << "expected reply not received, resending request " << replies;
        }
        // Counts the replies of this loop, not the attempts inside send_recv_one: if ReplySends
        // were 3, the third reply would be final whatever it says.
        if (replies >= ReplySends)
            break;
    }

    // Read before packet is moved away. A request that awaits nothing may have no reply object;
    // that counts as Decoded and ends as Done. A reply that did not decode still reaches
    // handleReply before the error is set.
    const int32_t decodeStatus = packet->reply ? packet->reply->status : RecvType::Decoded;
    transaction.handleReply(std::move(packet));
    if (decodeStatus != RecvType::Decoded) {
        transaction.setError(KivoTransaction::ReplyNotAcceptable);
        return PacketOutcome::Failed;
    }
    return PacketOutcome::Done;
}

// Sends the same bytes until a frame is taken or CountedAttempts attempts have failed through
// silence, lack of time or a bad frame. After that the last frame seen goes back, or a default
// RawPacket if none came.
RawPacket ThreadClass::send_recv_one(const RawPacket& request, const Packet& packet)
{
    const SendType* head = packet.request.get();
    const uint32_t timeoutMs = head ? head->timeoutMs : 0;
    const bool resendAllowed = head && head->resendAllowed;
    // One attempt's budget for all its reads together: a 500 ms time-out with an allowance of 200
    // ms would give 700 ms.
    const int64_t limitMs = int64_t(timeoutMs) + ReplyAllowanceMs;
    // Set once and bounds the uncounted resends; attemptStart below is renewed with each send and
    // bounds the reads of that attempt.
    const LinkClock::TimePoint exchangeStart = m_connection->clock().now();
    const ByteVector wire = request.serialise();
    bool quit = false;

    // Sent once with no attempts counted, but the quit flag must still be passed on, as the caller
    // judges the link by m_linkLost alone.
    if (timeoutMs == 0) {
        m_connection->write_read(wire, 0, quit);
        if (quit)
            m_linkLost = true;
        return RawPacket();
    }

    RawPacket lastFrame;
    int counted = 0;
    while (counted < CountedAttempts) {
        const LinkClock::TimePoint attemptStart = m_connection->clock().now();
        bool receivedNothing = false;
        bool resendUncounted = false;

        ByteVector bytes = m_connection->write_read(wire, static_cast<uint32_t>(limitMs), quit);
        if (quit) {
            qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 97) << "write_read return quit";
            m_linkLost = true;
            return RawPacket();
        }
        if (bytes.empty()) {
            qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 103) << "write_read return empty";
            receivedNothing = true;
        }

        // Frames of this attempt, until one is taken or the attempt fails.
        while (!bytes.empty()) {
            ByteVector rest;
            RawPacket frame(FrameReader::takeFirstFrame(bytes, rest));
            bytes.clear();
            bool failed = false;
            // Reads on for the closing flag without sending again. Each read gets less time,
            // because readOn measures from attemptStart.
            while (frame.status() == RawPacket::Incomplete) {
                qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 113) << "incomplete packet, reading more";
                ByteVector more;
                const ReadOn outcome = readOn(attemptStart, limitMs, more);
                if (outcome == ReadOn::Quit) {
                    qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 128) << "write_read return quit";
                    return RawPacket();
                }
                if (outcome != ReadOn::Bytes) {
                    if (outcome == ReadOn::Nothing)
                        qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 135) << "write_read return empty";
                    failed = true;
                    break;
                }
                appendToOpenFrame(frame, more, rest);
            }
            lastFrame = frame;
            // Drops whatever is in rest and lets the attempt count; the request goes out again if
            // attempts remain.
            if (failed || frame.status() != RawPacket::Ok)
                break;

            if (isStaleReply(frame, packet)) {
                // Left over from an exchange that gave up on it: the answer
                // to this request may still follow.
                qCDebug(logComms()).noquote()
                    << sendRecvOneName << "skipping a reply of type"
                    << QString::number(frame.type(), 16).rightJustified(2, QLatin1Char('0')) << "to another request";
                // Both frames may have arrived in one read, so rest is looked at first and more is
                // read only when it is empty. If that brings nothing, bytes stays empty and the
                // attempt ends.
                bytes = std::move(rest);
                if (bytes.empty() && readOn(attemptStart, limitMs, bytes) == ReadOn::Quit)
                    return RawPacket();
                continue;
            }

            // Such a status does not use up an attempt: the request is repeated after a pause
            // while the window, measured from the start of the exchange, is open. Later the same
            // status is returned as the answer and runPacket decides on it.
            if (resendAllowed && isRetryableStatusReply(frame, packet, exchangeStart, UncountedResendWindowMs)) {
                m_connection->clock().sleepFor(std::chrono::milliseconds(UncountedResendPauseMs));
                qCDebug(logComms()).noquote() << kivoTag(sendRecvOneName, 156) << "write_read retry";
                resendUncounted = true;
                break;
            }
            return frame;
        }
        if (resendUncounted)
            continue;

        ++counted;
        // Only silence on the last counted attempt marks the link lost. With three attempts, two
        // silent ones and then a damaged frame leave it up, since the chair still sends something.
        if (counted >= CountedAttempts && receivedNothing)
            m_linkLost = true; // the chair has stopped answering
    }
    return lastFrame;
}

ThreadClass::ReadOn ThreadClass::readOn(LinkClock::TimePoint attemptStart, int64_t limitMs, ByteVector& more)
{
    more.clear();
    const int64_t remainingMs = limitMs - elapsedMs(attemptStart);
    // With a limit of 700 ms and 450 ms gone, 250 ms remain. Stopping at zero or below also keeps
    // a negative rest from turning into a huge unsigned time-out in the cast.
    if (remainingMs <= 0)
        return ReadOn::TimeUp;
    bool quit = false;
    // The empty request makes this a read only, so nothing is sent again.
    more = m_connection->write_read({}, static_cast<uint32_t>(remainingMs), quit);
    if (quit) {
        m_linkLost = true;
        return ReadOn::Quit;
    }
    return more.empty() ? ReadOn::Nothing : ReadOn::Bytes;
}

// A frame is stale only if the catalogue names a reply type for the request and the frame bears
// another. The two status types can answer any request and are never skipped; a request with no
// entry or no reply type accepts every frame.
bool ThreadClass::isStaleReply(const RawPacket& reply, const Packet& packet) const
{
    if (!packet.request)
        return false;
    const CatalogueEntry* entry = findCatalogueEntry(packet.request->type);
    if (!entry || entry->replyType == NoReplyType)
        return false;
    const uint8_t type = reply.type();
    return type != entry->replyType && type != GenericStatusResponse::Type && type != ProgrammingStatus::Type;
}

bool ThreadClass::isRetryableStatusReply(const RawPacket& reply, const Packet&, LinkClock::TimePoint start,
                                         int64_t windowMs) const
{
    // NetworkReinitialised earns a resend here but is not among the status codes runPacket repeats
    // for. The window excludes its end: at exactly windowMs it is over.
    return isGeneralStatusWithCode(reply, {GenericStatusResponse::CanBusTimeout,
                                           GenericStatusResponse::NetworkReinitialised})
        && elapsedMs(start) < windowMs;
}

} // namespace KivoComms
