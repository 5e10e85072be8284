/*
 * Moves request and reply bytes over a non-blocking local stream socket in bounded steps. A
 * connector yields the descriptor, doConnect installs it, and each transfer takes a copy of its
 * number, drains old input, sends, then polls for the first bytes to come. m_socketMutex guards
 * the descriptor and the peer-gone mark, while the I/O lock, taken before it, keeps the descriptor
 * open during a transfer. A closed or failed stream ends in lostPeer, which raises the quit flag;
 * a plain time-out just returns no bytes.
 */
#include "comms/link/StreamConnection.h"

#include "comms/link/LinkLogText.h"
#include "comms/link/TransferPollSteps.h"

#include "KivoCommon/LogCategories.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace KivoComms {

namespace {

void makeNonBlocking(int socket)
{
    const int flags = fcntl(socket, F_GETFL, 0);
    if (flags >= 0)
        fcntl(socket, F_SETFL, flags | O_NONBLOCK);
}

void closeQuietly(int socket)
{
    if (socket >= 0)
        ::close(socket);
}

// Blocks until the socket has one of events (or was closed, or failed) or
// the duration has passed; true when the socket signalled.
bool waitOnSocket(int socket, short events, std::chrono::microseconds duration)
{
    pollfd entry{socket, events, 0};
    // ppoll wants whole seconds and a nanosecond rest below one second: 1,500,000 microseconds
    // become 1 s and 500,000,000 ns.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration);
    timespec timeout{};
    timeout.tv_sec = static_cast<time_t>(seconds.count());
    timeout.tv_nsec = static_cast<long>(std::chrono::nanoseconds(duration - seconds).count());
    // Only 0 means the time ran out; a hang-up or error also counts as a signal, and the caller's
    // next recv or send finds out which it was.
    const int ready = ::ppoll(&entry, 1, &timeout, nullptr);
    // An interrupted wait ends the step early; the caller looks and waits again.
    return ready != 0;
}

} // namespace

StreamConnection::StreamConnection(std::weak_ptr<IncomingLinkBroker> broker, KivoWheelchair chair,
                                   Connector connector)
    : KivoWheelchairConnection(std::move(broker), std::move(chair))
    , m_connector(std::move(connector))
{
}

StreamConnection::~StreamConnection()
{
    // The worker transfers through this object: it ends before the socket goes.
    stopWorker();
    closeQuietly(releaseSocket());
}

StreamConnection::Connector StreamConnection::unixSocketConnector(const std::string& path)
{
    return [path]() -> int {
        sockaddr_un address{};
        // sun_path must hold the path and its terminating null, so a path of exactly
        // sizeof(sun_path) characters is refused; the copy below relies on this.
        if (path.empty() || path.size() >= sizeof(address.sun_path))
            return -1;
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0)
            return -1;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        if (::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            ::close(socket);
            return -1;
        }
        return socket;
    };
}

