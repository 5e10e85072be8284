#include "simulator/ChairSocketServer.h"

#include "simulator/ChairSimLog.h"

#include <cerrno>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace KivoChairSim {

namespace {

constexpr int AcceptPollMs = 50;

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

ChairSocketServer::ChairSocketServer(std::shared_ptr<SimulatedChair> chair)
    : m_endpoint(std::move(chair))
{
}

ChairSocketServer::~ChairSocketServer()
{
    stop();
}

bool ChairSocketServer::listen(const std::string& path, std::string* error)
{
    auto fail = [error](std::string reason) {
        if (error)
            *error = std::move(reason);
        return false;
    };
    if (m_listener >= 0)
        return fail("already listening on " + m_path);
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return fail("socket path must have 1 to " + std::to_string(sizeof(address.sun_path) - 1) + " characters");
    struct stat existing {};
    if (::lstat(path.c_str(), &existing) == 0) {
        if (!S_ISSOCK(existing.st_mode))
            return fail(path + " exists and is not a socket");
        ::unlink(path.c_str());
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0)
        return fail(systemError("socket"));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(listener, 4) != 0) {
        const std::string reason = systemError(path.c_str());
        ::close(listener);
        return fail(reason);
    }
    m_listener = listener;
    m_path = path;
    m_stop.store(false);
    m_endpoint.runOnOwnThread();
    m_thread = std::thread([this]() { acceptLoop(); });
    return true;
}

void ChairSocketServer::acceptLoop()
{
    while (!m_stop.load()) {
        pollfd entry{m_listener, POLLIN, 0};
        if (::poll(&entry, 1, AcceptPollMs) <= 0)
            continue;
        const int link = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (link < 0)
            continue;
        qCInfo(logChairSim()).noquote() << "link accepted on" << QString::fromStdString(m_path);
        m_endpoint.serve(link);
    }
}

void ChairSocketServer::stop()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    m_endpoint.stop();
    m_endpoint.closeLink();
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(m_path.c_str());
        m_listener = -1;
    }
}

} // namespace KivoChairSim
