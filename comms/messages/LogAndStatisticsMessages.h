#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>
#include <vector>

// The chair's event logs, its active errors and its statistics.
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Which of the chair's logs.
enum TypeOfLog : int32_t {
    ErrorLog = 1,
    EventLog = 2,
    ConfigurationLog = 3,
};

// Reply 0x19: the active errors.
struct ESUpload : RecvType
{
    static constexpr uint8_t Type = 0x19;
};

// Reply 0x1B: the events of one log.
struct ELUpload : RecvType
{
    static constexpr uint8_t Type = 0x1B;
};

// Reply 0x46.
struct StatsRecorderReplyValues : RecvType
{
    static constexpr uint8_t Type = 0x46;
};

// Reply 0x48.
struct StatsRecorderReplyReset : RecvType
{
    static constexpr uint8_t Type = 0x48;
};

// Request 0x18.
struct ESUploadRequest : RequestKind<0x18, ESUpload, Payload::None>
{
};

// Request 0x1A.
struct ELUploadRequest : RequestKind<0x1A, ELUpload>
{
    int32_t logType = ErrorLog;

    ELUploadRequest() = default;
    explicit ELUploadRequest(TypeOfLog log)
        : logType(log)
    {
    }
};

// Request 0x1C; answered by a general status reply.
struct ELClearLog : RequestKind<0x1C, GenericStatusResponse>
{
    int32_t logType = ErrorLog;

    ELClearLog() = default;
    explicit ELClearLog(TypeOfLog log)
        : logType(log)
    {
    }
};

// Request 0x45: the values of up to 16 statistics.
struct StatsRecorderRequestValues : RequestKind<0x45, StatsRecorderReplyValues>
{
    std::vector<uint16_t> ids;

    StatsRecorderRequestValues() = default;
    explicit StatsRecorderRequestValues(std::vector<uint16_t> statisticIds)
        : ids(std::move(statisticIds))
    {
    }
};

// Request 0x47: reset up to 16 statistics.
struct StatsRecorderRequestReset : RequestKind<0x47, StatsRecorderReplyReset>
{
    std::vector<uint16_t> ids;

    StatsRecorderRequestReset() = default;
    explicit StatsRecorderRequestReset(std::vector<uint16_t> statisticIds)
        : ids(std::move(statisticIds))
    {
    }
};

ByteVector encodePayload(const ELUploadRequest& request);
ByteVector encodePayload(const ELClearLog& request);
ByteVector encodePayload(const StatsRecorderRequestValues& request);
ByteVector encodePayload(const StatsRecorderRequestReset& request);

std::unique_ptr<ESUpload> decodeReply(const ByteVector& payload, const ESUploadRequest& request);
std::unique_ptr<ELUpload> decodeReply(const ByteVector& payload, const ELUploadRequest& request);
std::unique_ptr<StatsRecorderReplyValues> decodeReply(const ByteVector& payload,
                                                      const StatsRecorderRequestValues& request);
std::unique_ptr<StatsRecorderReplyReset> decodeReply(const ByteVector& payload,
                                                     const StatsRecorderRequestReset& request);

} // namespace KivoComms