StreamConnection::Connector StreamConnection::socketPairConnector(std::function<void(int)> servePeerEnd)
{
    return [servePeerEnd = std::move(servePeerEnd)]() -> int {
        int ends[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
            return -1;
        // With nobody to serve the far end it is closed here, and the first transfer then meets
        // the end of the stream and reports the peer lost.
        if (servePeerEnd)
            servePeerEnd(ends[1]);
        else
            ::close(ends[1]);
        return ends[0];
    };
}

int StreamConnection::currentSocket() const
{
    std::lock_guard<std::mutex> lock(m_socketMutex);
    return m_socket;
}

// Closes the old descriptor only after m_socket has stopped naming it. The peer-gone mark belonged
// to the old stream and is cleared in the same step.
void StreamConnection::replaceSocket(int socket)
{
    int previous = -1;
    {
        std::lock_guard<std::mutex> lock(m_socketMutex);
        previous = m_socket;
        m_socket = socket;
        m_peerGone = false;
    }
    closeQuietly(previous);
}

// Hands ownership of the descriptor to the caller, who closes it or installs it elsewhere; -1
// means there was none.
int StreamConnection::releaseSocket()
{
    std::lock_guard<std::mutex> lock(m_socketMutex);
    const int socket = m_socket;
    m_socket = -1;
    m_peerGone = false;
    return socket;
}

// Leaves the descriptor open, as the calling transfer still runs on it; doIsConnected turns false
// at once.
void StreamConnection::lostPeer()
{
    {
        std::lock_guard<std::mutex> lock(m_socketMutex);
        m_peerGone = true;
    }
    setQuit(true);
}

// Reads until the socket would block: 5000 waiting bytes can come in as 4096 and then 904. Bytes
// read before an end of stream are still returned, with closed set beside them.
ByteVector StreamConnection::readAvailable(int socket, bool& closed) const
{
    ByteVector received;
    closed = false;
    uint8_t buffer[4096];
    for (;;) {
        const ssize_t count = ::recv(socket, buffer, sizeof(buffer), MSG_DONTWAIT);
        if (count > 0) {
            received.insert(received.end(), buffer, buffer + count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        // A count of 0 is the peer's orderly end; errno means something only for a negative count,
        // hence the order of the tests.
        if (count == 0 || (errno != EAGAIN && errno != EWOULDBLOCK))
            closed = true;
        return received;
    }
}

void StreamConnection::dropStaleBytes(int socket, bool& closed) const
{
    const ByteVector stale = readAvailable(socket, closed);
    if (!stale.empty() && logTransport().isDebugEnabled())
        qCDebug(logTransport()).noquote() << "KivoComms::StreamConnection::doWriteRead"
                                          << "bytes left in socket"
                                          << QString::fromStdString(LinkLogText::bytes(stale));
}

ByteVector StreamConnection::doWriteRead(const ByteVector& request, uint32_t timeoutMs)
{
    const int socket = currentSocket();
    if (isQuitSet() || socket < 0)
        return {};

    bool closed = false;
    // A late answer to an earlier request would pass for this one's.
    dropStaleBytes(socket, closed);
    if (closed) {
        lostPeer();
        return {};
    }

    uint32_t elapsedMs = 0;
    TransferPollSteps steps(clock(), pollIntervalMs());
    // Waiting for room gets at least MinimumWriteWindowMs, so a short time-out does not cut a
    // request in half. The elapsed count runs on into the read: if these waits counted 30 ms of a
    // 100 ms time-out, 70 ms remain for the reply.
    const uint32_t writeWindowMs = std::max(timeoutMs, MinimumWriteWindowMs);
    std::size_t written = 0;
    while (written < request.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE, which by
        // default ends the process. After a partial send the next round continues with the
        // remaining bytes.
        const ssize_t count
            = ::send(socket, request.data() + written, request.size() - written, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (elapsedMs >= writeWindowMs || isQuitSet())
                return {};
            steps.wait(elapsedMs, [socket](std::chrono::microseconds duration) {
                return waitOnSocket(socket, POLLOUT, duration);
            });
            continue;
        }
        lostPeer();
        return {};
    }

    return pollForBytes(socket, steps, elapsedMs, timeoutMs);
}

ByteVector StreamConnection::doRead(uint32_t timeoutMs)
{
    const int socket = currentSocket();
    if (isQuitSet() || socket < 0)
        return {};
    uint32_t elapsedMs = 0;
    TransferPollSteps steps(clock(), pollIntervalMs());
    return pollForBytes(socket, steps, elapsedMs, timeoutMs);
}

ByteVector StreamConnection::pollForBytes(int socket, TransferPollSteps& steps, uint32_t& elapsedMs,
                                          uint32_t timeoutMs)
{
    bool closed = false;
    while (elapsedMs < timeoutMs && !isQuitSet()) {
        ByteVector received = readAvailable(socket, closed);
        if (!received.empty())
            return received;
        // Tested after the bytes, so a peer that answers and closes at once still has its answer
        // delivered; the next transfer meets the end of stream.
        if (closed) {
            lostPeer();
            return {};
        }
        steps.wait(elapsedMs, [socket](std::chrono::microseconds duration) {
            return waitOnSocket(socket, POLLIN, duration);
        });
    }
    return {};
}

bool StreamConnection::doConnect(ConnectCompletion onResult)
{
    if (!m_connector)
        return false;
    // Runs outside the I/O lock, so a slow connect holds up no transfer. On failure the previous
    // socket stays in place.
    const int socket = m_connector();
    if (socket >= 0) {
        makeNonBlocking(socket);
        std::lock_guard<std::mutex> ioLock(this->ioLock());
        replaceSocket(socket);
    }
    // The outcome goes to onResult, which has run before this returns; the return value true says
    // only that an attempt was made.
    if (onResult)
        onResult(socket >= 0);
    return true;
}

bool StreamConnection::doDisconnect(ConnectCompletion onDone)
{
    {
        // Waits for a transfer in progress to finish: a descriptor closed under it could be reused
        // by the process for another file.
        std::lock_guard<std::mutex> ioLock(this->ioLock());
        closeQuietly(releaseSocket());
    }
    if (onDone)
        onDone(true);
    return true;
}

bool StreamConnection::doListen(IncomingCallback)
{
    return false;
}

bool StreamConnection::doCancelListen()
{
    return false;
}

std::unique_ptr<KivoWheelchairConnection> StreamConnection::doGetConnection(const KivoWheelchair&)
{
    return nullptr;
}

bool StreamConnection::doIsConnected() const
{
    std::lock_guard<std::mutex> lock(m_socketMutex);
    return m_socket >= 0 && !m_peerGone;
}

// Holds the two I/O locks one after the other, never together, so opposite take-overs cannot
// deadlock on them. If the other link has no socket, -1 is installed and this link's own stream is
// closed all the same.
void StreamConnection::doTakeOver(const std::shared_ptr<KivoWheelchairConnection>& other)
{
    auto* stream = dynamic_cast<StreamConnection*>(other.get());
    if (!stream || stream == this)
        return;
    // Its exchange in progress ends within a poll step.
    stream->setQuit(true);
    int socket = -1;
    {
        std::lock_guard<std::mutex> ioLock(stream->ioLock());
        socket = stream->releaseSocket();
    }
    std::lock_guard<std::mutex> ioLock(this->ioLock());
    replaceSocket(socket);
}

void StreamConnection::doTeardown()
{
    // Raised before the I/O lock is wanted, so a polling transfer stops at its next look and gives
    // the lock up.
    setQuit(true);
    disconnect();
    std::lock_guard<std::mutex> ioLock(this->ioLock());
    closeQuietly(releaseSocket());
}

} // namespace KivoComms
