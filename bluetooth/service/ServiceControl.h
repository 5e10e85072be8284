#pragma once

#include <QtGlobal>

namespace KivoBluetooth {

// A service's status as the service manager reports it.
struct ServiceStatus
{
    enum State : quint32 { Stopped = 1, StartPending = 2, StopPending = 3, Running = 4 };

    quint32 state = 0;
    quint32 checkPoint = 0; // grows while a pending start makes progress
    quint32 waitHintMs = 0; // how long the pending start may take between check points
};

// The platform's control of the Bluetooth support service: open with the
// rights needed, query, start. Calls return 0 or an error code; AccessDenied
// means the rights are missing. Used on one thread at a time.
class ServiceControl
{
public:
    enum class Access { Query, QueryAndStart };
    static constexpr int AccessDenied = 5;

    virtual ~ServiceControl() = default;
    virtual int open(Access access) = 0;
    virtual int query(ServiceStatus& status) = 0;
    virtual int start() = 0;
    // Closes what open opened; harmless when nothing is open.
    virtual void close() = 0;
};

// Runs a second copy of the program with the rights to start the service, in
// the mode that only starts it, and waits for it to end.
class ElevatedStarter
{
public:
    virtual ~ElevatedStarter() = default;
    // True when the copy could be launched (false when the user declined).
    virtual bool launch() = 0;
};

} // namespace KivoBluetooth
