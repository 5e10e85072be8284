// The chair's side of the codecs: replies checked against hand-written bytes
// and against the tool's own decoders, requests read back from the tool's
// own encoders, and payloads a chair must refuse.
#include "tests/comms/HexBytes.h"

#include "comms/messages/ChairSideCodecs.h"
#include "comms/messages/Crc32.h"

#include "KivoCommon/AesChain.h"

#include <gtest/gtest.h>

using namespace KivoComms;

namespace {

TimeStamp stamp(uint32_t seconds, uint16_t milliseconds = 0)
{
    return TimeStamp{seconds, milliseconds};
}

} // namespace

TEST(ChairSideCodecs, NodeEntryIsWrittenAsTheToolReadsIt)
{
    NodeIdEntry entry;
    entry.nodeId = 5;
    entry.name.hardwareVariant = 0x1234;
    entry.name.moduleKey = 3;
    entry.name.manufactureYear = 11;
    entry.name.manufactureMonth = 3;
    entry.name.serial = 0xFFFFF;
    entry.name.byte8Nibble = 15;
    entry.name.nameManagementSupported = true;
    ReplyNodeId reply;
    reply.entries = {entry, entry};
    reply.entries[1].nodeId = 6;
    const ByteVector bytes = encodeReply(reply);
    EXPECT_EQ(toHex(bytes), "05 00 12 34 6B 3F FF FF F4 06 00 12 34 6B 3F FF FF F4");
    const auto decoded = decodeReply(bytes, RequestNodeId());
    ASSERT_TRUE(isReplyOk(decoded));
    ASSERT_EQ(decoded->entries.size(), 2u);
    EXPECT_EQ(decoded->entries[1].nodeId, 6);
    EXPECT_EQ(decoded->entries[0].name.serial, 0xFFFFFu);
}

TEST(ChairSideCodecs, InterfaceVersionCarriesFlagsAndEveryVersion)
{
    InterfaceVersion reply;
    reply.protocolVersion = 0x0102;
    reply.powered = true;
    reply.firmwareUpgradeMode = true;
    reply.programmingLock = true;
    reply.connectionManagement = 1;
    reply.modeSwitch = 2;
    reply.firmwareUpgrade = 3;
    reply.programming = 4;
    reply.diagnostics = 5;
    reply.chairTuning = 6;
    reply.statistics = 7;
    reply.remoteData = 8;
    reply.bluetoothController = 16;
    const ByteVector bytes = encodeReply(reply);
    EXPECT_EQ(toHex(bytes), "01 02 0E 01 02 03 04 05 06 07 08 10");
    const auto decoded = decodeReply(bytes, ToolVersion());
    ASSERT_TRUE(isReplyOk(decoded));
    EXPECT_TRUE(decoded->powered && decoded->firmwareUpgradeMode && decoded->programmingLock);
    EXPECT_FALSE(decoded->flagBit0 || decoded->flagBit4);
    EXPECT_EQ(decoded->bluetoothController, 16);
    EXPECT_EQ(decoded->payloadLength, 12);
}

TEST(ChairSideCodecs, HeartbeatOfSixteenBytesRoundTrips)
{
    HeartbeatReply reply;
    reply.diagnosticsSequence = 9;
    reply.errorState = {1, 2};
    reply.power = true;
    reply.functionIndex = 3;
    reply.activeFunctionValid = true;
    reply.primaryInputValid = true;
    reply.activeUserFunction = 4;
    reply.activeFunctionPurpose = 1;
    reply.byte9 = 0;
    reply.activeFunctionPrefix = 2;
    reply.gyroState = 1;
    reply.flag5Bit1 = true;
    reply.primaryInputId = 7;
    reply.userFunctionRefresh = true;
    const ByteVector bytes = encodeReply(reply);
    EXPECT_EQ(toHex(bytes), "09 01 02 01 03 07 04 00 01 00 02 00 00 01 07 02");
    const auto decoded = decodeReply(bytes, Heartbeat());
    ASSERT_TRUE(isReplyOk(decoded));
    EXPECT_EQ(decoded->stateInfo(), reply.stateInfo());
    EXPECT_TRUE(decoded->stateInfo().actuatorsActive);
    EXPECT_TRUE(decoded->stateInfo().driveFlag);
}

