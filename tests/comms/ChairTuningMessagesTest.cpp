#include "comms/messages/ChairTuningMessages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using namespace KivoComms::ChairTuning;

namespace {

using GyroStart = CommandRequest<GyroTuning, Start>;
using GyroStop = CommandRequest<GyroTuning, Stop>;
using SipAndPuffStop = CommandRequest<SipAndPuff, Stop>;
using JoystickCapability = CommandRequest<JoystickShaping, AnnounceCapability>;
using GyroStatus = DataRequest<GyroTuning, Status>;
using SipAndPuffStatus = DataRequest<SipAndPuff, Status>;
using JoystickStatus = DataRequest<JoystickShaping, Status>;
using LoadCompensationStatus = DataRequest<LoadCompensation, Status>;

template <typename Request>
auto decode(const char* payload)
{
    return decodeReply(hexBytes(payload), Request());
}

// A 25-byte gyro status body after the head 01 00.
std::string gyroStatus(const char* state)
{
    return std::string("01 00 ") + state
           + " 00 00 00 01 00 00 00 02 00 00 00 03 00 00 00 04 00 00 00 05 FF FF FF FF";
}

} // namespace

TEST(ChairTuningMessages, EveryRequestKindEncodesToItsBytes)
{
    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const ByteVector p = shapingPrefixBytes(0x2A);
    const Case cases[] = {
        {"ALC capability", encodePayload(CommandRequest<LoadCompensation, AnnounceCapability>()), "00 00"},
        {"ALC start", encodePayload(CommandRequest<LoadCompensation, Start>()), "00 01"},
        {"gyro capability", encodePayload(CommandRequest<GyroTuning, AnnounceCapability>()), "01 00"},
        {"gyro start", encodePayload(CommandRequest<GyroTuning, Start>()), "01 01"},
        {"gyro stop", encodePayload(CommandRequest<GyroTuning, Stop>()), "01 02"},
        {"sip and puff capability", encodePayload(CommandRequest<SipAndPuff, AnnounceCapability>()), "02 00"},
        {"sip and puff start", encodePayload(CommandRequest<SipAndPuff, Start>()), "02 01"},
        {"sip and puff stop", encodePayload(CommandRequest<SipAndPuff, Stop>()), "02 02"},
        {"joystick capability", encodePayload(CommandRequest<JoystickShaping, AnnounceCapability>(p)), "03 00 2A"},
        {"joystick start", encodePayload(CommandRequest<JoystickShaping, Start>(p)), "03 01 2A"},
        {"joystick stop", encodePayload(CommandRequest<JoystickShaping, Stop>(p)), "03 02 2A"},
        {"ALC status", encodePayload(DataRequest<LoadCompensation, Status>()), "00 00"},
        {"gyro status", encodePayload(DataRequest<GyroTuning, Status>()), "01 00"},
        {"sip and puff status", encodePayload(DataRequest<SipAndPuff, Status>()), "02 00"},
        {"joystick status carries the prefix too", encodePayload(DataRequest<JoystickShaping, Status>(p)), "03 00 2A"},
    };
    static_assert(std::tuple_size_v<CommandRequestKinds> + std::tuple_size_v<DataRequestKinds> == 15);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
    const auto packet = makePacket(std::make_unique<JoystickStatus>(p));
    EXPECT_EQ(packet->request->type, 0x3B);
    EXPECT_EQ(packet->request->timeoutMs, 20u);
    EXPECT_TRUE(packet->request->resendAllowed);
}

TEST(ChairTuningMessages, StartResponseTakesItsResultByte)
{
    struct Case {
        const char* payload;
        int32_t status;
        int32_t result;
    };
    const Case cases[] = {
        {"01 01", 0, Started},
        {"01 01 00", 0, Started},
        {"01 01 01", 0, CannotStart},
        {"01 01 07 01", 0, CannotStart}, // two bytes: the second counts
        {"01 01 07 00", 0, Started},
        {"01 01 07", 3, CannotStart},
        {"01 01 02", 3, CannotStart},
        {"01 01 07 02", 3, CannotStart},
        {"01 01 00 00 00", 3, Started}, // three bytes: the first is taken, the length refused
        {"01 01 01 00 00", 3, CannotStart},
        {"02 01", 3, CannotStart}, // another tuning type
        {"01 02", 3, CannotStart}, // another command
        {"01", 3, CannotStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto response = decode<GyroStart>(c.payload);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->result, c.result);
    }
    EXPECT_STREQ(startResultName(decode<GyroStart>("01 01 01")->result), "CannotStart");
}

