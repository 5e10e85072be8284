#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RecvType.h"
#include "comms/messages/RequestKind.h"

#include <memory>

// Version information of one node, in the layout of the kind requested.
// Plain data; owned by one thread at a time.

namespace KivoComms {

namespace VersionInformation {

// The kind of version information asked for; other values are unsupported
// kinds, answered without a record.
enum Type : int32_t {
    NodeVersionInfo = 0,
    NapiInfo = 3,
    HardwareParameters = 4,
    LiveDiagnosticsInfo = 5,
    SystemFeatures = 7,
    AssetVersionInfo = 8,
    AngleSensorInfo = 10,
};

} // namespace VersionInformation

// Reply 0x06; its body is read as the kind the request asked for.
struct ReplyVersionInfo : RecvType
{
    static constexpr uint8_t Type = 0x06;
};

// Request 0x05: one kind of version information from one node.
struct RequestVersionInfo : RequestKind<0x05, ReplyVersionInfo>
{
    uint8_t node = 0;
    int32_t infoType = VersionInformation::NodeVersionInfo;

    RequestVersionInfo() = default;
    RequestVersionInfo(uint8_t nodeId, VersionInformation::Type kind)
        : node(nodeId)
        , infoType(kind)
    {
    }
};

ByteVector encodePayload(const RequestVersionInfo& request);
std::unique_ptr<ReplyVersionInfo> decodeReply(const ByteVector& payload, const RequestVersionInfo& request);

} // namespace KivoComms
