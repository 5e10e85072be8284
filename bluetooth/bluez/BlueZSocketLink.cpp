/*
 * Wraps a connected socket: incoming bytes go to the data callback, outgoing ones are sent before
 * write returns. m_fd at -1 marks the link closed, and both the owner's close and a loss found in
 * readable lead there.
 */
#include "bluetooth/bluez/BlueZSocketLink.h"

#include "bluetooth/kit/BtKit.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace KivoBluetooth {

namespace {
constexpr int WriteWaitMs = 2000;
constexpr int ReadChunk = 4096;
} // namespace

BlueZSocketLink::BlueZSocketLink(int fd, Callbacks callbacks)
    : m_fd(fd)
    , m_callbacks(std::move(callbacks))
{
    // A negative descriptor gives a link that is closed from the start.
    if (m_fd < 0)
        return;
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) | O_NONBLOCK);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readable(); });
}

BlueZSocketLink::~BlueZSocketLink()
{
    close();
}

void BlueZSocketLink::close()
{
    if (m_notifier) {
        // Possibly inside the notifier's own signal: it goes on the next turn.
        m_notifier->setEnabled(false);
        // Released first, or the unique_ptr would delete the notifier at once.
        m_notifier.release()->deleteLater();
    }
    if (m_fd >= 0) {
        ::shutdown(m_fd, SHUT_RDWR);
        ::close(m_fd);
        m_fd = -1;
    }
}

int BlueZSocketLink::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return BtNotConnected;
    qsizetype sent = 0;
    // send may take only part: if 3000 of 5000 bytes go, the next round offers the remaining 2000.
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error instead of a SIGPIPE that ends
        // the process.
        const ssize_t n = ::send(m_fd, bytes.constData() + sent, static_cast<size_t>(bytes.size() - sent), MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The limit holds for each wait, not for the whole write, and the calling thread
            // blocks meanwhile.
            pollfd wait{m_fd, POLLOUT, 0};
            if (::poll(&wait, 1, WriteWaitMs) > 0)
                continue;
        }
        // Part of the bytes may already have gone out.
        return BtNotConnected;
    }
    return BtOk;
}

void BlueZSocketLink::readable()
{
    char buffer[ReadChunk];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, 0);
    if (n > 0) {
        // Calls a copy, since the member would vanish with the link. One chunk is read per signal;
        // the notifier fires again while data remains.
        if (const auto data = m_callbacks.data) // may destroy this link
            data(QByteArray(buffer, static_cast<int>(n)));
        return;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    // End of stream or a broken link: the far side is gone. The callback
    // may destroy this link, so nothing is touched after it.
    const int reason = n == 0 ? BtRemoteLeft : BtLinkLost;
    // Closed before the callback, so a write from the handler gets BtNotConnected.
    close();
    if (const auto closed = m_callbacks.closed)
        closed(reason);
}

} // namespace KivoBluetooth
