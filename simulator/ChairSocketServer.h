#pragma once

#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace KivoChairSim {

// A simulated chair listening on a Unix socket, for manual work with the
// tool (kivo-tool sim): each accepted link replaces the one before, as a
// chair's key serves one tool at a time; while the chair reboots a new link
// is closed at once. Runs on the steady clock, on threads of its own.
//
// The socket file is made by listen and removed by the destructor; an
// existing file at the path is replaced only when it is a socket.
// Thread-safe.
class ChairSocketServer
{
public:
    explicit ChairSocketServer(std::shared_ptr<SimulatedChair> chair);
    ~ChairSocketServer();

    ChairSocketServer(const ChairSocketServer&) = delete;
    ChairSocketServer& operator=(const ChairSocketServer&) = delete;

    // Binds and starts serving; false with a reason when the path cannot be
    // used.
    [[nodiscard]] bool listen(const std::string& path, std::string* error);
    void stop();

    ChairStreamEndpoint& endpoint() { return m_endpoint; }

private:
    void acceptLoop();

    ChairStreamEndpoint m_endpoint;
    std::string m_path;
    int m_listener = -1;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace KivoChairSim
