#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"
#include "comms/messages/TimeStamp.h"

#include <QMetaType>

#include <memory>
#include <string>
#include <vector>

// The remaining single requests: the chair's friendly name and clock, the
// status of user functions and the link benchmark.
//
// Requests
//   SetFriendlyName            the name's bytes, no length, no terminator
//   WriteTime                  the 5-byte time stamp
//   RequestUserFunctionStatus  count (low 8 bits), then the id bytes
//   BenchmarkRequest           replySize (4), secondValue (2)
// Replies
//   ReadTimeReply (0x32)            0-4 time stamp; fewer: status 3
//   ReplyUserFunctionStatus (0x54)  0 count n, then n entries of id, active
//                                   profile id, value (1 byte each); empty:
//                                   status 3; any length other than 3n + 1:
//                                   no reply at all
//   BenchmarkResponse (0x58)        all payload bytes; fewer than the request
//                                   asked for: status 3, no data
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Reply 0x32.
struct ReadTimeReply : RecvType
{
    static constexpr uint8_t Type = 0x32;

    TimeStamp time;

    static std::string toString(const ReadTimeReply* reply);
};

// The status of one user function. Value type; equal when every field is.
struct UserFunctionStatus
{
    uint8_t id = 0;
    uint8_t activeProfileId = 0;
    int32_t value = 0;
};

bool operator==(const UserFunctionStatus& a, const UserFunctionStatus& b);
bool operator!=(const UserFunctionStatus& a, const UserFunctionStatus& b);

// Reply 0x54.
struct ReplyUserFunctionStatus : RecvType
{
    static constexpr uint8_t Type = 0x54;

    std::vector<UserFunctionStatus> entries;

    static std::string toString(const ReplyUserFunctionStatus* reply);
};

// Reply 0x58.
struct BenchmarkResponse : RecvType
{
    static constexpr uint8_t Type = 0x58;

    ByteVector data;

    static std::string toString(const BenchmarkResponse* reply);
};

// Request 0x30; the name's 8-bit characters. Answered by a general status reply.
struct SetFriendlyName : RequestKind<0x30, GenericStatusResponse>
{
    std::string name;

    SetFriendlyName() = default;
    explicit SetFriendlyName(std::string friendlyName)
        : name(std::move(friendlyName))
    {
    }
};

// Request 0x31.
struct ReadTime : RequestKind<0x31, ReadTimeReply, Payload::None>
{
};

// Request 0x33; never resent. Answered by a general status reply.
struct WriteTime : RequestKind<0x33, GenericStatusResponse>
{
    TimeStamp time;

    WriteTime() = default;
    explicit WriteTime(const TimeStamp& chairTime)
        : time(chairTime)
    {
    }
};

// Request 0x53.
struct RequestUserFunctionStatus : RequestKind<0x53, ReplyUserFunctionStatus>
{
    std::vector<uint8_t> ids;

    RequestUserFunctionStatus() = default;
    explicit RequestUserFunctionStatus(uint8_t userFunctionId)
        : ids{userFunctionId}
    {
    }
};

// Request 0x57: asks for a reply of replySize bytes.
struct BenchmarkRequest : RequestKind<0x57, BenchmarkResponse>
{
    uint32_t replySize = 0;
    uint16_t secondValue = 0;

    BenchmarkRequest() = default;
    BenchmarkRequest(uint32_t size, uint32_t second)
        : replySize(size)
        , secondValue(static_cast<uint16_t>(second & 0xFFFF))
    {
    }
};

ByteVector encodePayload(const SetFriendlyName& request);
ByteVector encodePayload(const WriteTime& request);
ByteVector encodePayload(const RequestUserFunctionStatus& request);
ByteVector encodePayload(const BenchmarkRequest& request);

std::unique_ptr<ReadTimeReply> decodeReply(const ByteVector& payload, const ReadTime& request);
std::unique_ptr<ReplyUserFunctionStatus> decodeReply(const ByteVector& payload,
                                                     const RequestUserFunctionStatus& request);
std::unique_ptr<BenchmarkResponse> decodeReply(const ByteVector& payload, const BenchmarkRequest& request);

} // namespace KivoComms

Q_DECLARE_METATYPE(KivoComms::UserFunctionStatus)
