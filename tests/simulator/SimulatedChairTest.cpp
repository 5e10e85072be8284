// The simulated chair fed frame by frame, without a link: its answers to
// each request, its refusals and the outputs of each scripted fault.
#include "ChairExchange.h"

#include "tests/comms/HexBytes.h"

#include "simulator/SimulatedChair.h"

#include "comms/messages/Messages.h"

#include "KivoCommon/AesChain.h"

#include <gtest/gtest.h>

using namespace KivoChairSim;
using namespace KivoComms;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

using ChairExchange::exchange;
using ChairExchange::frame;
using ChairExchange::request;

RawPacket onlyFrame(const ChairOutputs& outputs)
{
    EXPECT_EQ(outputs.size(), 1u);
    return outputs.empty() ? RawPacket() : RawPacket(outputs[0].bytes);
}

} // namespace

TEST(SimulatedChair, HandshakeReportsModePowerAndKeyNode)
{
    SimulatedChair chair;
    auto reply = exchange(chair, ToolVersion());
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->payloadLength, 12);
    EXPECT_TRUE(reply->powered);
    EXPECT_FALSE(reply->firmwareUpgradeMode);
    EXPECT_EQ(reply->programming, 3);
    EXPECT_EQ(reply->bluetoothController, 16);

    chair.setMode(0);
    chair.setPowered(false);
    chair.setProgrammingLock(true);
    reply = exchange(chair, ToolVersion());
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_TRUE(reply->firmwareUpgradeMode);
    EXPECT_FALSE(reply->powered);
    EXPECT_TRUE(reply->programmingLock);
    const auto heartbeat = exchange(chair, Heartbeat());
    ASSERT_TRUE(isReplyOk(heartbeat));
    EXPECT_FALSE(heartbeat->power);
    EXPECT_TRUE(heartbeat->firmwareUpgrade);
}

TEST(SimulatedChair, NodeListAndVersionInformationComeFromTheProfile)
{
    SimulatedChair chair;
    const auto nodes = exchange(chair, RequestNodeId());
    ASSERT_TRUE(isReplyOk(nodes));
    ASSERT_EQ(nodes->entries.size(), 4u);
    for (const NodeIdEntry& entry : nodes->entries) {
        EXPECT_TRUE(entry.name.nameManagementSupported);
        const auto version = exchange(chair, RequestVersionInfo(entry.nodeId, VersionInformation::NodeVersionInfo));
        ASSERT_TRUE(isReplyOk(version) && version->nodeVersion);
        EXPECT_EQ(version->id, entry.nodeId);
        EXPECT_EQ(version->nodeVersion->hardwareVariant, entry.name.hardwareVariant);
    }
    const auto parameters = exchange(chair, RequestVersionInfo(1, VersionInformation::HardwareParameters));
    ASSERT_TRUE(isReplyOk(parameters) && parameters->hardwareParameters);
    const auto& list = parameters->hardwareParameters->parameters;
    const auto blockSize = std::find_if(list.begin(), list.end(), [](const auto& p) { return p.id == 116; });
    ASSERT_NE(blockSize, list.end());
    EXPECT_EQ(blockSize->value, 4096);

    // The power module's angle sensors are busy on the first request of a link.
    const auto busy = exchange(chair, RequestVersionInfo(1, VersionInformation::AngleSensorInfo));
    ASSERT_TRUE(isReplyOk(busy) && busy->angleSensors);
    EXPECT_EQ(busy->angleSensors->status, 1);
    EXPECT_TRUE(busy->angleSensors->sensors.empty());
    const auto ready = exchange(chair, RequestVersionInfo(1, VersionInformation::AngleSensorInfo));
    ASSERT_TRUE(isReplyOk(ready) && ready->angleSensors);
    EXPECT_EQ(ready->angleSensors->status, 0);
    EXPECT_EQ(ready->angleSensors->sensors.size(), 1u);
    chair.linkOpened();
    EXPECT_EQ(exchange(chair, RequestVersionInfo(1, VersionInformation::AngleSensorInfo))->angleSensors->status, 1);

    // No such node on the bus: the key reports a CAN time-out.
    const auto missing = exchange(chair, RequestVersionInfo(99, VersionInformation::NodeVersionInfo));
    ASSERT_TRUE(missing && missing->gsr);
    EXPECT_EQ(missing->gsr->statusCode, GenericStatusResponse::CanBusTimeout);
}