TEST(ChairSideCodecs, NodeVersionRecordRoundTripsWithApplications)
{
    using namespace VersionInformation;
    NodeVersionRecord record;
    record.protocolVersion = 1;
    record.moduleType = 0x3FF;
    record.moduleKey = 5;
    record.description = "Power module B";
    record.hardwareVariant = 108;
    record.hardwareVersionMajor = 2;
    record.hardwareVersionMinor = 0x301;
    record.cpuIndex = 1;
    record.currentApplicationSlot = 1;
    ApplicationRecord application;
    application.slot = 2;
    application.supportsFirmwareUpgrade = true;
    application.firmwareUpgradeVersion = 5;
    application.applicationId = 7;
    application.softwareVersionMajor = 7;
    application.softwareVersionMinor = 2;
    application.softwareRevision = 0x2A5;
    application.softwareBuild = 301;
    application.timeStamp = stamp(0x12345678, 0x3FF);
    record.applications = {application, application};
    record.applicationSlotsUsed = 2;
    ReplyVersionInfo reply;
    reply.id = 1;
    reply.nodeVersion = record;
    const ByteVector bytes = encodeReply(reply);
    ASSERT_EQ(bytes.size(), 1u + 27 + 2 * 15);
    // Module type and key as the tool reads them: FF C5 holds 0x3FF and 5.
    EXPECT_EQ(toHex(ByteVector(bytes.begin() + 3, bytes.begin() + 5)), "FF C5");
    // Description padded with blanks to 16 bytes.
    EXPECT_EQ(std::string(bytes.begin() + 5, bytes.begin() + 21), "Power module B  ");
    EXPECT_EQ(toHex(ByteVector(bytes.begin() + 28, bytes.begin() + 43)),
              "02 16 00 07 07 02 A9 40 01 2D 48 D1 59 E3 FF");

    const auto decoded = decodeReply(bytes, RequestVersionInfo(1, NodeVersionInfo));
    ASSERT_TRUE(isReplyOk(decoded));
    ASSERT_TRUE(decoded->nodeVersion);
    EXPECT_EQ(decoded->nodeVersion->description, "Power module B");
    EXPECT_EQ(decoded->nodeVersion->moduleType, 0x3FF);
    EXPECT_EQ(decoded->nodeVersion->hardwareVersionMinor, 0x301);
    ASSERT_EQ(decoded->nodeVersion->applications.size(), 2u);
    const ApplicationRecord& back = decoded->nodeVersion->applications[1];
    EXPECT_EQ(back.softwareRevision, 0x2A5);
    EXPECT_EQ(back.firmwareUpgradeVersion, 5);
    EXPECT_EQ(back.timeStamp, application.timeStamp);
}

