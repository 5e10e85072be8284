#pragma once

// A request to the user interface that an engine task waits on; cancel ends
// the wait with the request's default answer. Thread-safe.
class PendingReply
{
public:
    virtual ~PendingReply() = default;
    virtual void cancel() = 0;
};
