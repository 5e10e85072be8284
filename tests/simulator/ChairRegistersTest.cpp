// The simulated register-family controller: the parameter table made from
// its registers, reads with failed ids, whole-or-nothing writes closed by a
// known register, and the payloads it refuses.
#include "ChairExchange.h"

#include "tests/comms/HexBytes.h"

#include "comms/messages/ChairSideCodecs.h"
#include "comms/messages/Messages.h"

#include <gtest/gtest.h>

using namespace KivoChairSim;
using namespace KivoComms;
using ChairExchange::exchange;
using ChairExchange::frame;

namespace {

constexpr uint32_t Speed = 0x013FF101;
constexpr uint32_t Commit = 0x013FF11E;
constexpr uint32_t Name = 0x013FF080;

ChairProfile withTail(ByteVector tail)
{
    ChairProfile profile = ChairProfile::registerSample();
    profile.registers->tableTail = std::move(tail);
    return profile;
}

} // namespace

TEST(ChairRegisters, TheTableListsEveryRegisterLittleEndianThenItsTail)
{
    SimulatedChair chair(withTail({0xAA, 0xBB}));
    const auto reply = exchange(chair, QvkReadRegistersRequest({RegisterBank::ParameterTableId}));
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_EQ(reply->blobs.size(), 1u);
    EXPECT_EQ(reply->blobs[0].id, RegisterBank::ParameterTableId);
    EXPECT_EQ(toHex(reply->blobs[0].data),
              "80 F0 3F 01 82 F0 3F 01 01 F1 3F 01 02 F1 3F 01 1E F1 3F 01 AA BB");
    EXPECT_EQ(toHex(ChairProfile::registerSample().registers->blobs.at(RegisterBank::NapiTableId)), "01 01 01 29 01");
}

TEST(ChairRegisters, AReadAnswersWhatItKnowsAndListsTheRest)
{
    SimulatedChair chair(ChairProfile::registerSample());
    const auto reply = exchange(chair, QvkReadRegistersRequest({Speed, 0x013FF1FF, Name}));
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_EQ(reply->scalars.size(), 1u);
    EXPECT_EQ(reply->scalars[0].id, Speed);
    EXPECT_EQ(reply->scalars[0].value, 0x003C0000u);
    ASSERT_EQ(reply->blobs.size(), 1u);
    EXPECT_EQ(reply->blobs[0].id, Name);
    ASSERT_EQ(reply->failedObjects.size(), 1u);
    EXPECT_EQ(reply->failedObjects[0].key, 0x013FF1FFu);
    EXPECT_EQ(reply->failedObjects[0].status, RegisterBank::NoSuchRegister);
}

TEST(ChairRegisters, AWriteIsCarriedOutWholeOrNotAtAll)
{
    const struct
    {
        const char* name;
        QvkWriteRegistersRequest request;
        uint8_t status;
        int32_t processed;
        uint32_t speedAfter;
    } cases[] = {
        {"known registers", QvkWriteRegistersRequest({{Name, {'A'}}}, {{Speed, 0x00500000}}, Commit),
         RegisterBank::Accepted, 3, 0x00500000},
        {"closing id only", QvkWriteRegistersRequest({}, {}, Commit), RegisterBank::Accepted, 1, 0x003C0000},
        {"an unknown value register", QvkWriteRegistersRequest({}, {{Speed, 0x00500000}, {0x013FF1FF, 1}}, Commit),
         RegisterBank::UnknownRegister, 0, 0x003C0000},
        {"an unknown closing id", QvkWriteRegistersRequest({}, {{Speed, 0x00500000}}, 0), RegisterBank::UnknownRegister,
         0, 0x003C0000},
        {"the table is no blob register", QvkWriteRegistersRequest({{RegisterBank::ParameterTableId, {1}}}, {}, Commit),
         RegisterBank::UnknownRegister, 0, 0x003C0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedChair chair(ChairProfile::registerSample());
        const auto reply = exchange(chair, c.request);
        ASSERT_TRUE(isReplyOk(reply));
        EXPECT_EQ(reply->statusCode, c.status);
        EXPECT_EQ(reply->processed, c.processed);
        const auto registers = chair.registers();
        ASSERT_TRUE(registers);
        EXPECT_EQ(registers->scalar(Speed), c.speedAfter);
        EXPECT_EQ(registers->lastFinalId(), c.status == RegisterBank::Accepted ? Commit : 0u);
    }
}

TEST(ChairRegisters, UnusablePayloadsAndChairsWithoutRegistersAreRefused)
{
    const ByteVector good = encodePayload(QvkWriteRegistersRequest({{Name, {'A', 'B'}}}, {{Speed, 1}}, Commit));
    const struct
    {
        const char* name;
        bool registers;
        uint8_t type;
        ByteVector payload;
    } cases[] = {
        {"read of a partial id", true, QvkReadRegistersRequest::Type, {0x01, 0x3F, 0xF1}},
        {"a partial closing item", true, QvkWriteRegistersRequest::Type, ByteVector(good.begin(), good.end() - 4)},
        {"closing value not 1", true, QvkWriteRegistersRequest::Type,
         [&] { ByteVector bad = good; bad.back() = 2; return bad; }()},
        {"blob longer than the payload", true, QvkWriteRegistersRequest::Type, {0x01, 0x01, 0x3F, 0xF0, 0x80, 0x00, 0x09, 'A'}},
        {"empty write", true, QvkWriteRegistersRequest::Type, {}},
        {"read on a chair of our own", false, QvkReadRegistersRequest::Type, encodePayload(QvkReadRegistersRequest({Speed}))},
        {"write on a chair of our own", false, QvkWriteRegistersRequest::Type, good},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedChair chair(c.registers ? ChairProfile::registerSample() : ChairProfile::sample());
        const ChairOutputs outputs = chair.receive(frame(c.type, c.payload));
        ASSERT_EQ(outputs.size(), 1u);
        const RawPacket reply(outputs[0].bytes);
        EXPECT_EQ(reply.type(), GenericStatusResponse::Type);
        EXPECT_EQ(toHex(reply.payload()), toHex({c.type, 0x01}));
        EXPECT_EQ(chair.refusals().size(), 1u);
    }
    SimulatedChair chair(ChairProfile::registerSample());
    const auto reply = exchange(chair, QvkWriteRegistersRequest({{Name, {'A', 'B'}}}, {{Speed, 1}}, Commit));
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->processed, 3);
    EXPECT_EQ(chair.registers()->blob(Name), ByteVector({'A', 'B'}));
}