TEST(ChairTuningMessages, StopResponseIsExactlyOneByte)
{
    EXPECT_EQ(decode<GyroStop>("01 02 09")->status, 0);
    EXPECT_EQ(decode<GyroStop>("01 02")->status, 3);
    EXPECT_EQ(decode<GyroStop>("01 02 00 00")->status, 3);
    EXPECT_EQ(decode<SipAndPuffStop>("02 02 00")->status, 0);
}

TEST(ChairTuningMessages, CapabilityIsTheLastBodyByte)
{
    struct Case {
        const char* payload;
        int32_t status;
        int32_t capability;
    };
    const Case cases[] = {
        {"03 00 09 02", 0, Disabled}, {"03 00 01", 0, SupportedDisabled}, {"03 00 00", 0, SupportedEnabled},
        {"03 00 05 01", 0, SupportedDisabled}, {"03 00", 3, Disabled}, {"03 00 03", 3, Disabled},
        {"03 00 00 03", 3, Disabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto response = decode<JoystickCapability>(c.payload);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->capability, c.capability);
    }
}

TEST(ChairTuningMessages, GyroStatusNeedsTwentyFiveBytesAndAKnownState)
{
    const auto response = decode<GyroStatus>(gyroStatus("03").c_str());
    ASSERT_EQ(response->status, 0);
    const GyroTuningStatusData& data = response->data;
    EXPECT_EQ(data.state, CollectingData);
    EXPECT_EQ(data.turnDemandPerDps, 1u);
    EXPECT_EQ(data.rotationalOffsetX, 2u);
    EXPECT_EQ(data.rotationalOffsetY, 3u);
    EXPECT_EQ(data.currentDps, 4u);
    EXPECT_EQ(data.currentTurnDemand, 5u);
    EXPECT_EQ(data.timeRemaining, 0xFFFFFFFFu);
    EXPECT_EQ(decode<GyroStatus>(gyroStatus("FF").c_str())->data.state, Error);

    const std::string shortBody = gyroStatus("03").substr(0, gyroStatus("03").size() - 3); // 24 bytes
    for (const std::string& payload : {shortBody, gyroStatus("06"), gyroStatus("03") + " 00"}) {
        SCOPED_TRACE(payload);
        const auto bad = decode<GyroStatus>(payload.c_str());
        EXPECT_EQ(bad->status, 3);
        EXPECT_EQ(bad->data, GyroTuningStatusData());
    }
}

TEST(ChairTuningMessages, SipAndPuffValueIsTruncatedTowardZero)
{
    struct Case {
        const char* payload;
        int32_t status;
        int32_t pressure;
        uint8_t state;
    };
    const Case cases[] = {
        {"02 00 00 32 80 00 03", 0, 50, 3}, // 50.5
        {"02 00 FF FF 80 00 03", 0, 0, 3},  // -0.5
        {"02 00 FF FE 80 00 04", 0, -1, 4}, // -1.5
        {"02 00 00 02 C0 00 01", 0, 2, 1},  // 2.75
        {"02 00 00 00 80 00 00", 0, 0, 0},  // 0.5
        {"02 00 FF FE 80 00", 3, 10, 0},
        {"02 00 FF FE 80 00 04 00", 3, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto response = decode<SipAndPuffStatus>(c.payload);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->data.pressurePercentage, c.pressure);
        EXPECT_EQ(response->data.state, c.state);
    }
}

TEST(ChairTuningMessages, JoystickShapingStatusEchoesThePrefixBeforeTheTwoPositions)
{
    const auto response = decode<JoystickStatus>("03 00 02 00 01 80 00 FF FF C0 00");
    ASSERT_EQ(response->status, 0);
    EXPECT_EQ(response->data.prefix, 2);
    EXPECT_DOUBLE_EQ(response->data.joystickX, 1.5);
    EXPECT_DOUBLE_EQ(response->data.joystickY, -0.25);
    EXPECT_EQ(decode<JoystickStatus>("03 00 02 00 01 80 00 FF FF C0")->status, 3);
}

