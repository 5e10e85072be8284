/*
 * Reads the one-byte status payload into a fresh reply and renders a reply as log text; an empty
 * payload still yields an object, so callers check its decode status, not the pointer.
 */
#include "comms/messages/ProgrammingStatus.h"

#include "comms/messages/ByteScanner.h"

namespace KivoComms {

std::unique_ptr<ProgrammingStatus> ProgrammingStatus::decode(const ByteVector& payload)
{
    auto reply = std::make_unique<ProgrammingStatus>();
    ByteScanner scanner(payload);
    if (!scanner.has(1)) {
        reply->status = PayloadUnusable;
        return reply;
    }
    reply->programmingStatus = scanner.readUInt8();
    return reply;
}

std::string ProgrammingStatus::toString(const ProgrammingStatus* reply)
{
    if (!reply)
        return {};
    return "PS: status:" + std::to_string(reply->programmingStatus);
}

} // namespace KivoComms
