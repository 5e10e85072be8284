#include "comms/messages/Messages.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using namespace KivoComms::VersionInformation;

namespace {

struct TextCase
{
    const char* name;
    std::string text;
    const char* expected;
};

void expectTexts(std::initializer_list<TextCase> cases)
{
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
}

ReplyVersionInfo versionReply(int32_t requestType)
{
    ReplyVersionInfo reply;
    reply.id = 5;
    reply.requestType = requestType;
    reply.empty = false;
    return reply;
}

NodeVersionRecord nodeVersion()
{
    NodeVersionRecord record;
    record.moduleType = 291;
    record.moduleKey = 5;
    record.description = std::string("KSK\x01", 4);
    record.hardwareVersionMajor = 2;
    record.hardwareVersionMinor = 300;
    record.cpuIndex = 1;
    record.applicationSlotsUsed = 2;
    record.currentApplicationSlot = 65;
    ApplicationRecord app;
    app.slot = 1;
    app.applicationId = 17767;
    app.firmwareUpgradeVersion = 3;
    app.supportsFirmwareUpgrade = true;
    app.softwareVersionMajor = 4;
    app.softwareVersionMinor = 5;
    app.softwareRevision = 600;
    app.softwareBuild = 7000;
    app.timeStamp = TimeStamp{100, 5};
    record.applications = {app};
    return record;
}

} // namespace

TEST(PayloadTexts, HandshakeAndHeartbeat)
{
    const auto interface = decodeReply(hexBytes("00 01 01 02 03 04 05 06"), ToolVersion());
    const auto full = decodeReply(hexBytes("00 01 1E 0A 0B 0C 0D 0E 0F 10 11 12"), ToolVersion());
    const auto heartbeat = decodeReply(hexBytes("07 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 2A 00"), Heartbeat());
    const auto shortHeartbeat = decodeReply(hexBytes("07 41 42 00"), Heartbeat());
    const auto nodes = decodeReply(hexBytes("07 00 03 E8 6B 3F FF FF F4  7B 01 00 05 00 00 00 00 00"), RequestNodeId());
    const auto noNodes = decodeReply(hexBytes(""), RequestNodeId());
    expectTexts({
        {"interface flag bit 0, short reply", InterfaceVersion::toString(interface.get()),
         "InterfaceVersion: flags: 0b10000 connection:2 mode switch:3 fug:4 programming:5 diagnostics:6 "
         "chair tuning:FF statistics:FF remote data:FF bluetooth controller:0"},
        {"interface full", InterfaceVersion::toString(full.get()),
         "InterfaceVersion: flags: 0b01111 connection:A mode switch:B fug:C programming:D diagnostics:E "
         "chair tuning:F statistics:10 remote data:11 bluetooth controller:12"},
        {"heartbeat", HeartbeatReply::toString(heartbeat.get()),
         "Heartbeat: ES:1,2 Power:1 FUG:1 Function index:4 Primary input ID:42"},
        {"short heartbeat, bytes as numbers", HeartbeatReply::toString(shortHeartbeat.get()),
         "Heartbeat: ES:65,66 Power:0 FUG:0 Function index:0 Primary input ID:0"},
        {"nodes", ReplyNodeId::toString(nodes.get()),
         "Node: id:   7 NodeName: index:0 variant:1000 key:3 nmSupported:1\n"
         "Node: id: 123 NodeName: index:1 variant:  5 key:0 nmSupported:0\n"},
        {"no nodes", ReplyNodeId::toString(noNodes.get()), ""},
        {"one node", nodeIdToString(&nodes->entries[0]), "Node: id:   7 NodeName: index:0 variant:1000 key:3 nmSupported:1"},
    });
}

