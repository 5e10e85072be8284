/*
 * Sends a probe request as its bare payload and builds the reply from the received bytes alone, so
 * a script's bytes decide the outcome.
 */
#include "ProbeMessages.h"

namespace LinkProbe {

KivoComms::ByteVector encodePayload(const ProbeRequest& request)
{
    return request.payload;
}

std::unique_ptr<ProbeReply> decodeReply(const KivoComms::ByteVector& payload, const ProbeRequest&)
{
    if (payload == KivoComms::ByteVector{0xEE})
        return nullptr;
    auto reply = std::make_unique<ProbeReply>();
    reply->payload = payload;
    // Empty is tested first because front() needs an element.
    reply->retryRequired = !payload.empty() && payload.front() == 49;
    return reply;
}

} // namespace LinkProbe