TEST(SimulatedChair, ModeSwitchAnswersThenRebootsAway)
{
    SimulatedChair chair;
    const ChairOutputs outputs = chair.receive(request(RequestModeSwitch(RequestModeSwitch::FirmwareUpgradeMode)));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(toHex(RawPacket(outputs[0].bytes).payload()), "07 00");
    EXPECT_EQ(outputs[1].kind, ChairOutput::Kind::Close);
    EXPECT_EQ(outputs[1].offline, milliseconds(500));
    EXPECT_EQ(chair.mode(), 0);
}

// A chair slow to go down takes a heartbeat sent between the switch's
// answer and the close, and never answers it.
TEST(SimulatedChair, ASlowRebootAnswersTheSwitchButNothingUntilTheLinkCloses)
{
    SimulatedChair chair;
    chair.addFault(ChairFault::slowReboot(RequestModeSwitch::Type, 1500));
    const ChairOutputs outputs = chair.receive(request(RequestModeSwitch(RequestModeSwitch::FirmwareUpgradeMode)));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[0].kind, ChairOutput::Kind::Send);
    EXPECT_LT(outputs[0].delay, milliseconds(1500));
    EXPECT_EQ(toHex(RawPacket(outputs[0].bytes).payload()), "07 00");
    EXPECT_EQ(outputs[1].kind, ChairOutput::Kind::Close);
    EXPECT_EQ(outputs[1].delay, outputs[0].delay + milliseconds(1500));
    EXPECT_EQ(outputs[1].offline, milliseconds(500));
    EXPECT_EQ(chair.mode(), 0);

    EXPECT_TRUE(chair.receive(frame(Heartbeat::Type)).empty());
    EXPECT_EQ(chair.requestCount(Heartbeat::Type), 1u);
    // Back from the reboot, it answers again.
    chair.linkClosed();
    chair.linkOpened();
    EXPECT_EQ(chair.receive(frame(Heartbeat::Type)).size(), 1u);
}

// A late link loss reboots on time; only the radio hears of the old link's
// end later, and the answer is not held back by it.
TEST(SimulatedChair, ALateLinkLossRebootsOnTimeAndLeavesTheLinkToTheRadio)
{
    SimulatedChair chair;
    chair.addFault(ChairFault::lateLinkLoss(RequestModeSwitch::Type, 2000));
    const ChairOutputs outputs = chair.receive(request(RequestModeSwitch(RequestModeSwitch::FirmwareUpgradeMode)));
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(toHex(RawPacket(outputs[0].bytes).payload()), "07 00");
    EXPECT_LT(outputs[0].delay, milliseconds(2000));
    EXPECT_EQ(outputs[1].kind, ChairOutput::Kind::Close);
    EXPECT_EQ(outputs[1].delay, outputs[0].delay);
    EXPECT_EQ(outputs[1].offline, milliseconds(500));
    EXPECT_EQ(outputs[1].linger, milliseconds(2000));
    EXPECT_EQ(chair.mode(), 0);
}

TEST(SimulatedChair, ClockKeepsItsOffsetAndTakesWrites)
{
    SimulatedChair chair;
    chair.setClockOffsetMs(10000);
    const auto time = exchange(chair, ReadTime());
    ASSERT_TRUE(isReplyOk(time));
    const qint64 off = QDateTime::currentDateTimeUtc().msecsTo(time->time.toDateTime());
    EXPECT_NEAR(off, 10000, 1500);
    const auto written = exchange(chair, WriteTime(TimeStamp::fromDateTime(QDateTime::currentDateTimeUtc())));
    ASSERT_TRUE(isReplyOk(written));
    EXPECT_EQ(written->requestType, WriteTime::Type);
    EXPECT_EQ(written->statusCode, 0);
    EXPECT_LT(std::abs(chair.clockOffsetMs()), 1500);
}

