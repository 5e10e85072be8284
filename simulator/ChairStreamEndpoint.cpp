#include "simulator/ChairStreamEndpoint.h"

#include "simulator/ChairSimLog.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KivoChairSim {

using KivoComms::ByteVector;

namespace {

timespec asTimespec(std::chrono::microseconds duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec result{};
    result.tv_sec = static_cast<time_t>(seconds.count());
    result.tv_nsec = static_cast<long>(std::chrono::nanoseconds(duration - seconds).count());
    return result;
}

void makeNonBlocking(int socket)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags >= 0)
        fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

} // namespace

ChairStreamEndpoint::ChairStreamEndpoint(std::shared_ptr<SimulatedChair> chair, std::shared_ptr<Clock> clock)
    : m_chair(std::move(chair))
    , m_clock(std::move(clock))
{
}

ChairStreamEndpoint::~ChairStreamEndpoint()
{
    stop();
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_socket >= 0)
        ::close(m_socket);
}

KivoComms::StreamConnection::Connector ChairStreamEndpoint::connector()
{
    return KivoComms::StreamConnection::socketPairConnector([this](int socket) { serve(socket); });
}

void ChairStreamEndpoint::serve(int socket)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Clock::TimePoint now = m_clock->now();
    if (now < m_awayUntil) {
        qCInfo(logChairSim()).noquote() << "link refused: the chair is rebooting";
        ::close(socket);
        return;
    }
    if (m_socket >= 0)
        closeLocked(now, {});
    makeNonBlocking(socket);
    m_socket = socket;
    m_chair->linkOpened();
    // The tool's first request follows at once: no idle wait may delay it.
    m_linkOpened.notify_all();
}

void ChairStreamEndpoint::closeLink()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    closeLocked(m_clock->now(), {});
}

void ChairStreamEndpoint::closeLocked(Clock::TimePoint now, std::chrono::milliseconds offline)
{
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
        m_chair->linkClosed();
    }
    // What the chair still meant to say was meant for that link.
    m_due.clear();
    if (offline.count() > 0)
        m_awayUntil = now + offline;
}

void ChairStreamEndpoint::readLocked(Clock::TimePoint now)
{
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t count = ::recv(m_socket, buffer, sizeof buffer, MSG_DONTWAIT);
        if (count > 0) {
            const ChairOutputs outputs = m_chair->receive(ByteVector(buffer, buffer + count));
            for (const ChairOutput& output : outputs)
                m_due.push_back(Due{now + output.delay, output});
            std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            closeLocked(now, {});
        return;
    }
}

void ChairStreamEndpoint::sendDueLocked(Clock::TimePoint now)
{
    while (!m_due.empty() && m_due.front().at <= now && m_socket >= 0) {
        ChairOutput& output = m_due.front().output;
        if (output.kind == ChairOutput::Kind::Close) {
            const std::chrono::milliseconds offline = output.offline;
            closeLocked(now, offline);
            return;
        }
        while (!output.bytes.empty()) {
            const ssize_t count = ::send(m_socket, output.bytes.data(), output.bytes.size(),
                                         MSG_DONTWAIT | MSG_NOSIGNAL);
            if (count > 0) {
                output.bytes.erase(output.bytes.begin(), output.bytes.begin() + count);
            } else if (count < 0 && errno == EINTR) {
                continue;
            } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                return; // the tool has not read yet; the rest goes next round
            } else {
                closeLocked(now, {});
                return;
            }
        }
        m_due.pop_front();
    }
}

void ChairStreamEndpoint::pump()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Clock::TimePoint now = m_clock->now();
    if (m_socket >= 0)
        readLocked(now);
    sendDueLocked(now);
}

std::chrono::microseconds ChairStreamEndpoint::waitTime() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_due.empty())
        return m_idleWait;
    const auto wait = std::chrono::ceil<std::chrono::microseconds>(m_due.front().at - m_clock->now());
    return std::clamp(wait, std::chrono::microseconds(0), m_idleWait);
}

void ChairStreamEndpoint::runOnOwnThread(std::chrono::microseconds idleWait)
{
    if (m_thread.joinable())
        return;
    m_idleWait = idleWait;
    m_stop.store(false);
    m_thread = std::thread([this]() {
        while (!m_stop.load()) {
            int socket = -1;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                socket = m_socket;
            }
            // To the microsecond: the link model's times are kept, not rounded
            // up to the next millisecond; bytes from the tool end the wait.
            const std::chrono::microseconds wait = waitTime();
            if (socket >= 0) {
                // An output due now waits for room in the socket, not for time.
                pollfd entry{socket, short(POLLIN | (wait.count() == 0 ? POLLOUT : 0)), 0};
                const timespec timeout = asTimespec(wait.count() == 0 ? std::chrono::milliseconds(1) : wait);
                ::ppoll(&entry, 1, &timeout, nullptr);
            } else {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_linkOpened.wait_for(lock, std::max<std::chrono::microseconds>(wait, std::chrono::milliseconds(1)),
                                      [this] { return m_socket >= 0 || m_stop.load(); });
            }
            pump();
        }
    });
}

void ChairStreamEndpoint::stop()
{
    {
        // Under the lock: the own thread sees the flag or gets the wake-up.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop.store(true);
    }
    m_linkOpened.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool ChairStreamEndpoint::isReachable() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clock->now() >= m_awayUntil;
}

} // namespace KivoChairSim
