#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>

// Messages every connection uses besides its work: the handshake, the list of
// nodes on the chair's bus, the mode switch and the heartbeat.
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x02: the chair's interface description.
struct InterfaceVersion : RecvType
{
    static constexpr uint8_t Type = 0x02;
};

// Reply 0x04: the nodes on the chair's bus.
struct ReplyNodeId : RecvType
{
    static constexpr uint8_t Type = 0x04;
};

// Reply 0x11: the chair's periodic state.
struct HeartbeatReply : RecvType
{
    static constexpr uint8_t Type = 0x11;
};

// Request 0x01: the handshake.
struct ToolVersion : RequestKind<0x01, InterfaceVersion>
{
};

// Request 0x03.
struct RequestNodeId : RequestKind<0x03, ReplyNodeId, Payload::None>
{
};

// Request 0x07: reboot into another mode; answered by a general status reply.
struct RequestModeSwitch : RequestKind<0x07, GenericStatusResponse>
{
    enum SwitchMode : uint8_t {
        FirmwareUpgradeMode = 0,
        NormalMode = 1,
    };

    SwitchMode mode = NormalMode;

    RequestModeSwitch() = default;
    explicit RequestModeSwitch(SwitchMode targetMode)
        : mode(targetMode)
    {
    }
};

// Request 0x10.
struct Heartbeat : RequestKind<0x10, HeartbeatReply, Payload::None>
{
};

ByteVector encodePayload(const ToolVersion& request);
ByteVector encodePayload(const RequestModeSwitch& request);

std::unique_ptr<InterfaceVersion> decodeReply(const ByteVector& payload, const ToolVersion& request);
std::unique_ptr<ReplyNodeId> decodeReply(const ByteVector& payload, const RequestNodeId& request);
std::unique_ptr<HeartbeatReply> decodeReply(const ByteVector& payload, const Heartbeat& request);

} // namespace KivoComms