TEST(SimulatedChair, BrokenFramesAreRefusedInSilence)
{
    SimulatedChair chair;
    ByteVector badCrc = frame(0x10);
    badCrc[5] ^= 0x01;
    const ByteVector cases[] = {
        badCrc,
        hexBytes("F0 10 F1 00 00 5E ED BB 61 F0"),     // bad escape
        hexBytes("F0 10 00 05 5E ED BB 61 F0"),        // length says 5
        hexBytes("F0 10 F0"),                          // too short
    };
    for (const ByteVector& bytes : cases) {
        SCOPED_TRACE(toHex(bytes));
        EXPECT_TRUE(chair.receive(bytes).empty());
    }
    EXPECT_EQ(chair.brokenFrames(), 4u);
    EXPECT_EQ(chair.requestCount(), 0u);
    EXPECT_EQ(chair.refusals().size(), 4u);
    // A frame in two pieces is one request.
    const ByteVector heartbeat = frame(0x10);
    EXPECT_TRUE(chair.receive(ByteVector(heartbeat.begin(), heartbeat.begin() + 4)).empty());
    EXPECT_EQ(chair.receive(ByteVector(heartbeat.begin() + 4, heartbeat.end())).size(), 1u);
}

TEST(SimulatedChair, UnknownTypesAndUnusablePayloadsGetWhatTheProfileSays)
{
    SimulatedChair chair;
    RawPacket reply = onlyFrame(chair.receive(frame(0x70, {1, 2})));
    EXPECT_EQ(reply.type(), GenericStatusResponse::Type);
    EXPECT_EQ(toHex(reply.payload()), "70 01");
    reply = onlyFrame(chair.receive(frame(RequestVersionInfo::Type, {1})));
    EXPECT_EQ(toHex(reply.payload()), "05 01");
    chair.setUnknownRequests(ChairProfile::UnknownRequests::Silence);
    EXPECT_TRUE(chair.receive(frame(0x70)).empty());
    EXPECT_GE(chair.refusals().size(), 3u);
}

TEST(SimulatedChair, CertificateIsSealedWithTheConfiguredKey)
{
    SimulatedChair chair;
    const auto key = CertificateCipherKey::fromHex(QString(64, QLatin1Char('a')), QString(32, QLatin1Char('b')));
    chair.setCertificateKey(*key);
    const auto reply = exchange(chair, ReadAccessCertificate());
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_EQ(reply->certificateBytes.size(), 112u);
    ByteVector opened(112);
    ASSERT_TRUE(aes256ChainEncrypt(*key, reply->certificateBytes.data(), 112, opened.data()));
    const Certificate record = Certificate::fromBytes(opened, reply->headerA, reply->headerB);
    EXPECT_EQ(record.userAccessLevel(), Enums::AccessLevel_Dealer);
    EXPECT_EQ(record.certificate.description, "Sample dealer   ");
}

