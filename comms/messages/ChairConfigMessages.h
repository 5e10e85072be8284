#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>
#include <string>

// The chair configurations kept in the chair's slots: which slots are used,
// their names, store, restore, delete, and the progress of a copy.
//
// The slot requests (name, restore, store, delete) send the slot byte; the
// others send nothing.
// Replies
//   ReplyValidChairConfigs (0x28)      0 validSlots (bit i: slot i used);
//                                      empty: status 3
//   ReplyChairConfigName (0x2A)        the whole payload is the name, byte for
//                                      byte (empty: an empty name, status 0)
//   ReplyChairConfigCopyStatus (0x4A)  0 status, 1 progress, 2 reason;
//                                      fewer than 3 bytes: status 3
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x28.
struct ReplyValidChairConfigs : RecvType
{
    static constexpr uint8_t Type = 0x28;
    static constexpr int SlotCount = 8;

    uint8_t validSlots = 0;

    // Whether slot 0..7 holds a configuration; false for any other number.
    bool slotUsed(int slot) const { return slot >= 0 && slot < SlotCount && ((validSlots >> slot) & 1u); }

    static std::string toString(const ReplyValidChairConfigs* reply);
};

// Reply 0x2A.
struct ReplyChairConfigName : RecvType
{
    static constexpr uint8_t Type = 0x2A;

    std::string name; // 8-bit characters as received

    // Always empty: the name is not logged.
    static std::string toString(const ReplyChairConfigName* reply);
};

// Reply 0x4A.
struct ReplyChairConfigCopyStatus : RecvType
{
    static constexpr uint8_t Type = 0x4A;

    int32_t copyStatus = 0;
    uint8_t progress = 0;
    uint8_t reason = 0;

    static std::string toString(const ReplyChairConfigCopyStatus* reply);
};

// The requests that name one slot: the caller's number, kept as its low byte.
template <uint8_t TypeByte, typename ReplyKind>
struct ChairConfigSlotRequest : RequestKind<TypeByte, ReplyKind>
{
    uint8_t slot = 0;

    ChairConfigSlotRequest() = default;
    explicit ChairConfigSlotRequest(int slotNumber)
        : slot(static_cast<uint8_t>(slotNumber))
    {
    }
};

// Request 0x27.
struct RequestValidChairConfigs : RequestKind<0x27, ReplyValidChairConfigs, Payload::None>
{
};

// Request 0x29.
struct RequestChairConfigName : ChairConfigSlotRequest<0x29, ReplyChairConfigName>
{
    using ChairConfigSlotRequest::ChairConfigSlotRequest;
};

// Request 0x2B; answered by a general status reply.
struct RestoreChairConfig : ChairConfigSlotRequest<0x2B, GenericStatusResponse>
{
    using ChairConfigSlotRequest::ChairConfigSlotRequest;
};

// Request 0x2C; answered by a general status reply.
struct StoreChairConfig : ChairConfigSlotRequest<0x2C, GenericStatusResponse>
{
    using ChairConfigSlotRequest::ChairConfigSlotRequest;
};

// Request 0x2D; answered by a programming status reply.
struct DeleteChairConfig : ChairConfigSlotRequest<0x2D, ProgrammingStatus>
{
    using ChairConfigSlotRequest::ChairConfigSlotRequest;
};

// Request 0x49; queued as a periodic transaction while a copy runs.
struct RequestChairConfigCopyStatus : RequestKind<0x49, ReplyChairConfigCopyStatus, Payload::None>
{
};

ByteVector encodePayload(const RequestChairConfigName& request);
ByteVector encodePayload(const RestoreChairConfig& request);
ByteVector encodePayload(const StoreChairConfig& request);
ByteVector encodePayload(const DeleteChairConfig& request);

std::unique_ptr<ReplyValidChairConfigs> decodeReply(const ByteVector& payload, const RequestValidChairConfigs& request);
std::unique_ptr<ReplyChairConfigName> decodeReply(const ByteVector& payload, const RequestChairConfigName& request);
std::unique_ptr<ReplyChairConfigCopyStatus> decodeReply(const ByteVector& payload,
                                                        const RequestChairConfigCopyStatus& request);

} // namespace KivoComms