TEST(ChairSideCodecs, EveryVersionKindIsReadBackAsItsRecord)
{
    using namespace VersionInformation;
    ReplyVersionInfo napi;
    napi.napiInfo = NapiInfoRecord{NapiInfo, 0, {{Blobs::NapiName(1), 3}, {Blobs::NapiName(7), 6}}};
    ReplyVersionInfo hardware;
    hardware.hardwareParameters = HardwareParametersRecord{HardwareParameters, 1, {{116, 4096}, {42, -2}}};
    ReplyVersionInfo live;
    live.liveDiagnostics = LiveDiagnosticsRecord{LiveDiagnosticsInfo, 2, {1, 0x1234}};
    ReplyVersionInfo features;
    features.features = FeaturesSupported{SystemFeatures, 2, {{16, 3}}};
    ReplyVersionInfo asset;
    asset.asset = AssetRecord{AssetVersionInfo, 1, 200, 3, 1, {ApplicationRecord{}}};
    ReplyVersionInfo sensors;
    AngleSensorEntry sensor;
    sensor.portPrefix = 1;
    sensor.softwareVersionMajor = 3;
    sensor.serial = 0xABCDE;
    sensors.angleSensors = AngleSensorRecord{AngleSensorInfo, 1, 0, 1, {sensor}};

    EXPECT_EQ(toHex(encodeReply(hardware)), "00 04 02 00 00 00 74 00 00 10 00 00 00 00 2A FF FF FF FE");
    EXPECT_EQ(toHex(encodeReply(features)), "00 07 02 00 10 03");

    auto decodedNapi = decodeReply(encodeReply(napi), RequestVersionInfo(0, NapiInfo));
    ASSERT_TRUE(isReplyOk(decodedNapi) && decodedNapi->napiInfo);
    EXPECT_EQ(decodedNapi->napiInfo->napis.size(), 2u);
    auto decodedHardware = decodeReply(encodeReply(hardware), RequestVersionInfo(0, HardwareParameters));
    ASSERT_TRUE(isReplyOk(decodedHardware) && decodedHardware->hardwareParameters);
    EXPECT_EQ(decodedHardware->hardwareParameters->parameters[1].value, -2);
    auto decodedLive = decodeReply(encodeReply(live), RequestVersionInfo(0, LiveDiagnosticsInfo));
    ASSERT_TRUE(isReplyOk(decodedLive) && decodedLive->liveDiagnostics);
    EXPECT_EQ(decodedLive->liveDiagnostics->values, (std::vector<uint16_t>{1, 0x1234}));
    auto decodedAsset = decodeReply(encodeReply(asset), RequestVersionInfo(0, AssetVersionInfo));
    ASSERT_TRUE(isReplyOk(decodedAsset) && decodedAsset->asset);
    EXPECT_EQ(decodedAsset->asset->moduleType, 200);
    EXPECT_EQ(decodedAsset->asset->assets.size(), 1u);
    auto decodedSensors = decodeReply(encodeReply(sensors), RequestVersionInfo(0, AngleSensorInfo));
    ASSERT_TRUE(isReplyOk(decodedSensors) && decodedSensors->angleSensors);
    EXPECT_EQ(decodedSensors->angleSensors->sensors.at(0).serial, 0xABCDEu);

    // A kind the node does not have: node and type only, which the tool
    // reads as no record.
    ReplyVersionInfo none;
    none.id = 3;
    none.requestType = AssetVersionInfo;
    EXPECT_EQ(toHex(encodeReply(none)), "03 08");
    auto decodedNone = decodeReply(encodeReply(none), RequestVersionInfo(3, AssetVersionInfo));
    ASSERT_TRUE(isReplyOk(decodedNone));
    EXPECT_FALSE(decodedNone->asset);
}

TEST(ChairSideCodecs, FirmwareRequestsAreReadFromTheToolsBytes)
{
    FUGWriteEnable enable;
    enable.node = 0x21;
    enable.imageType = 2;
    enable.address = 0x10000;
    enable.length = 0x12345;
    FUGWriteEnable readEnable;
    ASSERT_TRUE(decodeRequest(hexBytes("21 00 01 00 00 02 01 23 45"), readEnable));
    EXPECT_EQ(encodePayload(readEnable), encodePayload(enable));
    EXPECT_EQ(readEnable.length, 0x12345u);
    EXPECT_EQ(readEnable.imageType, 2);

    FUGWriteMemory write;
    write.node = 0x21;
    write.offset = 0x40;
    write.data = {0xAA, 0xBB};
    write.checksum = 0x11223344;
    FUGWriteMemory readWrite;
    ASSERT_TRUE(decodeRequest(encodePayload(write), readWrite));
    EXPECT_EQ(readWrite.offset, 0x40u);
    EXPECT_EQ(readWrite.data, write.data);
    EXPECT_EQ(readWrite.checksum, 0x11223344u);
    FUGWriteMemory empty;
    ASSERT_TRUE(decodeRequest(hexBytes("21 00 00 00 00 11 22 33 44"), empty));
    EXPECT_TRUE(empty.data.empty());

    FUGTimeStamp time;
    time.node = 3;
    time.time = stamp(0x12345678);
    FUGTimeStamp readTime;
    ASSERT_TRUE(decodeRequest(encodePayload(time), readTime));
    EXPECT_EQ(readTime.time, time.time);

    FUGWriteEnableReply enableReply;
    enableReply.node = 0x21;
    enableReply.offsetAlignment = 4;
    enableReply.lengthMultiple = 2;
    EXPECT_EQ(toHex(encodeReply(enableReply)), "21 00 00 04 00 02");
    FUGWriteCompleteReply refused;
    refused.node = 0x21;
    refused.acknowledge = 1;
    EXPECT_EQ(decodeReply(encodeReply(refused), FUGWriteComplete())->status, RecvType::Refused);
}

