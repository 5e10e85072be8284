#include "comms/messages/PacketFunctions.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "tests/support/LogCapture.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace KivoComms;

namespace {

std::vector<uint32_t> idsFrom(uint32_t first, std::size_t count)
{
    std::vector<uint32_t> ids(count);
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

WriteParamsV2 writeV2(uint8_t flags)
{
    WriteParamsV2 request(3, DataFlowControl(0x102), 4, flags, {{0x01000001, 2}}, 9, GyroState(-1));
    request.napiName = 0x17;
    request.paramType = 5;
    return request;
}

} // namespace

TEST(ParameterStoreMessages, RequestsEncodeToTheirWireBytes)
{
    ReadParams countMismatch(0, {1, 2});
    countMismatch.count = 3;
    ReadParamsV2 bulk({0x0180002F});
    bulk.napiGroups = {{2, 0x17}};
    ParameterSearchStart search;
    search.napiName = 0x17;
    search.napiVersion = 3;
    search.function = 2;
    AddParamID add;
    add.id = 0x01000005;
    RemoveParamObject remove;
    remove.id = 0x0180002F;
    AddV3ParamIDs addV3;
    addV3.objectId = 0x1234;
    addV3.prefix = 2;
    addV3.kind = 1;
    addV3.ids = {0x0100000A, 0x0100000B};

    struct Case {
        const char* name;
        ByteVector payload;
        const char* wire;
    };
    const Case cases[] = {
        {"read one blob", encodePayload(ReadParams(1, {0x01800005})), "01 01 01 80 00 05"},
        {"read sixteen ids", encodePayload(ReadParams(0, idsFrom(1, 16))), ""},
        {"read count not the list's", encodePayload(countMismatch), ""},
        {"bulk read group then id", encodePayload(bulk), "00 17 02 01 80 00 2F"},
        {"register read", encodePayload(QvkReadRegistersRequest({0x01000001, 2})), "01 00 00 01 00 00 00 02"},
        {"empty register write", encodePayload(QvkWriteRegistersRequest({}, {}, 0x10)), "00 00 00 00 10 00 00 00 01"},
        {"register write blob then scalar",
         encodePayload(QvkWriteRegistersRequest({{0x01800001, {0x41, 0x42}}}, {{0x01000002, 0x00010000}}, 0x10)),
         "01 01 80 00 01 00 02 41 42 00 01 00 00 02 00 01 00 00 00 00 00 00 10 00 00 00 01"},
        {"search start", encodePayload(search), "17 03 02"},
        {"add id", encodePayload(add), "01 00 00 05"},
        {"remove object", encodePayload(remove), "01 80 00 2F"},
        {"add V3 ids", encodePayload(addV3), "34 02 01 02 01 00 00 0A 01 00 00 0B"},
        {"write scalars", encodePayload(WriteParams(7, 0x0102, 0x01, {{0x01000001, 5}})),
         "00 07 01 02 01 01 01 00 00 01 00 00 00 05"},
        {"write blob", encodePayload(WriteParams(1, 0, 0x07, 0x01800001, {0x41, 0x42})),
         "00 01 00 00 07 01 01 80 00 01 00 02 41 42"},
        {"write sixteen pairs", encodePayload(WriteParams(16, 0, 0x01, std::vector<ScalarParameter>(16))), ""},
        {"V2 all optional fields", encodePayload(writeV2(0x38)),
         "00 03 02 04 38 01 17 05 09 FF 01 00 00 01 00 00 00 02"},
        {"V2 no optional field", encodePayload(writeV2(0x01)), "00 03 02 04 01 01 01 00 00 01 00 00 00 02"},
        {"V2 blob", encodePayload(WriteParamsV2(DataFlowControl(1), 2, 0x07, 0x01800004, {0x41})),
         "00 01 01 02 07 01 01 80 00 04 00 01 41"},
        {"V2 sixteen pairs",
         encodePayload(WriteParamsV2(16, DataFlowControl(0), 0, 0x01, std::vector<ScalarParameter>(16), 0,
                                     GyroStateNotSet)),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toHex(c.payload), c.wire);
    }
    const ClearParamStore clear;
    const ParameterSearchNext next;
    EXPECT_TRUE(PacketFunctions::toRaw<ClearParamStore>(&clear).empty());
    EXPECT_TRUE(PacketFunctions::toRaw<ParameterSearchNext>(&next).empty());
    EXPECT_EQ(encodePayload(ReadParams(0, idsFrom(1, 15))).size(), 62u);
}

TEST(ParameterStoreMessages, BlobTooLongForItsLengthFieldIsNotSent)
{
    LogCapture log("log.comms");
    const ByteVector big(BlobParameter::MaxSize + 1, 0x41);
    EXPECT_TRUE(encodePayload(WriteParams(1, 0, 0x07, 0x01800001, big)).empty());
    EXPECT_TRUE(encodePayload(WriteParamsV2(DataFlowControl(0), 0, 0x07, 0x01800001, big)).empty());
    EXPECT_TRUE(encodePayload(QvkWriteRegistersRequest({{0x01800001, big}}, {}, 0x10)).empty());
    const QStringList warnings = log.messages(QtWarningMsg);
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_EQ(warnings[0], "WriteParams not sent: blob 25165825 has 65536 bytes, more than a length field can describe");
    // The largest blob that fits goes out whole.
    EXPECT_EQ(encodePayload(WriteParams(1, 0, 0x07, 0x01800001, ByteVector(BlobParameter::MaxSize))).size(),
              6u + 6u + BlobParameter::MaxSize);
}

TEST(ParameterStoreMessages, ReadReplyFollowsItsLengthRules)
{
    struct Case {
        const char* name;
        const char* payload;
        int32_t status;
        bool blobReply;
        std::size_t entries;
    };
    const Case cases[] = {
        {"empty reply", "00", 0, false, 0},
        {"nothing", "", 3, false, 0},
        {"count without entries", "02", 3, false, 0},
        {"blob id with count 2", "02 00 01 80 00 05", 3, true, 0},
        {"one scalar", "01 00 01 00 00 05 00 00 00 2A", 0, false, 1},
        {"one scalar and a byte more", "01 00 01 00 00 05 00 00 00 2A 00", 3, false, 0},
        {"two scalars", "02 00 01 00 00 05 00 00 00 2A 01 02 00 00 06 FF FF FF FF", 0, false, 2},
        {"blob", "01 00 01 80 00 01 00 02 41 42", 0, true, 0},
        {"blob longer than its length", "01 00 01 80 00 01 00 01 41 42", 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto reply = decodeReply(hexBytes(c.payload), ReadParams());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->blobReply, c.blobReply);
        EXPECT_EQ(reply->entries.size(), c.entries);
        EXPECT_FALSE(reply->retryRequired);
    }
    const auto scalars = decodeReply(hexBytes(cases[6].payload), ReadParams());
    EXPECT_EQ(scalars->count, 2);
    EXPECT_EQ(scalars->entries[1].status, 1);
    EXPECT_EQ(scalars->entries[1].id, 0x02000006u);
    EXPECT_EQ(scalars->entries[1].value, 0xFFFFFFFFu);
}

TEST(ParameterStoreMessages, BlobReplyKeepsItsHeadWhenTheDataDoesNotFit)
{
    const auto blob = decodeReply(hexBytes("01 05 01 80 00 01 00 02 41 42"), ReadParams());
    EXPECT_EQ(blob->blobStatus, 5);
    EXPECT_EQ(blob->blobId, 0x01800001u);
    EXPECT_EQ(blob->blobLength, 2);
    EXPECT_EQ(toHex(blob->blobData), "41 42");

    const auto mismatch = decodeReply(hexBytes("01 05 01 80 00 01 00 03 41 42"), ReadParams());
    EXPECT_EQ(mismatch->status, 3);
    EXPECT_EQ(mismatch->blobId, 0x01800001u);
    EXPECT_EQ(mismatch->blobLength, 3);
    EXPECT_TRUE(mismatch->blobData.empty());

    // Too short for the length field: status and id stay.
    const auto cut = decodeReply(hexBytes("01 05 01 80 00 01"), ReadParams());
    EXPECT_EQ(cut->status, 3);
    EXPECT_EQ(cut->blobStatus, 5);
    EXPECT_EQ(cut->blobId, 0x01800001u);
    EXPECT_EQ(cut->blobLength, 0);
}

TEST(ParameterStoreMessages, BlobNotReadyAsksForTheReadAgain)
{
    const auto reply = decodeReply(hexBytes("01 31 01 80 00 01 00 00"), ReadParams(1, {0x01800001}));
    EXPECT_EQ(reply->status, 0);
    EXPECT_TRUE(reply->retryRequired);
    EXPECT_TRUE(reply->blobData.empty());
    EXPECT_FALSE(decodeReply(hexBytes("01 31 01 00 00 01 00 00 00 00"), ReadParams())->retryRequired);
}

TEST(ParameterStoreMessages, SearchReplyYieldsNoReplyWhenItsRulesFail)
{
    const auto more = decodeReply(hexBytes("00 01"), ParameterSearchStart());
    ASSERT_TRUE(more);
    EXPECT_EQ(more->status, 0);
    EXPECT_TRUE(more->moreToCome);
    EXPECT_TRUE(more->parameters.empty());

    const auto one = decodeReply(hexBytes("01 00 00 00 00 01 FF FF FF FE"), ParameterSearchNext());
    ASSERT_TRUE(one);
    EXPECT_FALSE(one->moreToCome);
    ASSERT_EQ(one->parameters.size(), 1u);
    EXPECT_EQ(one->parameters[0].index, 1u);
    EXPECT_EQ(one->parameters[0].value, 0xFFFFFFFEu);

    EXPECT_EQ(decodeReply(hexBytes(""), ParameterSearchStart())->status, 3);
    EXPECT_EQ(decodeReply(hexBytes("05"), ParameterSearchNext())->status, 3);
    EXPECT_FALSE(decodeReply(hexBytes("02 00 00 00 00 01 00 00 00 02"), ParameterSearchStart())); // count 2, one entry
    EXPECT_FALSE(decodeReply(hexBytes("01 00 00 00 00 01 00 00 00 02 00"), ParameterSearchStart())); // partial entry

    // Through the reply rule the packet then holds no reply.
    const auto packet = makePacket(std::make_unique<ParameterSearchNext>());
    packet->fromRaw(packet.get(), ParameterSearchReply::Type, hexBytes("00 01"), packet->request.get());
    EXPECT_TRUE(packet->reply);
    packet->fromRaw(packet.get(), ParameterSearchReply::Type, hexBytes("02 00"), packet->request.get());
    EXPECT_FALSE(packet->reply);
}

TEST(ParameterStoreMessages, WriteRepliesNeedTwoBytes)
{
    const auto write = decodeReply(hexBytes("05 02 FF"), WriteParams());
    EXPECT_EQ(write->status, 0);
    EXPECT_EQ(write->processed, 5);
    EXPECT_EQ(write->statusCode, 2);
    EXPECT_EQ(decodeReply(hexBytes("05"), WriteParams())->status, 3);
    EXPECT_EQ(decodeReply(hexBytes("05"), WriteParamsV2())->status, 3);

    const auto registers = decodeReply(hexBytes("FA 01"), QvkWriteRegistersRequest());
    EXPECT_EQ(registers->status, 0);
    EXPECT_EQ(registers->processed, 250);
    EXPECT_EQ(registers->statusCode, 1);
    EXPECT_EQ(decodeReply(hexBytes(""), QvkWriteRegistersRequest())->status, 3);
}

TEST(ParameterStoreMessages, StoreEditsExpectAProgrammingStatus)
{
    const auto packet = makePacket(std::make_unique<RemoveParamObject>());
    packet->fromRaw(packet.get(), ProgrammingStatus::Type, hexBytes("31"), packet->request.get());
    const auto reply = packet->takeReply<ProgrammingStatus>();
    EXPECT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->programmingStatus, ProgrammingStatus::StoreNotReady);
}