TEST(SimulatedChair, DiagnosticsConfigurationsAndLiveStreamsFollowTheState)
{
    SimulatedChair chair;
    EXPECT_EQ(exchange(chair, ESUploadRequest())->errors.size(), 1u);
    EXPECT_EQ(exchange(chair, ELUploadRequest(EventLog))->events.size(), 2u);
    EXPECT_EQ(exchange(chair, ELClearLog(EventLog))->statusCode, 0);
    EXPECT_TRUE(exchange(chair, ELUploadRequest(EventLog))->events.empty());
    const auto values = exchange(chair, StatsRecorderRequestValues({1, 2, 999}));
    ASSERT_TRUE(isReplyOk(values));
    EXPECT_EQ(values->values.size(), 2u);
    EXPECT_EQ(exchange(chair, StatsRecorderRequestReset({1}))->resetIds, std::vector<uint16_t>{1});
    EXPECT_EQ(exchange(chair, StatsRecorderRequestValues({1}))->values.at(0).value, 0u);

    EXPECT_EQ(exchange(chair, RequestValidChairConfigs())->validSlots, 0x03);
    EXPECT_EQ(exchange(chair, RequestChairConfigName(2))->name, "Outdoor");
    EXPECT_EQ(exchange(chair, StoreChairConfig(4))->statusCode, 0);
    std::vector<int32_t> copy;
    for (int i = 0; i < 6; ++i)
        copy.push_back(exchange(chair, RequestChairConfigCopyStatus())->copyStatus);
    EXPECT_EQ(copy, (std::vector<int32_t>{1, 1, 1, 1, 2, 0}));
    EXPECT_EQ(exchange(chair, RequestValidChairConfigs())->validSlots, 0x0B);
    // A restore copies too.
    EXPECT_EQ(exchange(chair, RestoreChairConfig(2))->statusCode, 0);
    copy.clear();
    for (int i = 0; i < 6; ++i)
        copy.push_back(exchange(chair, RequestChairConfigCopyStatus())->copyStatus);
    EXPECT_EQ(copy, (std::vector<int32_t>{1, 1, 1, 1, 2, 0}));
    EXPECT_EQ(exchange(chair, DeleteChairConfig(1))->programmingStatus, 0);
    EXPECT_EQ(exchange(chair, RequestValidChairConfigs())->validSlots, 0x0A);

    EXPECT_TRUE(exchange(chair, LDRequestStreams())->gsr);
    EXPECT_EQ(exchange(chair, LDStartSession({{1, 3}, {2, 10}}))->statusCode, 0);
    const auto first = exchange(chair, LDRequestStreams());
    const auto second = exchange(chair, LDRequestStreams());
    ASSERT_TRUE(isReplyOk(first) && isReplyOk(second));
    EXPECT_EQ(first->values.size(), 2u);
    EXPECT_EQ(second->time - first->time, 50u);
    EXPECT_NE(first->values[0].value, second->values[0].value);
    EXPECT_EQ(exchange(chair, LDStopSession())->statusCode, 0);

    using namespace ChairTuning;
    EXPECT_EQ(exchange(chair, CommandRequest<GyroTuning, AnnounceCapability>())->capability, SupportedEnabled);
    EXPECT_EQ(exchange(chair, CommandRequest<GyroTuning, Start>())->result, Started);
    EXPECT_EQ(exchange(chair, DataRequest<GyroTuning, Status>())->data.state, WaitingForUserInput);
    EXPECT_TRUE(isReplyOk(exchange(chair, CommandRequest<GyroTuning, Stop>())));
    EXPECT_EQ(exchange(chair, DataRequest<GyroTuning, Status>())->data.state, NotInCalibrationMode);
    EXPECT_TRUE(isReplyOk(exchange(chair, DataRequest<LoadCompensation, Status>())));

    EXPECT_EQ(exchange(chair, SetFriendlyName("Bob's chair"))->statusCode, 0);
    EXPECT_EQ(chair.friendlyName(), "Bob's chair");
    EXPECT_EQ(exchange(chair, BenchmarkRequest(1000, 20))->data.size(), 1000u);
    EXPECT_EQ(exchange(chair, RequestUserFunctionStatus(1))->entries.at(0).value, 1);
}

TEST(SimulatedChair, FaultsHitTheNthRequestOfTheirType)
{
    SimulatedChair chair;
    chair.addFault(ChairFault::silence(Heartbeat::Type).nth(2).times(2));
    std::vector<std::size_t> answered;
    for (int i = 0; i < 5; ++i)
        answered.push_back(chair.receive(frame(Heartbeat::Type)).size());
    EXPECT_EQ(answered, (std::vector<std::size_t>{1, 0, 0, 1, 1}));
    // Other types count separately.
    chair.addFault(ChairFault::replyInstead(0x22, 0x23, {0x00, 0x50}).nth(2));
    chair.receive(frame(Heartbeat::Type));
    EXPECT_EQ(toHex(onlyFrame(chair.receive(frame(0x22, {0}))).payload()), "22 01");
    EXPECT_EQ(toHex(onlyFrame(chair.receive(frame(0x22, {0}))).payload()), "00 50");
}

