#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/LogAndStatisticsMessages.h"

// The chair's side of logs and statistics (layouts in
// LogAndStatisticsMessages.h).
//   ELUploadRequest, ELClearLog  at least 1 byte: the log type
//   StatsRecorderRequestValues,  count n, then exactly n ids; n at most 16
//   StatsRecorderRequestReset
//   ELUpload      log type, then each event: time stamp, node name (variant 0:
//                 byte 3 the address), flags, code, subcode, data length
//                 (low 8 bits; data cut at 255 bytes), data
//   ESUpload      0, error count (the record's), then 4 bytes per error
//                 (byte 3 written 0)
//   StatsRecorderReplyValues  count, then id (2) and value (4) per entry
//   StatsRecorderReplyReset   count, then the ids
// Free functions, reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, ELUploadRequest& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, ELClearLog& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, StatsRecorderRequestValues& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, StatsRecorderRequestReset& request);

ByteVector encodeReply(const ELUpload& reply);
ByteVector encodeReply(const ESUpload& reply);
ByteVector encodeReply(const StatsRecorderReplyValues& reply);
ByteVector encodeReply(const StatsRecorderReplyReset& reply);

} // namespace KivoComms
