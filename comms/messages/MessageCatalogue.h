#pragma once

#include <cstddef>
#include <cstdint>

namespace KivoComms {

// One request kind of the chair protocol: its frame type byte, how long the
// worker waits for the reply, whether it may be resent, and the type byte of
// the reply it expects. Besides its own reply every request may receive a
// general status reply (0x17) or a programming status reply (0x24) instead.
struct CatalogueEntry
{
    uint8_t type;
    const char* requestName;
    uint32_t timeoutMs; // 0: no reply is awaited
    bool resendAllowed;
    uint8_t replyType;  // NoReplyType when none is awaited
    const char* replyName;
};

// Type 0x00 is no message of the protocol.
constexpr uint8_t NoReplyType = 0x00;

// Every request kind, in order of type byte. The request structs take their
// heads from here (RequestKind.h), so this is the one place to change them.
// The chair-tuning rows stand for every instance of their templates.
inline constexpr CatalogueEntry messageCatalogue[] = {
    {0x01, "ToolVersion", 1520, true, 0x02, "InterfaceVersion"},
    {0x03, "RequestNodeId", 640, true, 0x04, "ReplyNodeId"},
    {0x05, "RequestVersionInfo", 2500, true, 0x06, "ReplyVersionInfo"},
    {0x07, "RequestModeSwitch", 20, true, 0x17, "GenericStatusResponse"},
    {0x09, "FUGWriteEnable", 5000, true, 0x0A, "FUGWriteEnableReply"},
    {0x0B, "FUGWriteMemory", 3000, true, 0x0C, "FUGWriteMemoryReply"},
    {0x0D, "FUGWriteComplete", 3000, true, 0x0E, "FUGWriteCompleteReply"},
    {0x0F, "FUGTimeStamp", 0, true, NoReplyType, ""},
    {0x10, "Heartbeat", 20, true, 0x11, "HeartbeatReply"},
    {0x18, "ESUploadRequest", 2500, true, 0x19, "ESUpload"},
    {0x1A, "ELUploadRequest", 2500, true, 0x1B, "ELUpload"},
    {0x1C, "ELClearLog", 20, true, 0x17, "GenericStatusResponse"},
    {0x20, "ReadParams", 2500, true, 0x21, "ReadParamsReply"},
    {0x22, "WriteParams", 2500, true, 0x23, "WriteParamsReply"},
    {0x25, "AddParamID", 2500, true, 0x24, "ProgrammingStatus"},
    {0x26, "ClearParamStore", 2500, true, 0x24, "ProgrammingStatus"},
    {0x27, "RequestValidChairConfigs", 2500, true, 0x28, "ReplyValidChairConfigs"},
    {0x29, "RequestChairConfigName", 2500, true, 0x2A, "ReplyChairConfigName"},
    {0x2B, "RestoreChairConfig", 20, true, 0x17, "GenericStatusResponse"},
    {0x2C, "StoreChairConfig", 20, true, 0x17, "GenericStatusResponse"},
    {0x2D, "DeleteChairConfig", 2500, true, 0x24, "ProgrammingStatus"},
    {0x2E, "WriteParamsV2", 2500, true, 0x23, "WriteParamsReply"},
    {0x30, "SetFriendlyName", 20, true, 0x17, "GenericStatusResponse"},
    {0x31, "ReadTime", 200, true, 0x32, "ReadTimeReply"},
    {0x33, "WriteTime", 200, false, 0x17, "GenericStatusResponse"},
    {0x34, "ReadAccessCertificate", 2500, true, 0x35, "ReadAccessCertificateReply"},
    {0x39, "ChairTuning::CommandRequest", 20, true, 0x3A, "ChairTuning::CommandResponse"},
    {0x3B, "ChairTuning::DataRequest", 20, true, 0x3C, "ChairTuning::DataResponse"},
    {0x3D, "LDStartSession", 1200, true, 0x17, "GenericStatusResponse"},
    {0x3E, "LDRequestStreams", 4000, true, 0x3F, "LDReplyStreams"},
    {0x40, "LDStopSession", 200, true, 0x17, "GenericStatusResponse"},
    {0x45, "StatsRecorderRequestValues", 800, true, 0x46, "StatsRecorderReplyValues"},
    {0x47, "StatsRecorderRequestReset", 1000, true, 0x48, "StatsRecorderReplyReset"},
    {0x49, "RequestChairConfigCopyStatus", 200, true, 0x4A, "ReplyChairConfigCopyStatus"},
    {0x4B, "AddV3ParamIDs", 2500, true, 0x24, "ProgrammingStatus"},
    {0x4C, "ParameterSearchStart", 2500, true, 0x4D, "ParameterSearchReply"},
    {0x4E, "ParameterSearchNext", 2500, true, 0x4D, "ParameterSearchReply"},
    {0x4F, "RemoveParamObject", 2500, true, 0x24, "ProgrammingStatus"},
    {0x53, "RequestUserFunctionStatus", 512, true, 0x54, "ReplyUserFunctionStatus"},
    {0x55, "ReadParamsV2", 30000, true, 0x56, "ReadParamsReplyV2"},
    {0x57, "BenchmarkRequest", 60000, true, 0x58, "BenchmarkResponse"},
    {0x60, "QvkReadRegistersRequest", 30000, true, 0x61, "QvkReadRegistersResponse"},
    {0x62, "QvkWriteRegistersRequest", 30000, true, 0x63, "QvkWriteRegistersResponse"},
};

inline constexpr std::size_t messageCatalogueSize = sizeof(messageCatalogue) / sizeof(messageCatalogue[0]);

// The row of the request kind with this type byte, or messageCatalogueSize.
constexpr std::size_t catalogueIndex(uint8_t type)
{
    for (std::size_t i = 0; i < messageCatalogueSize; ++i)
        if (messageCatalogue[i].type == type)
            return i;
    return messageCatalogueSize;
}

// The request kind with this type byte, or null.
inline const CatalogueEntry* findCatalogueEntry(uint8_t type)
{
    const std::size_t index = catalogueIndex(type);
    return index < messageCatalogueSize ? &messageCatalogue[index] : nullptr;
}

// The name of the request or reply kind with this type byte ("Heartbeat",
// "HeartbeatReply", "GenericStatusResponse"), or "" for a type the protocol
// does not use.
const char* messageKindName(uint8_t type);

} // namespace KivoComms
