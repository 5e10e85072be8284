#pragma once

#include "comms/link/LinkClock.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/Packet.h"
#include "comms/messages/RawPacket.h"

#include <cstdint>
#include <memory>

namespace KivoComms {

class KivoTransaction;
class KivoWheelchairConnection;

// The worker of one chair connection: takes the next transaction from the
// connection's queues, sends its packets one by one as frames, waits for each
// reply within the request's time-out, reads on when a frame arrives in
// pieces, resends where the rules below allow, decodes the reply into the
// packet and hands it to the transaction. When the chair stops answering or
// the link goes away it disconnects and waits until the link is resumed or
// the worker is stopped.
//
// Retry rules of one packet:
//   attempt      write and read for time-out + ReplyAllowanceMs; a broken,
//                incomplete or missing frame is a counted attempt (at most
//                CountedAttempts); silence in the last one means link lost
//   status 2/6   a general status reply "CAN timeout" or "network
//                re-initialised" within UncountedResendWindowMs of the
//                exchange start: resent after UncountedResendPauseMs, uncounted
//   not ready    programming status 49, general status code 2 or a reply
//                asking for a retry: resent, up to ReplySends sends
//   other type   a frame of neither the expected reply type nor a status type
//                answers an earlier request: skipped, reading goes on
// A callback, generator or packet function that throws fails its run with
// error 1; the worker goes on.
//
// Thread affinity: runs on the connection's worker thread; the connection
// keeps one instance and the thread runs a copy of it.
class ThreadClass
{
public:
    static constexpr uint32_t ReplyAllowanceMs = 1000;
    static constexpr int CountedAttempts = 3;
    static constexpr int ReplySends = 3;
    static constexpr int64_t UncountedResendWindowMs = 1000;
    static constexpr int UncountedResendPauseMs = 100;

    explicit ThreadClass(KivoWheelchairConnection* connection);

    // The thread's loop; returns when the connection's stop flag is set.
    void run();
    // Runs every packet of one transaction; true when it ran out of packets
    // without a failure.
    bool send_recv(const std::shared_ptr<KivoTransaction>& transaction);
    // One exchange of one request with its attempts; the reply frame, empty
    // (NoFrame) after a quit or silence.
    RawPacket send_recv_one(const RawPacket& request, const Packet& packet);
    bool isRetryableStatusReply(const RawPacket& reply, const Packet& packet, LinkClock::TimePoint start,
                                int64_t windowMs) const;

private:
    enum class PacketOutcome { Done, Failed };
    enum class ReadOn { Bytes, Nothing, TimeUp, Quit };

    void runTransaction(const std::shared_ptr<KivoTransaction>& transaction);
    PacketOutcome runPacket(KivoTransaction& transaction, std::unique_ptr<Packet>& packet);
    // A reply to an earlier request: a whole frame of neither the expected
    // reply type nor a status reply type.
    bool isStaleReply(const RawPacket& reply, const Packet& packet) const;
    int64_t elapsedMs(LinkClock::TimePoint since) const;
    // Reads what else arrives before the attempt's time is up; a quit sets
    // the link-lost flag.
    ReadOn readOn(LinkClock::TimePoint attemptStart, int64_t limitMs, ByteVector& more);
    // After a lost link; false when the worker is to end.
    bool waitForResumedLink();

    KivoWheelchairConnection* m_connection = nullptr;
    bool m_linkLost = false;
};

} // namespace KivoComms
