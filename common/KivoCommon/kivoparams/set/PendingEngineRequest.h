#pragma once

#include <atomic>

namespace Kivo {

// Marks that the engine thread waits for the user (a question, a file name):
// held for the whole wait by whoever blocks on the answer. While one is
// held, a blocking call from the GUI thread into the engine thread would
// wait for a thread that waits for the GUI, so BlockingInvoker refuses it.
//
// Thread-safe: any thread may hold one or ask.
class PendingEngineRequest
{
public:
    PendingEngineRequest();
    ~PendingEngineRequest();
    PendingEngineRequest(const PendingEngineRequest&) = delete;
    PendingEngineRequest& operator=(const PendingEngineRequest&) = delete;

    static bool isPending();

private:
    static std::atomic<int> s_pending;
};

} // namespace Kivo