TEST(SimulatedChair, EachFaultShapesTheAnswer)
{
    SimulatedChair chair;
    const ByteVector heartbeat = frame(Heartbeat::Type);

    chair.addFault(ChairFault::split(Heartbeat::Type, 30));
    ChairOutputs outputs = chair.receive(heartbeat);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(outputs[1].delay - outputs[0].delay, milliseconds(30));
    ByteVector joined = outputs[0].bytes;
    joined.insert(joined.end(), outputs[1].bytes.begin(), outputs[1].bytes.end());
    EXPECT_EQ(RawPacket(joined).status(), RawPacket::Ok);
    EXPECT_EQ(RawPacket(outputs[0].bytes).status(), RawPacket::Incomplete);

    chair.addFault(ChairFault::corruptCrc(Heartbeat::Type));
    EXPECT_EQ(onlyFrame(chair.receive(heartbeat)).status(), RawPacket::CrcMismatch);
    chair.addFault(ChairFault::corruptEscape(Heartbeat::Type));
    EXPECT_EQ(onlyFrame(chair.receive(heartbeat)).status(), RawPacket::BadEscape);
    chair.addFault(ChairFault::wrongType(Heartbeat::Type, 0x02));
    EXPECT_EQ(onlyFrame(chair.receive(heartbeat)).type(), 0x02);
    chair.addFault(ChairFault::generalStatus(Heartbeat::Type, 6).after(300));
    outputs = chair.receive(heartbeat);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].delay, milliseconds(300));
    EXPECT_EQ(toHex(RawPacket(outputs[0].bytes).payload()), "10 06");
    chair.addFault(ChairFault::programmingStatus(Heartbeat::Type, 49));
    EXPECT_EQ(toHex(onlyFrame(chair.receive(heartbeat)).payload()), "31");
    chair.addFault(ChairFault::late(Heartbeat::Type, 1500));
    EXPECT_EQ(chair.receive(heartbeat).at(0).delay, milliseconds(1500));

    chair.addFault(ChairFault::lengthFFFF(Heartbeat::Type));
    const RawPacket long_ = onlyFrame(chair.receive(heartbeat));
    EXPECT_EQ(long_.status(), RawPacket::Ok);
    EXPECT_EQ(long_.length(), 0xFFFF);
    EXPECT_EQ(long_.payload().size(), 16u);

    chair.addFault(ChairFault::dropLink(Heartbeat::Type, 300));
    outputs = chair.receive(heartbeat);
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0].kind, ChairOutput::Kind::Close);
    EXPECT_EQ(outputs[0].delay, milliseconds(300));

    chair.addFault(ChairFault::dropMidReply(Heartbeat::Type));
    outputs = chair.receive(heartbeat);
    ASSERT_EQ(outputs.size(), 2u);
    EXPECT_EQ(RawPacket(outputs[0].bytes).status(), RawPacket::Incomplete);
    EXPECT_EQ(outputs[1].kind, ChairOutput::Kind::Close);

    chair.addFault(ChairFault::blobNotReady());
    EXPECT_EQ(toHex(onlyFrame(chair.receive(frame(0x20, hexBytes("01 01 01 80 00 05")))).payload()),
              "01 31 01 80 00 05 00 00");
}

