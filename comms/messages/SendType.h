#pragma once

#include <cstdint>

namespace KivoComms {

// The head of every request: the frame type byte, how long the worker waits
// for the reply (0: no reply is awaited, the packet is complete once written)
// and whether the worker may send the request again.
//
// Every request kind derives from it (through RequestKind) and gets its head
// constants from the message catalogue. There is no virtual destructor: a
// request is destroyed as its own kind by the deleter its packet keeps.
// Plain data; written by its sender, only read once queued.
struct SendType
{
    uint8_t type = 0;
    uint32_t timeoutMs = 0;
    bool resendAllowed = false;

protected:
    SendType() = default;
    SendType(uint8_t requestType, uint32_t replyTimeoutMs, bool mayResend)
        : type(requestType)
        , timeoutMs(replyTimeoutMs)
        , resendAllowed(mayResend)
    {
    }
    SendType(const SendType&) = default;
    SendType& operator=(const SendType&) = default;
    ~SendType() = default;
};

} // namespace KivoComms
