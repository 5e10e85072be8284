#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

// The chair's side of live diagnostics (layouts in LiveDiagnosticsMessages.h).
//   LDStartSession  count n (2), then exactly n entries of address (1) and
//                   stream id (2)
//   LDReplyStreams  time (4), count (2, the number of values carried), then
//                   address, stream id, Q15.16 value (rounded to nearest) per
//                   value
// Free functions, reentrant.
namespace KivoComms {

[[nodiscard]] bool decodeRequest(const ByteVector& payload, LDStartSession& request);

ByteVector encodeReply(const LDReplyStreams& reply);

} // namespace KivoComms