TEST(SimulatedChair, StatusInsteadLeavesTheStateUnlessCarriedOut)
{
    SimulatedChair chair;
    chair.addFault(ChairFault::generalStatus(ELClearLog::Type, 1));
    EXPECT_EQ(exchange(chair, ELClearLog(EventLog))->statusCode, 1);
    EXPECT_EQ(exchange(chair, ELUploadRequest(EventLog))->events.size(), 2u);
    chair.addFault(ChairFault::generalStatus(ELClearLog::Type, 1).carriedOut());
    EXPECT_EQ(exchange(chair, ELClearLog(EventLog))->statusCode, 1);
    EXPECT_TRUE(exchange(chair, ELUploadRequest(EventLog))->events.empty());
}

TEST(SimulatedChair, LinkDropsAfterTheCountedReply)
{
    SimulatedChair chair;
    chair.dropLinkAfterReplies(3);
    std::vector<std::size_t> outputs;
    for (int i = 0; i < 4; ++i)
        outputs.push_back(chair.receive(frame(Heartbeat::Type)).size());
    EXPECT_EQ(outputs, (std::vector<std::size_t>{1, 1, 2, 1}));
}

TEST(SimulatedChair, AnotherModuleAndAnotherToolsEditShowInTheNextAnswers)
{
    SimulatedChair chair;
    ASSERT_TRUE(chair.setNodeSerial(1, 99001));
    EXPECT_FALSE(chair.setNodeSerial(42, 1));
    const auto nodes = exchange(chair, RequestNodeId());
    ASSERT_TRUE(isReplyOk(nodes));
    for (const NodeIdEntry& entry : nodes->entries)
        EXPECT_EQ(entry.name.serial == 99001u, entry.nodeId == 1) << int(entry.nodeId);

    // A chair-wide scalar changes where it lives; an id without a place is
    // refused and the store keeps no trace of it.
    const uint32_t chairWide = 0x01000014;
    const auto before = chair.store().scalar(chairWide);
    ASSERT_TRUE(before);
    EXPECT_EQ(chair.changeStoredScalar(chairWide, *before + 1), ParameterStore::Accepted);
    EXPECT_EQ(chair.store().scalar(chairWide), *before + 1);
    EXPECT_EQ(chair.changeStoredScalar(0x01ABCDEF, 1), ParameterStore::MissingObject);
    EXPECT_FALSE(chair.store().scalar(0x01ABCDEF));
}

TEST(SimulatedChair, LinkModelDelaysEachAnswerByLatencyAndBytes)
{
    SimulatedChair chair;
    chair.setLinkModel(LinkModel::of(milliseconds(30), 1000000));
    const ChairOutputs outputs = chair.receive(frame(Heartbeat::Type));
    ASSERT_EQ(outputs.size(), 1u);
    // 9 request bytes and 25 reply bytes at 1 Mbit/s: 272 us.
    const std::size_t bytes = frame(Heartbeat::Type).size() + outputs[0].bytes.size();
    EXPECT_EQ(outputs[0].delay, milliseconds(30) + microseconds(bytes * 8));
}

TEST(SimulatedChair, LockedToolVersionRepliesCountDownAndThePinnedClockHolds)
{
    SimulatedChair chair;
    chair.lockNextToolVersionReplies(2);
    EXPECT_TRUE(exchange(chair, ToolVersion())->programmingLock);
    EXPECT_TRUE(exchange(chair, ToolVersion())->programmingLock);
    EXPECT_FALSE(exchange(chair, ToolVersion())->programmingLock);

    const QDateTime pinned = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.250Z"), Qt::ISODateWithMs);
    chair.setWallClock([pinned] { return pinned; });
    chair.setClockOffsetMs(3001);
    EXPECT_EQ(exchange(chair, ReadTime())->time.toDateTime(), pinned.addMSecs(3001));
    ASSERT_TRUE(exchange(chair, WriteTime(TimeStamp::fromDateTime(pinned))));
    EXPECT_EQ(chair.clockOffsetMs(), 0);

    HeartbeatReply heartbeat;
    heartbeat.diagnosticsSequence = 7;
    chair.setHeartbeat(heartbeat);
    EXPECT_EQ(exchange(chair, Heartbeat())->diagnosticsSequence, 7);
}