TEST(PayloadTexts, VersionInformationByRequestType)
{
    const NodeVersionRecord node = nodeVersion();
    ReplyVersionInfo nodeReply = versionReply(NodeVersionInfo);
    nodeReply.nodeVersion = node;
    const ReplyVersionInfo emptyNode = versionReply(NodeVersionInfo);
    ReplyVersionInfo failed = versionReply(NodeVersionInfo);
    failed.status = RecvType::PayloadUnusable;
    ReplyVersionInfo napis = versionReply(NapiInfo);
    napis.napiInfo = NapiInfoRecord{NapiInfo, 0, {{Blobs::NapiName(0x10), 3}, {Blobs::NapiName(0x11), 4}}};
    ReplyVersionInfo hardware = versionReply(HardwareParameters);
    hardware.hardwareParameters = HardwareParametersRecord{HardwareParameters, 1, {{42, -2}}};
    ReplyVersionInfo live = versionReply(LiveDiagnosticsInfo);
    live.liveDiagnostics = LiveDiagnosticsRecord{LiveDiagnosticsInfo, 2, {7, 65535}};
    ReplyVersionInfo features = versionReply(SystemFeatures);
    features.features = FeaturesSupported{SystemFeatures, 2, {{0x101, 3}}};
    ReplyVersionInfo asset = versionReply(AssetVersionInfo);
    ReplyVersionInfo assetRecord = asset;
    assetRecord.asset = AssetRecord{AssetVersionInfo, 1, 291, 5, 2, {}};
    ReplyVersionInfo angles = versionReply(AngleSensorInfo);
    ReplyVersionInfo anglesRecord = angles;
    anglesRecord.angleSensors = AngleSensorRecord{AngleSensorInfo, 2, -1, 3, {}};

    expectTexts({
        {"node version",
         ReplyVersionInfo::toString(&nodeReply),
         "VersionInfo: reqType:0 modType:291 key:5 desc:KSK\\x01 majVer:2 minVer:300 index:1 slots:2 currentSlot:65\n"
         "App: slot:1 appId:17767 fugVersion:3 fugSupport:1 majVersion:4 minVersion:5 swRev:600 swBuild:7000 "
         "timestamp:100s, 5ms"},
        {"node description alone", versionInfoToString(&node), ReplyVersionInfo::toString(&nodeReply).c_str()},
        {"not decoded", ReplyVersionInfo::toString(&failed), "ERROR: VersionInfo: error:3 requestType:0 id:5"},
        {"NAPIs", ReplyVersionInfo::toString(&napis), "NapiInfo:\nNapi:16,3\nNapi:17,4"},
        {"hardware", ReplyVersionInfo::toString(&hardware), "HW Params:\nHW Param: id:42 value:-2"},
        {"live diagnostics", ReplyVersionInfo::toString(&live), "LiveDiagnostics:\n 7\n 65535"},
        {"features", ReplyVersionInfo::toString(&features), "System Features:\nResponse version:2\n\nFeature: id:257 version:3"},
        {"no asset", ReplyVersionInfo::toString(&asset), "AssetVersionInfo is null"},
        {"asset", ReplyVersionInfo::toString(&assetRecord),
         "AssetVersionInfo:\n requestType 8\n protocolVersion 1\n moduleType 291\n key 5\n numberOfAssets 2\n"},
        {"no angle sensors", ReplyVersionInfo::toString(&angles), "AngleSensors is null"},
        {"angle sensors", ReplyVersionInfo::toString(&anglesRecord),
         "AngleSensors:\n requestType 10\n angleSensorVersionInfoProtocolVersion 2\n angleSensorStatus -1\n"
         " numOfAngleSensors 3\n"},
        {"no node record", ReplyVersionInfo::toString(&emptyNode), ""},
    });
    for (const int32_t type : {1, 2, 6, 9, 11, -1}) {
        SCOPED_TRACE(type);
        const ReplyVersionInfo unsupported = versionReply(type);
        EXPECT_EQ(ReplyVersionInfo::toString(&unsupported), "unsupported request type");
    }
}

TEST(PayloadTexts, LogsStatisticsAndChairConfigurations)
{
    ELUpload log;
    log.logType = 2;
    EventRecord identified;
    identified.timeStamp = TimeStamp{100, 5};
    identified.nodeName.variant = 0x1234;
    identified.nodeName.moduleKey = 3;
    identified.state = true;
    identified.timeStampValid = true;
    identified.code = 10;
    identified.subcode = 65;
    EventRecord unknown;
    unknown.nodeName.address = 7;
    unknown.firstPower = true;
    log.events = {identified, unknown};
    ELUpload noEvents;
    noEvents.logType = 1;
    ESUpload errors;
    errors.errors = {{65, 66, 67}};
    StatsRecorderReplyReset reset;
    reset.resetIds = {1, 65535};
    StatsRecorderReplyValues values;
    values.values = {{1, 4294967295u}, {2, 0}};
    const StatsRecorderReplyValues noValues;
    ReplyValidChairConfigs used;
    used.validSlots = 0x05;
    ReplyChairConfigName name;
    name.name = "Seat";
    ReplyChairConfigCopyStatus copy;
    copy.copyStatus = -1;
    copy.progress = 50;
    copy.reason = 7;

    expectTexts({
        {"events",
         ELUpload::toString(&log),
         "Log type: 2\nEL_Event: 10:65, 100s, 5ms, EL_NodeName: variant:4660 key:3, state:1 first power:0 timestamp valid:1"
         "\nEL_Event: 0:0, 0s, 0ms, EL_NodeName (unknown source): address: 7, state:0 first power:1 timestamp valid:0"},
        {"no events", ELUpload::toString(&noEvents), "Log type: 1"},
        {"errors", ESUpload::toString(&errors), "Error State: \nES_Error: 65:66 address:67"},
        {"reset", StatsRecorderReplyReset::toString(&reset), "Stats reset: 1 65535 "},
        {"values", StatsRecorderReplyValues::toString(&values), "Stat: 1:4294967295\nStat: 2:0\n"},
        {"no values", StatsRecorderReplyValues::toString(&noValues), ""},
        {"valid slots", ReplyValidChairConfigs::toString(&used), "Valid CCs: 0:1, 1:0, 2:1, 3:0, 4:0, 5:0, 6:0, 7:0, "},
        {"name never printed", ReplyChairConfigName::toString(&name), ""},
        {"copy status", ReplyChairConfigCopyStatus::toString(&copy), "CC Copy Status: status:-1 progress:50 reason:7"},
    });
}