TEST(ChairTuningMessages, LoadCompensationStatusChecksBothMotorStates)
{
    const auto response = decode<LoadCompensationStatus>("00 00 01 FF 32 64 00 00 01 00 00 00 02 00");
    ASSERT_EQ(response->status, 0);
    EXPECT_EQ(response->data.m1Status, NotEnoughSpeed);
    EXPECT_EQ(response->data.m2Status, InProgress);
    EXPECT_EQ(response->data.m1Progress, 50);
    EXPECT_EQ(response->data.m2Progress, 100);
    EXPECT_EQ(response->data.m1EstimatedResistance, 256u);
    EXPECT_EQ(response->data.m2EstimatedResistance, 512u);

    const auto badM1 = decode<LoadCompensationStatus>("00 00 04 01 32 64 00 00 01 00 00 00 02 00");
    EXPECT_EQ(badM1->status, 3);
    EXPECT_EQ(badM1->data, ALCTuningStatusData());
    const auto badM2 = decode<LoadCompensationStatus>("00 00 03 04 32 64 00 00 01 00 00 00 02 00");
    EXPECT_EQ(badM2->status, 3);
    EXPECT_EQ(badM2->data.m1Status, TooMuchMotor);
    EXPECT_EQ(badM2->data.m1EstimatedResistance, 0u);
    EXPECT_EQ(decode<LoadCompensationStatus>("00 00 01 FF 32 64 00 00 01 00 00 00 02")->status, 3);
}

TEST(ChairTuningMessages, EveryEnumerationHasItsTexts)
{
    struct Case {
        const char* (*name)(int);
        int value;
        const char* text;
    };
    const Case cases[] = {
        {tuningTypeName, 0, "LoadCompensation"}, {tuningTypeName, 3, "JoystickShaping"}, {tuningTypeName, 4, ""},
        {commandName, 0, "AnnounceCapability"},  {commandName, 2, "Stop"},               {commandName, -1, ""},
        {dataIdName, 0, "Status"},               {dataIdName, 1, ""},                      {startResultName, 1, "CannotStart"},
        {capabilityName, 1, "SupportedDisabled"}, {capabilityName, 3, ""},
        {gyroCalibrationStateName, 0, "NotInCalibrationMode"}, {gyroCalibrationStateName, 4, "Decelerating"},
        {gyroCalibrationStateName, 255, "Error"},     {gyroCalibrationStateName, 6, ""},
        {alcMotorStatusName, 2, "NotEnoughMotor"}, {alcMotorStatusName, 255, "InProgress"},
        {alcMotorStatusName, 4, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.name(c.value), c.text);
    }
}

TEST(ChairTuningMessages, EveryInstanceDecodesThroughTheReplyRule)
{
    const auto packet = makePacket(std::make_unique<SipAndPuffStatus>());
    packet->fromRaw(packet.get(), 0x3C, hexBytes("02 00 FF FE 80 00 04"), packet->request.get());
    const auto response = packet->takeReply<SipAndPuffStatus::Reply>();
    ASSERT_TRUE(isReplyOk(response));
    EXPECT_EQ(response->data.pressurePercentage, -1);

    // The status of another instance is refused by its head bytes.
    const auto other = makePacket(std::make_unique<GyroStatus>());
    other->fromRaw(other.get(), 0x3C, hexBytes("02 00 FF FE 80 00 04"), other->request.get());
    EXPECT_EQ(other->reply->status, 3);
}

TEST(ChairTuningMessages, RepliesOfAnotherTypeKeepTheirDefaultsAndSayWhatCame)
{
    struct Case {
        const char* name;
        uint8_t type;
        const char* payload;
        int32_t status;
        int gsrCode; // -1: none attached
    };
    const Case cases[] = {
        {"expected", 0x3A, "01 01 00", 0, -1},
        {"general status", 0x17, "39 07", 1, 7},
        {"programming status", 0x24, "05", 2, 5},
        {"another type", 0x58, "01 01 00", 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto packet = makePacket(std::make_unique<GyroStart>());
        packet->fromRaw(packet.get(), c.type, hexBytes(c.payload), packet->request.get());
        const std::string text = packet->replyToString(packet.get());
        const auto reply = packet->takeReply<GyroStart::Reply>();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(replyOk(reply), c.status == 0);
        if (c.gsrCode < 0) {
            EXPECT_FALSE(reply->gsr);
            EXPECT_EQ(reply->result, Started);
            EXPECT_EQ(text, "CommandResponse[GyroTuning;Start] Started");
            continue;
        }
        ASSERT_TRUE(reply->gsr);
        EXPECT_EQ(reply->gsr->statusCode, c.gsrCode);
        EXPECT_EQ(reply->result, CannotStart);
        EXPECT_EQ(text.rfind("ERROR: ", 0), 0u) << text;
    }
    EXPECT_FALSE(replyOk(std::unique_ptr<GyroStart::Reply>()));
    // Tuning requests have no text: the link writes no request line for them.
    const auto joystick = makePacket(std::make_unique<JoystickStatus>(shapingPrefixBytes(1)));
    EXPECT_EQ(joystick->requestToString(joystick.get()), "");
}
