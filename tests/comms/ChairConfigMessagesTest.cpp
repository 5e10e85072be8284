#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

TEST(ChairConfigMessages, SlotRequestsSendTheSlotsLowByte)
{
    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const Case cases[] = {
        {"name", encodePayload(RequestChairConfigName(3)), "03"},
        {"restore", encodePayload(RestoreChairConfig(7)), "07"},
        {"store", encodePayload(StoreChairConfig(0)), "00"},
        {"delete", encodePayload(DeleteChairConfig(0x105)), "05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
    const RequestValidChairConfigs valid;
    const RequestChairConfigCopyStatus copyStatus;
    EXPECT_TRUE(PacketFunctions::toRaw<RequestValidChairConfigs>(&valid).empty());
    EXPECT_TRUE(PacketFunctions::toRaw<RequestChairConfigCopyStatus>(&copyStatus).empty());
}

TEST(ChairConfigMessages, ValidSlotsAreTheBitsOfOneByte)
{
    const auto reply = decodeReply(hexBytes("05 FF"), RequestValidChairConfigs());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->validSlots, 0x05);
    const bool expected[] = {true, false, true, false, false, false, false, false};
    for (int slot = 0; slot < 8; ++slot)
        EXPECT_EQ(reply->slotUsed(slot), expected[slot]) << slot;
    EXPECT_FALSE(decodeReply(hexBytes("FF"), RequestValidChairConfigs())->slotUsed(8));
    EXPECT_FALSE(decodeReply(hexBytes("FF"), RequestValidChairConfigs())->slotUsed(-1));
    EXPECT_EQ(decodeReply(hexBytes(""), RequestValidChairConfigs())->status, 3);
}

TEST(ChairConfigMessages, NameIsThePayloadByteForByte)
{
    const auto named = decodeReply(hexBytes("53 65 61 74 00 31"), RequestChairConfigName(1));
    EXPECT_EQ(named->status, 0);
    EXPECT_EQ(named->name, std::string("Seat\0" "1", 6));
    const auto unnamed = decodeReply(hexBytes(""), RequestChairConfigName(1));
    EXPECT_EQ(unnamed->status, 0);
    EXPECT_TRUE(unnamed->name.empty());
}

TEST(ChairConfigMessages, CopyStatusNeedsThreeBytes)
{
    const auto reply = decodeReply(hexBytes("02 32 07 99"), RequestChairConfigCopyStatus());
    EXPECT_EQ(reply->status, 0);
    EXPECT_EQ(reply->copyStatus, 2);
    EXPECT_EQ(reply->progress, 50);
    EXPECT_EQ(reply->reason, 7);
    EXPECT_EQ(decodeReply(hexBytes("02 32"), RequestChairConfigCopyStatus())->status, 3);
}
