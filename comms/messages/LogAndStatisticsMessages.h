#pragma once

#include "comms/messages/ByteScanner.h"
#include "comms/messages/ByteVector.h"
#include "comms/messages/GenericStatusResponse.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"
#include "comms/messages/TimeStamp.h"

#include <QMetaType>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The chair's event logs, its active errors and its statistics.
//
// Requests
//   ELUploadRequest, ELClearLog   the log type (1 byte)
//   StatsRecorderRequestValues,   count n, then n ids (2 bytes each); at most
//   StatsRecorderRequestReset     16 ids go out, the rest are dropped with a
//                                 warning (batches() keeps every id)
// Replies
//   ELUpload (0x1B)    0 log type, then events while 15 bytes are left:
//                      0-4 time stamp, 5-10 node name, 11 flags (bit 0 state,
//                      bit 1 first power, bit 2 time stamp valid), 12 code,
//                      13 subcode, 14 data length d, 15... d data bytes.
//                      Empty: status 3; an event cut short: status 3, the
//                      events before it kept; < 15 trailing bytes ignored.
//   node name (6)      0-1 variant; variant 0: address = byte 3, no identity;
//                      else 2 key (7-5) and year (4-0), 3 month (7-4),
//                      serial (3-0, 4, 5: 20 bits), address 0
//   ESUpload (0x19)    0 not read, 1 error count (not compared), 4-byte errors
//                      from 2: code, subcode, address, unused; < 2: status 3
//   StatsRecorderReplyValues (0x46)  0 count n, then exactly n entries of id
//                      (2) and value (4); 1 byte: no entries; empty or another
//                      length: status 3
//   StatsRecorderReplyReset (0x48)   0 not compared, 2-byte ids from 1 (an odd
//                      last byte ignored); empty: status 3
//
// Plain data; owned by one thread at a time.

namespace KivoComms {

// Which of the chair's logs.
enum TypeOfLog : int32_t {
    ErrorLog = 1,
    EventLog = 2,
    ConfigurationLog = 3,
};

// The module an event came from.
struct EventNodeName
{
    static constexpr std::size_t Size = 6;

    uint16_t variant = 0;         // 0: the node is not identified
    uint8_t moduleKey = 0;        // 3 bits
    uint8_t manufactureYear = 0;  // 5 bits
    uint8_t manufactureMonth = 0; // 4 bits
    uint32_t serial = 0;          // 20 bits
    uint8_t address = 0;          // only for an unidentified node
};

struct EventRecord
{
    static constexpr std::size_t HeadSize = 15;

    TimeStamp timeStamp;
    EventNodeName nodeName;
    bool state = false;
    bool firstPower = false;
    bool timeStampValid = false;
    uint8_t code = 0;
    uint8_t subcode = 0;
    ByteVector data;

    // The next event; nothing (cursor unmoved) unless the whole event is left.
    static std::optional<EventRecord> decode(ByteScanner& scanner);
};

struct ErrorRecord
{
    static constexpr std::size_t Size = 4;

    uint8_t code = 0;
    uint8_t subcode = 0;
    uint8_t address = 0;
};

struct StatisticValue
{
    uint16_t id = 0;
    uint32_t value = 0;
};

// Reply 0x19: the active errors.
struct ESUpload : RecvType
{
    static constexpr uint8_t Type = 0x19;

    uint8_t errorCount = 0;
    std::vector<ErrorRecord> errors;

    static std::string toString(const ESUpload* reply);
};

// Reply 0x1B: the events of one log.
struct ELUpload : RecvType
{
    static constexpr uint8_t Type = 0x1B;

    uint8_t logType = 0;
    std::vector<EventRecord> events;

    static std::string toString(const ELUpload* reply);
};

// Reply 0x46.
struct StatsRecorderReplyValues : RecvType
{
    static constexpr uint8_t Type = 0x46;

    std::vector<StatisticValue> values;

    static std::string toString(const StatsRecorderReplyValues* reply);
};

// Reply 0x48.
struct StatsRecorderReplyReset : RecvType
{
    static constexpr uint8_t Type = 0x48;

    std::vector<uint16_t> resetIds;

    static std::string toString(const StatsRecorderReplyReset* reply);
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

// The most statistic ids one request carries.
constexpr std::size_t StatisticIdsPerRequest = 16;

// The ids in runs of at most StatisticIdsPerRequest, in order.
std::vector<std::vector<uint16_t>> statisticIdBatches(const std::vector<uint16_t>& ids);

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

Q_DECLARE_METATYPE(KivoComms::TypeOfLog)
