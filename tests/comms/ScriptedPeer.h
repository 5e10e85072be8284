#pragma once

#include "comms/link/FrameReader.h"
#include "comms/link/LinkClock.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/RawPacket.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class VirtualLinkClock;

// The far end of a stream connection, answering each request frame from a
// script: what to send back, after how long, split in pieces, or nothing,
// and when to drop the link. It keeps every request it received with the
// time of arrival. On a virtual clock it acts whenever the clock moves; on
// the steady clock it runs a thread of its own (runOnOwnThread).
// Thread-safe.
class ScriptedPeer
{
public:
    struct Step
    {
        int64_t afterMs = 0;        // from the request's arrival
        KivoComms::ByteVector bytes; // written as they are
        bool dropLink = false;      // close the stream instead
    };
    using Answer = std::vector<Step>;

    struct Request
    {
        KivoComms::RawPacket frame;
        KivoComms::LinkClock::TimePoint at;
    };

    explicit ScriptedPeer(std::shared_ptr<KivoComms::LinkClock> clock);
    ScriptedPeer(std::shared_ptr<VirtualLinkClock> clock);
    ~ScriptedPeer();

    ScriptedPeer(const ScriptedPeer&) = delete;
    ScriptedPeer& operator=(const ScriptedPeer&) = delete;

    // A connector whose every connect gives this peer a new stream.
    KivoComms::StreamConnection::Connector connector();
    void serve(int socket);
    void runOnOwnThread();

    // Answers for the next requests, one per request in arrival order;
    // requests beyond the script get the default answer (silence unless set).
    void answerNext(Answer answer);
    void answerNext(int times, const Answer& answer);
    void setDefaultAnswer(Answer answer);
    // Drops the link afterMs from now.
    void dropLinkAfter(int64_t afterMs);
    // Writes bytes at once, unasked.
    void sendNow(const KivoComms::ByteVector& bytes);

    std::vector<Request> requests() const;
    std::size_t requestCount() const;
    // Real-time bound, for peers on their own thread.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Reads what arrived and sends what is due.
    void pump();

    // Wire bytes of a frame, a general status reply and a programming status reply.
    static KivoComms::ByteVector frame(uint8_t type, KivoComms::ByteVector payload);
    static KivoComms::ByteVector generalStatus(uint8_t requestType, uint8_t code);
    static KivoComms::ByteVector programmingStatus(uint8_t value);

private:
    struct Due
    {
        KivoComms::LinkClock::TimePoint at;
        Step step;
    };

    void scheduleLocked(const Answer& answer, KivoComms::LinkClock::TimePoint from);
    void closeLocked();

    std::shared_ptr<KivoComms::LinkClock> m_clock;
    std::shared_ptr<VirtualLinkClock> m_virtualClock;
    int m_listenerKey = 0;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_requestArrived;
    int m_socket = -1;
    KivoComms::FrameReader m_reader;
    std::deque<Answer> m_script;
    Answer m_default;
    std::vector<Due> m_due;
    std::vector<Request> m_requests;

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};
