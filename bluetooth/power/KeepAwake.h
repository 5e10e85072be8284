#pragma once

#include "bluetooth/power/SleepInhibitor.h"

#include <memory>
#include <mutex>

namespace KivoBluetooth {

// Keeps the machine awake while any Bluetooth link is up. Requests are
// counted: the hold is taken with the first request and given back with the
// last release, so one link going down does not let the machine sleep under
// another (a firmware upgrade, say). A release without a request is ignored.
// Thread-safe.
class KeepAwake
{
public:
    explicit KeepAwake(std::unique_ptr<SleepInhibitor> inhibitor);

    void request();
    void release();

    int requestCount() const;
    // Whether the platform hold is taken (a refused hold is tried again with
    // the next request).
    bool isHeld() const;

    // The process's own, over the login manager.
    static std::shared_ptr<KeepAwake> processWide();

private:
    mutable std::mutex m_mutex;
    std::unique_ptr<SleepInhibitor> m_inhibitor;
    int m_requests = 0;
    bool m_held = false;
};

// The process-wide keep-awake; the Bluetooth-stack task calls these when a
// link comes up and when it goes down.
void requestKeepAwake();
void releaseKeepAwake();

} // namespace KivoBluetooth
