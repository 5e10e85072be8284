// Log text of the live-diagnostics stream reply.
#include "comms/messages/LiveDiagnosticsMessages.h"

#include "comms/messages/PayloadText.h"

namespace KivoComms {

std::string LDReplyStreams::toString(const LDReplyStreams* reply)
{
    if (!reply)
        return {};
    PayloadText::Stream out;
    out << "LDStream: Length:" << reply->count << " time:" << int32_t(reply->time);
    // Values are whole numbers here, truncated toward zero.
    for (const LDValue& value : reply->values)
        out << "\n LDValue: addr:" << PayloadText::number(value.address) << " id:" << value.streamId
            << " value:" << static_cast<int32_t>(value.value);
    return out.str();
}

} // namespace KivoComms