TEST(ChairSideCodecs, LogsAndStatisticsRoundTrip)
{
    EventRecord identified;
    identified.timeStamp = stamp(1000);
    identified.timeStampValid = true;
    identified.nodeName.variant = 108;
    identified.nodeName.moduleKey = 1;
    identified.nodeName.serial = 52001;
    identified.code = 3;
    identified.data = {0x0A, 0x0B};
    EventRecord unidentified;
    unidentified.nodeName.address = 0x21;
    unidentified.code = 2;
    unidentified.subcode = 43;
    ELUpload log;
    log.logType = EventLog;
    log.events = {identified, unidentified};
    const auto decodedLog = decodeReply(encodeReply(log), ELUploadRequest(EventLog));
    ASSERT_TRUE(isReplyOk(decodedLog));
    ASSERT_EQ(decodedLog->events.size(), 2u);
    EXPECT_EQ(decodedLog->events[0].data, identified.data);
    EXPECT_EQ(decodedLog->events[0].nodeName.serial, 52001u);
    EXPECT_EQ(decodedLog->events[1].nodeName.address, 0x21);

    ESUpload errors;
    errors.errorCount = 1;
    errors.errors = {ErrorRecord{3, 1, 1}};
    EXPECT_EQ(toHex(encodeReply(errors)), "00 01 03 01 01 00");

    StatsRecorderReplyValues values;
    values.values = {{1, 12345}, {2, 7}};
    const auto decodedValues = decodeReply(encodeReply(values), StatsRecorderRequestValues());
    ASSERT_TRUE(isReplyOk(decodedValues));
    EXPECT_EQ(decodedValues->values.at(0).value, 12345u);

    StatsRecorderRequestValues asked({1, 2, 3});
    StatsRecorderRequestValues read;
    ASSERT_TRUE(decodeRequest(encodePayload(asked), read));
    EXPECT_EQ(read.ids, asked.ids);
}

TEST(ChairSideCodecs, ServiceConfigurationLiveAndTuningRoundTrip)
{
    ReadTimeReply time;
    time.time = stamp(0x12345678, 0x3FF);
    EXPECT_EQ(toHex(encodeReply(time)), "48 D1 59 E3 FF");

    BenchmarkRequest benchmark(1000, 20);
    BenchmarkRequest readBenchmark;
    ASSERT_TRUE(decodeRequest(hexBytes("00 00 03 E8 00 14"), readBenchmark));
    EXPECT_EQ(readBenchmark.replySize, benchmark.replySize);
    EXPECT_EQ(readBenchmark.secondValue, 20);

    ReplyUserFunctionStatus status;
    status.entries = {UserFunctionStatus{5, 2, 7}};
    EXPECT_EQ(toHex(encodeReply(status)), "01 05 02 07");

    ReplyChairConfigCopyStatus copy;
    copy.copyStatus = 1;
    copy.progress = 40;
    EXPECT_EQ(toHex(encodeReply(copy)), "01 28 00");
    StoreChairConfig store;
    ASSERT_TRUE(decodeRequest(encodePayload(StoreChairConfig(3)), store));
    EXPECT_EQ(store.slot, 3);

    LDStartSession session({{1, 0x0102}, {2, 7}});
    LDStartSession readSession;
    ASSERT_TRUE(decodeRequest(encodePayload(session), readSession));
    ASSERT_EQ(readSession.entries.size(), 2u);
    EXPECT_EQ(readSession.entries[0].streamId, 0x0102);
    LDReplyStreams streams;
    streams.time = 50;
    streams.values = {LDValue{1, 7, -0.5}};
    EXPECT_EQ(toHex(encodeReply(streams)), "00 00 00 32 00 01 01 00 07 FF FF 80 00");

    using namespace ChairTuning;
    GyroTuningStatusData gyro;
    gyro.state = CollectingData;
    gyro.timeRemaining = 9;
    DataResponse<GyroTuning, Status> parsed;
    ASSERT_TRUE(decodeGyroTuningStatus(encodeStatusBody(gyro), parsed.data));
    EXPECT_EQ(parsed.data, gyro);
    SipAndPuffStatusData sip;
    ASSERT_TRUE(decodeSipAndPuffStatus(encodeStatusBody(SipAndPuffStatusData{-1, 2}), sip));
    EXPECT_EQ(sip.pressurePercentage, -1);
    const auto head = decodeTuningRequest(encodePayload(CommandRequest<JoystickShaping, Start>(ByteVector{9})));
    ASSERT_TRUE(head);
    EXPECT_EQ(head->tuningType, JoystickShaping);
    EXPECT_EQ(head->item, Start);
    EXPECT_EQ(head->data, ByteVector{9});
    const auto response = decodeReply(tuningResponsePayload(SipAndPuff, Start, encodeStartBody(CannotStart)),
                                      CommandRequest<SipAndPuff, Start>());
    ASSERT_TRUE(isReplyOk(response));
    EXPECT_EQ(response->result, CannotStart);
}

