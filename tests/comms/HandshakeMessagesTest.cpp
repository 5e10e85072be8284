#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

namespace {

std::unique_ptr<InterfaceVersion> interfaceVersion(const char* hex)
{
    return decodeReply(hexBytes(hex), ToolVersion());
}

std::unique_ptr<HeartbeatReply> heartbeat(const char* hex)
{
    return decodeReply(hexBytes(hex), Heartbeat());
}

} // namespace

TEST(HandshakeMessages, RequestsEncodeToTheirFixedBytes)
{
    EXPECT_EQ(toHex(encodePayload(ToolVersion())), "00 00 01 00 00 00 00 00 00");
    EXPECT_EQ(toHex(encodePayload(RequestModeSwitch(RequestModeSwitch::FirmwareUpgradeMode))), "00");
    EXPECT_EQ(toHex(encodePayload(RequestModeSwitch(RequestModeSwitch::NormalMode))), "01");
    const RequestNodeId nodes;
    const Heartbeat beat;
    EXPECT_TRUE(PacketFunctions::toRaw<RequestNodeId>(&nodes).empty());
    EXPECT_TRUE(PacketFunctions::toRaw<Heartbeat>(&beat).empty());
}

TEST(HandshakeMessages, InterfaceVersionReadsTheBytesItsLengthCarries)
{
    struct Case {
        const char* payload;
        int32_t status;
        uint8_t tuning, statistics, remoteData, bluetooth, length;
    };
    const Case cases[] = {
        {"01 02 00 03 04 05 06", 3, 0xFF, 0xFF, 0xFF, 0, 0},
        {"01 02 00 03 04 05 06 07", 0, 0xFF, 0xFF, 0xFF, 0, 8},
        {"01 02 00 03 04 05 06 07 08 09", 0, 0xFF, 0xFF, 0xFF, 0, 10},
        {"01 02 00 03 04 05 06 07 08 09 0A", 0, 8, 9, 10, 0, 11},
        {"01 02 00 03 04 05 06 07 08 09 0A 0B", 0, 8, 9, 10, 11, 12},
        {"01 02 00 03 04 05 06 07 08 09 0A 0B 0C", 0, 8, 9, 10, 11, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto reply = interfaceVersion(c.payload);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->chairTuning, c.tuning);
        EXPECT_EQ(reply->statistics, c.statistics);
        EXPECT_EQ(reply->remoteData, c.remoteData);
        EXPECT_EQ(reply->bluetoothController, c.bluetooth);
        EXPECT_EQ(reply->payloadLength, c.length);
        if (c.status == 0) {
            EXPECT_EQ(reply->protocolVersion, 0x0102);
            EXPECT_EQ(reply->connectionManagement, 3);
            EXPECT_EQ(reply->modeSwitch, 4);
            EXPECT_EQ(reply->firmwareUpgrade, 5);
            EXPECT_EQ(reply->programming, 6);
            EXPECT_EQ(reply->diagnostics, 7);
        } else {
            EXPECT_EQ(reply->protocolVersion, 0);
            EXPECT_EQ(reply->programming, 0);
        }
    }
}

