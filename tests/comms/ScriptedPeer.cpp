/*
 * Plays the far end of a link over a socket pair. Connecting hands a socket to serve; from then on
 * pump reads request frames, picks one answer for each, queues the answer's steps by due time and
 * sends those that are due. Pump runs from a virtual clock's listener, from the peer's own thread
 * or from a direct call. The socket, script, queue and request log are shared under m_mutex, and
 * the methods ending in Locked expect the caller to hold it.
 */
#include "ScriptedPeer.h"

#include "VirtualLinkClock.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using KivoComms::ByteVector;
using KivoComms::RawPacket;

ScriptedPeer::ScriptedPeer(std::shared_ptr<KivoComms::LinkClock> clock)
    : m_clock(std::move(clock))
{
}

ScriptedPeer::ScriptedPeer(std::shared_ptr<VirtualLinkClock> clock)
    : m_clock(clock)
    , m_virtualClock(clock)
{
    // The listener holds a bare this, so its key is kept for the destructor to remove it.
    m_listenerKey = m_virtualClock->addListener([this]() { pump(); });
}

ScriptedPeer::~ScriptedPeer()
{
    // The thread is stopped and joined before the mutex is taken: pump locks the same mutex, so
    // joining while holding it could wait forever.
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_virtualClock)
        m_virtualClock->removeListener(m_listenerKey);
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
}

KivoComms::StreamConnection::Connector ScriptedPeer::connector()
{
    // The connector captures this, so the peer has to outlive every connect made through it.
    return KivoComms::StreamConnection::socketPairConnector([this](int socket) { serve(socket); });
}

void ScriptedPeer::serve(int socket)
{
    // Non-blocking mode keeps a send from stalling while m_mutex is held.
    const int flags = fcntl(socket, F_GETFL, 0);
    fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked();
    m_socket = socket;
    // A fresh reader drops any half frame of the previous stream. The script, the queued steps and
    // the request log carry over to the new one.
    m_reader = KivoComms::FrameReader();
}

void ScriptedPeer::runOnOwnThread()
{
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this]() {
        while (!m_stop.load()) {
            pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
}

void ScriptedPeer::answerNext(Answer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_script.push_back(std::move(answer));
}

void ScriptedPeer::answerNext(int times, const Answer& answer)
{
    for (int i = 0; i < times; ++i)
        answerNext(answer);
}

void ScriptedPeer::setDefaultAnswer(Answer answer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_default = std::move(answer);
}

void ScriptedPeer::dropLinkAfter(int64_t afterMs)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The drop joins the same queue as answers, so even 0 ms takes effect only at the next pump.
    scheduleLocked({Step{afterMs, {}, true}}, m_clock->now());
}

void ScriptedPeer::sendNow(const ByteVector& bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket >= 0)
        ::send(m_socket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
}

std::vector<ScriptedPeer::Request> ScriptedPeer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::size_t ScriptedPeer::requestCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests.size();
}

bool ScriptedPeer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The wait releases m_mutex, which lets pump record requests meanwhile; the result is false if
    // the count is not reached in time.
    return m_requestArrived.wait_for(lock, timeout, [&]() { return m_requests.size() >= count; });
}

void ScriptedPeer::scheduleLocked(const Answer& answer, KivoComms::LinkClock::TimePoint from)
{
    for (const Step& step : answer)
        m_due.push_back(Due{from + std::chrono::milliseconds(step.afterMs), step});
    // Stability matters: steps due at the same time keep the order they were queued in, so the
    // pieces of a split frame leave in sequence.
    std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
}

void ScriptedPeer::closeLocked()
{
    if (m_socket >= 0)
        ::close(m_socket);
    m_socket = -1;
}

void ScriptedPeer::pump()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One reading of the clock serves the whole pass, so a step with afterMs 0 is due at exactly
    // now and goes out in the same pump as its request.
    const KivoComms::LinkClock::TimePoint now = m_clock->now();
    if (m_socket >= 0) {
        uint8_t buffer[4096];
        for (;;) {
            const ssize_t count = ::recv(m_socket, buffer, sizeof(buffer), MSG_DONTWAIT);
            if (count <= 0)
                break;
            m_reader.append(ByteVector(buffer, buffer + count));
        }
        bool arrived = false;
        while (std::optional<RawPacket> request = m_reader.takeFrame()) {
            m_requests.push_back(Request{*request, now});
            arrived = true;
            // An empty scripted answer still uses up its turn, which is how a script keeps silent
            // for one request.
            Answer answer = m_default;
            if (!m_script.empty()) {
                answer = std::move(m_script.front());
                m_script.pop_front();
            }
            scheduleLocked(answer, now);
        }
        if (arrived)
            m_requestArrived.notify_all();
    }
    while (!m_due.empty() && m_due.front().at <= now) {
        // Copied because the erase below destroys the queued element.
        const Step step = m_due.front().step;
        m_due.erase(m_due.begin());
        if (step.dropLink)
            closeLocked();
        else if (m_socket >= 0 && !step.bytes.empty())
            ::send(m_socket, step.bytes.data(), step.bytes.size(), MSG_NOSIGNAL);
    }
}

ByteVector ScriptedPeer::frame(uint8_t type, ByteVector payload)
{
    return RawPacket(type, std::move(payload)).serialise();
}

ByteVector ScriptedPeer::generalStatus(uint8_t requestType, uint8_t code)
{
    return frame(0x17, {requestType, code});
}

ByteVector ScriptedPeer::programmingStatus(uint8_t value)
{
    return frame(0x24, {value});
}