TEST(ChairSideCodecs, SealedCertificateOpensWithTheSameKey)
{
    const auto key = CertificateCipherKey::fromHex(QString(64, QLatin1Char('7')), QString(32, QLatin1Char('3')));
    ASSERT_TRUE(key);
    DecodedCertificate certificate;
    certificate.format = Certificate::KnownFormat;
    certificate.accessLevel = 16;
    certificate.manufactureYear = 14;
    certificate.manufactureMonth = 2;
    certificate.serial = 74565;
    certificate.description = "Sample dealer   ";
    ReadAccessCertificateReply reply;
    reply.headerA = 1;
    reply.certificateBytes = sealCertificate(certificate, *key);
    ASSERT_EQ(reply.certificateBytes.size(), ReadAccessCertificateReply::CertificateSize);
    EXPECT_NE(reply.certificateBytes, [&] {
        ByteVector plain = certificate.encode();
        plain.resize(112);
        return plain;
    }());
    const ByteVector payload = encodeReply(reply);
    ASSERT_EQ(payload.size(), 114u);

    ByteVector opened(112);
    ASSERT_TRUE(aes256ChainEncrypt(*key, payload.data() + 2, 112, opened.data()));
    const Certificate record = Certificate::fromBytes(opened, payload[0], payload[1]);
    EXPECT_FALSE(record.notDecoded);
    EXPECT_EQ(record.certificate.accessLevel, 16);
    EXPECT_EQ(record.certificate.serial, 74565u);
    EXPECT_EQ(record.certificate.description, "Sample dealer   ");
}

TEST(ChairSideCodecs, PayloadsAChairRefuses)
{
    const struct
    {
        const char* name;
        std::function<bool()> decode;
    } cases[] = {
        {"ToolVersion of 8 bytes", [] { ToolVersion r; return decodeRequest(ByteVector(8), r); }},
        {"mode 2", [] { RequestModeSwitch r; return decodeRequest({2}, r); }},
        {"empty mode switch", [] { RequestModeSwitch r; return decodeRequest({}, r); }},
        {"version info of 1 byte", [] { RequestVersionInfo r; return decodeRequest({1}, r); }},
        {"enable of 8 bytes", [] { FUGWriteEnable r; return decodeRequest(ByteVector(8), r); }},
        {"memory write of 8 bytes", [] { FUGWriteMemory r; return decodeRequest(ByteVector(8), r); }},
        {"complete of 6 bytes", [] { FUGWriteComplete r; return decodeRequest(ByteVector(6), r); }},
        {"time stamp of 5 bytes", [] { FUGTimeStamp r; return decodeRequest(ByteVector(5), r); }},
        {"empty log request", [] { ELUploadRequest r; return decodeRequest({}, r); }},
        {"17 statistic ids",
         [] {
             StatsRecorderRequestValues r;
             ByteVector p(35);
             p[0] = 17;
             return decodeRequest(p, r);
         }},
        {"statistic count 2 with one id", [] { StatsRecorderRequestReset r; return decodeRequest({2, 0, 1}, r); }},
        {"write time of 4 bytes", [] { WriteTime r; return decodeRequest(ByteVector(4), r); }},
        {"user functions count 2 with one id", [] { RequestUserFunctionStatus r; return decodeRequest({2, 1}, r); }},
        {"benchmark of 5 bytes", [] { BenchmarkRequest r; return decodeRequest(ByteVector(5), r); }},
        {"session count 2 with one entry", [] { LDStartSession r; return decodeRequest({0, 2, 1, 0, 7}, r); }},
        {"empty slot request", [] { DeleteChairConfig r; return decodeRequest({}, r); }},
        {"tuning head of 1 byte", [] { return ChairTuning::decodeTuningRequest({1}).has_value(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(c.decode());
    }
}