TEST(HandshakeMessages, InterfaceVersionFlagsAreTheLowFiveBitsOfByteTwo)
{
    struct Case {
        const char* flags;
        bool bit0, upgradeMode, powered, locked, bit4;
    };
    const Case cases[] = {
        {"08", false, false, false, true, false}, {"01", true, false, false, false, false},
        {"02", false, true, false, false, false}, {"04", false, false, true, false, false},
        {"10", false, false, false, false, true}, {"E0", false, false, false, false, false},
        {"1F", true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        const auto reply = interfaceVersion((std::string("00 00 ") + c.flags + " 00 00 00 00 00").c_str());
        EXPECT_EQ(reply->flagBit0, c.bit0);
        EXPECT_EQ(reply->firmwareUpgradeMode, c.upgradeMode);
        EXPECT_EQ(reply->powered, c.powered);
        EXPECT_EQ(reply->programmingLock, c.locked);
        EXPECT_EQ(reply->flagBit4, c.bit4);
    }
}

TEST(HandshakeMessages, ReplyNodeIdUnpacksTheNodeIdentity)
{
    const auto reply = decodeReply(hexBytes("05 00 12 34 6B 3F FF FF F4"), RequestNodeId());
    EXPECT_EQ(reply->status, 0);
    ASSERT_EQ(reply->entries.size(), 1u);
    const NodeIdEntry& entry = reply->entries[0];
    EXPECT_EQ(entry.nodeId, 5);
    EXPECT_EQ(entry.name.cpuIndex, 0);
    EXPECT_EQ(entry.name.hardwareVariant, 0x1234);
    EXPECT_EQ(entry.name.moduleKey, 3);
    EXPECT_EQ(entry.name.manufactureYear, 11);
    EXPECT_EQ(entry.name.manufactureMonth, 3);
    EXPECT_EQ(entry.name.serial, 0xFFFFFu);
    EXPECT_EQ(entry.name.byte8Nibble, 15);
    EXPECT_TRUE(entry.name.nameManagementSupported);
    EXPECT_FALSE(entry.name.flagBit1);
    EXPECT_FALSE(entry.name.flagBit0);

    const auto flags = decodeReply(hexBytes("07 02 00 01 00 00 00 01 0B"), RequestNodeId());
    ASSERT_EQ(flags->entries.size(), 1u);
    EXPECT_EQ(flags->entries[0].name.cpuIndex, 2);
    EXPECT_EQ(flags->entries[0].name.serial, 1u);
    EXPECT_FALSE(flags->entries[0].name.nameManagementSupported); // bit 3 is not the flag
    EXPECT_TRUE(flags->entries[0].name.flagBit1);
    EXPECT_TRUE(flags->entries[0].name.flagBit0);
}

TEST(HandshakeMessages, ReplyNodeIdTakesWholeEntriesOnly)
{
    struct Case {
        std::size_t length;
        int32_t status;
        std::size_t entries;
    };
    const Case cases[] = {{0, 3, 0}, {8, 3, 0}, {9, 0, 1}, {17, 0, 1}, {18, 0, 2}, {20, 0, 2}, {27, 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        ByteVector payload(c.length);
        for (std::size_t i = 0; i < c.length; ++i)
            payload[i] = static_cast<uint8_t>(i);
        const auto reply = decodeReply(payload, RequestNodeId());
        EXPECT_EQ(reply->status, c.status);
        ASSERT_EQ(reply->entries.size(), c.entries);
        for (std::size_t i = 0; i < c.entries; ++i)
            EXPECT_EQ(reply->entries[i].nodeId, 9 * i);
    }
}

TEST(HandshakeMessages, ShortHeartbeatKeepsTheDefaultsOfWhatItDoesNotReach)
{
    EXPECT_EQ(heartbeat("07 01 02")->status, 3);

    const auto four = heartbeat("07 01 02 03");
    EXPECT_EQ(four->status, 0);
    EXPECT_EQ(four->diagnosticsSequence, 7);
    EXPECT_EQ(four->errorState[0], 1);
    EXPECT_EQ(four->errorState[1], 2);
    EXPECT_TRUE(four->power);
    EXPECT_TRUE(four->firmwareUpgrade);
    EXPECT_EQ(four->functionIndex, 0);
    EXPECT_EQ(four->activeFunctionPurpose, -1);
    EXPECT_EQ(four->gyroState, -1);
    EXPECT_EQ(four->primaryInputId, 0);
    const HeartbeatStateInfo info = four->stateInfo();
    EXPECT_TRUE(info.power);
    EXPECT_FALSE(info.driveActive || info.actuatorsActive || info.mouseMoverActive || info.utilityActive
                 || info.switchControlActive);
    EXPECT_FALSE(info.driveFlag);

    for (const char* payload : {"00 00 00 01 04 07 05 00 00 09 0C 0B 0C 01",   // 14 bytes
                                "00 00 00 01 04 07 05 00 00 09 0C 0B 0C 01 0E"}) { // 15 bytes
        SCOPED_TRACE(payload);
        const auto reply = heartbeat(payload);
        EXPECT_EQ(reply->status, 0);
        EXPECT_EQ(reply->functionIndex, 4);
        EXPECT_TRUE(reply->activeFunctionValid);
        EXPECT_EQ(reply->gyroState, 1);
        EXPECT_FALSE(reply->primaryInputValid); // byte 5 bit 2 needs 16 bytes
        EXPECT_EQ(reply->primaryInputId, 0);
        EXPECT_FALSE(reply->flag15Bit0);
        EXPECT_FALSE(reply->userFunctionRefresh);
    }
}

TEST(HandshakeMessages, FullHeartbeatReadsEveryField)
{
    const auto reply = heartbeat("09 01 02 01 04 07 05 00 00 09 0C 0B 0C 01 0E 03 FF");
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->diagnosticsSequence, 9);
    EXPECT_TRUE(reply->power);
    EXPECT_FALSE(reply->firmwareUpgrade);
    EXPECT_EQ(reply->functionIndex, 4);
    EXPECT_TRUE(reply->activeFunctionValid);
    EXPECT_TRUE(reply->flag5Bit1);
    EXPECT_TRUE(reply->primaryInputValid);
    EXPECT_EQ(reply->activeUserFunction, 5);
    EXPECT_EQ(reply->byte7, 0);
    EXPECT_EQ(reply->activeFunctionPurpose, 0);
    EXPECT_EQ(reply->byte9, 9);
    EXPECT_EQ(reply->activeFunctionPrefix, 0x0C);
    EXPECT_EQ(reply->byte11, 0x0B);
    EXPECT_EQ(reply->byte12, 0x0C);
    EXPECT_EQ(reply->gyroState, 1);
    EXPECT_EQ(reply->primaryInputId, 0x0E);
    EXPECT_TRUE(reply->flag15Bit0);
    EXPECT_TRUE(reply->userFunctionRefresh);

    const HeartbeatStateInfo info = reply->stateInfo();
    EXPECT_TRUE(info.driveActive);
    EXPECT_TRUE(info.driveFlag);
    EXPECT_EQ(info.functionIndex, 4);
    EXPECT_EQ(info.gyroState, 1);
    EXPECT_EQ(info.activeUserFunction, 5);
    EXPECT_TRUE(info.flag5Bit1);
    EXPECT_TRUE(info.activeFunctionValid);
    EXPECT_TRUE(info.primaryInputValid);
    EXPECT_EQ(info.primaryInputId, 0x0E);
    EXPECT_TRUE(info.userFunctionRefresh);
}

TEST(HandshakeMessages, StateInfoSetsThePurposeOfTheActiveFunctionAndCopiesItsPrefix)
{
    struct Case {
        const char* purpose;
        bool drive, actuators, mouseMover, utility, switchControl;
    };
    const Case cases[] = {
        {"00", true, false, false, false, false}, {"01", false, true, false, false, false},
        {"02", false, false, true, false, false}, {"03", false, false, false, true, false},
        {"04", false, false, false, false, true}, {"05", false, false, false, false, false},
        {"FF", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.purpose);
        const std::string payload = std::string("00 00 00 00 00 00 00 00 ") + c.purpose + " 00 2A 00 00 00";
        const HeartbeatStateInfo info = heartbeat(payload.c_str())->stateInfo();
        EXPECT_EQ(info.driveActive, c.drive);
        EXPECT_EQ(info.actuatorsActive, c.actuators);
        EXPECT_EQ(info.mouseMoverActive, c.mouseMover);
        EXPECT_EQ(info.utilityActive, c.utility);
        EXPECT_EQ(info.switchControlActive, c.switchControl);
        for (const int32_t prefix : {info.drivePrefix, info.actuatorsPrefix, info.mouseMoverPrefix, info.utilityPrefix,
                                     info.switchControlPrefix})
            EXPECT_EQ(prefix, 0x2A);
    }
}

TEST(HandshakeMessages, DriveFlagNeedsFlagFiveOneAndGyroStateOne)
{
    struct Case {
        const char* byte5;
        const char* byte13;
        bool driveFlag;
    };
    const Case cases[] = {{"02", "01", true}, {"00", "01", false}, {"02", "00", false}, {"02", "02", false},
                          {"FD", "01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.byte5) + "/" + c.byte13);
        const std::string payload =
            std::string("00 00 00 00 00 ") + c.byte5 + " 00 00 00 00 00 00 00 " + c.byte13;
        EXPECT_EQ(heartbeat(payload.c_str())->stateInfo().driveFlag, c.driveFlag);
    }
}

TEST(HandshakeMessages, StateInfosAreEqualOnlyWhenEveryFieldIs)
{
    const HeartbeatStateInfo a = heartbeat("09 01 02 01 04 07 05 00 00 09 0C 0B 0C 01 0E 03")->stateInfo();
    HeartbeatStateInfo b = a;
    EXPECT_EQ(a, b);
    b.switchControlPrefix = 1;
    EXPECT_NE(a, b);
    b = a;
    b.userFunctionRefresh = !b.userFunctionRefresh;
    EXPECT_NE(a, b);
    // The errors and the diagnostics sequence are not part of the state.
    EXPECT_EQ(a, heartbeat("01 07 07 01 04 07 05 00 00 09 0C 0B 0C 01 0E 03")->stateInfo());
}
