#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/ChairServiceMessages.h"

// The chair's side of the friendly name, clock, user-function status and
// benchmark (layouts in ChairServiceMessages.h).
//   SetFriendlyName            any payload: the name's bytes
//   WriteTime                  exactly 5 bytes
//   RequestUserFunctionStatus  count n, then exactly n ids
//   BenchmarkRequest           exactly 6 bytes
//   ReadTimeReply              the 5-byte time stamp
//   ReplyUserFunctionStatus    count, then id, active profile, value (low
//                              8 bits) per entry
//   BenchmarkResponse          the data
// Free functions, reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, SetFriendlyName& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, WriteTime& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, RequestUserFunctionStatus& request);
[[nodiscard]] bool decodeRequest(const ByteVector& payload, BenchmarkRequest& request);

ByteVector encodeReply(const ReadTimeReply& reply);
ByteVector encodeReply(const ReplyUserFunctionStatus& reply);
ByteVector encodeReply(const BenchmarkResponse& reply);

} // namespace KivoComms