TEST(PayloadTexts, ClockFunctionsUpgradesAndLiveDiagnostics)
{
    ReplyUserFunctionStatus functions;
    functions.entries = {{1, 2, -3}, {4, 5, 6}};
    const ReadTimeReply time;
    const TimeStamp stamp{0x3FFFFFFF, 1023};
    BenchmarkResponse benchmark;
    benchmark.data.resize(999);
    FUGWriteEnableReply enable;
    enable.node = 2;
    enable.offsetAlignment = 16;
    enable.lengthMultiple = 256;
    FUGWriteMemoryReply memory;
    memory.node = 2;
    memory.acknowledge = 1;
    FUGWriteCompleteReply complete;
    complete.node = 33;
    complete.acknowledge = 1;
    LDReplyStreams streams;
    streams.count = 2;
    streams.time = 0xFFFFFFFF;
    streams.values = {{16, 5, -1.7}, {1, 300, 2.9}};

    expectTexts({
        {"user functions", ReplyUserFunctionStatus::toString(&functions),
         "ReplyUserFunctionStatus:\n UserFunctionStatusResponse: id:1 activeProfileID:2 value:-3"
         "\n UserFunctionStatusResponse: id:4 activeProfileID:5 value:6"},
        {"time zero", ReadTimeReply::toString(&time), "ReadTime: 0s, 0ms"},
        {"time stamp", TimeStamp::toString(&stamp), "1073741823s, 1023ms"},
        {"benchmark", BenchmarkResponse::toString(&benchmark), "BenchmarkResponse: size = 999"},
        {"enable", fugEnableReplyToString(&enable), "FUG enable: node:2 ack:0 offset:16 multiple:256"},
        {"memory", fugMemoryReplyToString(&memory), "FUG memory: node:2 ack:1"},
        {"complete", fugCompleteReplyToString(&complete), "FUG complete: node:33 ack:1"},
        {"streams truncate toward zero", LDReplyStreams::toString(&streams),
         "LDStream: Length:2 time:-1\n LDValue: addr:16 id:5 value:-1\n LDValue: addr:1 id:300 value:2"},
    });
}

TEST(PayloadTexts, ChairTuningResponses)
{
    using namespace ChairTuning;
    const GyroTuningStatusData gyro{CollectingData, 1, 2, 3, 4, 5, 6};
    ALCTuningStatusData alc;
    alc.m2Status = InProgress;
    alc.m1EstimatedResistance = 100;
    alc.m2EstimatedResistance = 4294967295u;
    alc.m1Progress = 50;
    alc.m2Progress = 60;
    CommandResponse<SipAndPuff, Start> start;
    start.result = CannotStart;
    CommandResponse<JoystickShaping, AnnounceCapability> capability;
    capability.capability = Disabled;
    const CommandResponse<GyroTuning, Stop> stop;
    DataResponse<SipAndPuff, Status> sipAndPuff;
    sipAndPuff.data.pressurePercentage = 7;
    const DataResponse<JoystickShaping, Status> joystick;
    DataResponse<GyroTuning, Status> gyroResponse;
    gyroResponse.data = gyro;

    expectTexts({
        {"gyro", gyroTuningStatusToString(&gyro),
         "GyroTuningStatus: CollectingData Rotational offset in X axis: 1 Rotational offset in Y axis: 2 "
         "Current turn demand: 3 Turn demand per dps: 4 Time remaining: 5 Current dps: 6"},
        {"gyro response", DataResponse<GyroTuning, Status>::toString(&gyroResponse),
         ("DataResponse[GyroTuning;Status] " + gyroTuningStatusToString(&gyro)).c_str()},
        {"load compensation", alcTuningStatusToString(&alc),
         "M1 tuning status: Finished M2 tuning status: InProgress M1 tuning progress: 50 M2 tuning progress: 60 "
         "M1 estimated resistance: 100 M2 estimated resistance: 4294967295"},
        {"start", CommandResponse<SipAndPuff, Start>::toString(&start), "CommandResponse[SipAndPuff;Start] CannotStart"},
        {"capability", CommandResponse<JoystickShaping, AnnounceCapability>::toString(&capability),
         "CommandResponse[JoystickShaping;AnnounceCapability] Disabled"},
        {"stop", CommandResponse<GyroTuning, Stop>::toString(&stop), "CommandResponse[GyroTuning;Stop] "},
        {"sip and puff not printed", DataResponse<SipAndPuff, Status>::toString(&sipAndPuff),
         "DataResponse[SipAndPuff;Status] "},
        {"joystick shaping not printed", DataResponse<JoystickShaping, Status>::toString(&joystick),
         "DataResponse[JoystickShaping;Status] "},
        {"no record", startResponseToString(nullptr), ""},
    });
}
