/*
 * Exercises the rule that turns a received frame, given as a type byte and payload, into the reply
 * stored in a packet. Each test builds a packet around a request, runs its fromRaw on a frame and
 * reads the reply's status, its own fields and the status reply attached as gsr. A frame of the
 * expected type is decoded into the reply itself, while any other frame tried here leaves an
 * otherwise empty reply with a gsr that tells what came instead. The last tests check the status
 * decoders and isReplyOk without a packet.
 */
#include "comms/messages/Messages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KivoComms;

namespace {

// Gives a factory, not a packet, so that one table can hold many request kinds and each case
// starts from a fresh packet with a default-constructed request.
template <typename Kind>
std::function<std::unique_ptr<Packet>()> packetOf()
{
    return [] { return makePacket(std::make_unique<Kind>()); };
}

// Runs the packet's reply rule on one received frame.
void receive(Packet& packet, uint8_t type, const std::string& payload)
{
    // The rule gets the packet and the request as arguments and leaves its result in packet.reply.
    packet.fromRaw(&packet, type, hexBytes(payload), packet.request.get());
}

} // namespace

TEST(ReplyRule, TurnsEachReceivedTypeIntoTheExpectedReplyKind)
{
    // There are two levels of status: status belongs to the reply the caller asked for, gsrStatus
    // tells whether the attached status reply could itself be decoded, and gsrStatusCode is the
    // code it carried.
    struct Case {
        const char* name;
        std::function<std::unique_ptr<Packet>()> makePacket;
        uint8_t receivedType;
        const char* payload;
        int32_t status;
        bool hasGsr;
        uint8_t gsrRequestType;
        int32_t gsrStatusCode;
        int32_t gsrStatus;
    };
    // ReadTime answered by 0x17 with "31 02" gives status 1 and a gsr with request type 0x31 and
    // code 2. A programming status has one byte and names no request, so "31" gives request type 0
    // and code 49. A type that is neither expected nor a status reply gives 4 at both levels. An
    // empty programming status counts as code 0 when attached, but as an unusable payload (3) when
    // it is the expected reply.
    const Case cases[] = {
        // Expected reply of its own kind, answered by a status reply.
        {"ReadTime answered by a general status", packetOf<ReadTime>(), 0x17, "31 02", 1, true, 0x31, 2, 0},
        {"Heartbeat answered by a programming status", packetOf<Heartbeat>(), 0x24, "31", 2, true, 0, 49, 0},
        {"Heartbeat answered by an empty programming status", packetOf<Heartbeat>(), 0x24, "", 2, true, 0, 0, 0},
        {"ToolVersion answered by a short general status", packetOf<ToolVersion>(), 0x17, "31", 1, true, 0, 0, 3},
        {"ReadParams answered by another type", packetOf<ReadParams>(), 0x11, "01 02 03", 4, true, 0, 0, 4},
        {"general status code kept above 7", packetOf<ReadTime>(), 0x17, "22 09 FF", 1, true, 0x22, 9, 0},
        // Kinds that expect the general status reply itself.
        {"StoreChairConfig answered as expected", packetOf<StoreChairConfig>(), 0x17, "2C 01", 0, false, 0, 0, 0},
        {"StoreChairConfig with a single byte", packetOf<StoreChairConfig>(), 0x17, "2C", 3, false, 0, 0, 0},
        {"WriteTime answered by a programming status", packetOf<WriteTime>(), 0x24, "31", 2, true, 0, 49, 0},
        {"LDStopSession answered by another type", packetOf<LDStopSession>(), 0x3F, "", 4, true, 0, 0, 4},
        // Kinds that expect the programming status reply.
        {"ClearParamStore with an empty status", packetOf<ClearParamStore>(), 0x24, "", 3, false, 0, 0, 0},
        {"ClearParamStore answered as expected", packetOf<ClearParamStore>(), 0x24, "00", 0, false, 0, 0, 0},
        {"DeleteChairConfig answered by a general status", packetOf<DeleteChairConfig>(), 0x17, "2D 04", 1, true, 0x2D,
         4, 0},
        {"AddParamID answered by another type", packetOf<AddParamID>(), 0x23, "00 00", 4, true, 0, 0, 4},
        // Tuning instances have replies of their own.
        {"tuning data answered by a general status",
         packetOf<ChairTuning::DataRequest<ChairTuning::GyroTuning, ChairTuning::Status>>(), 0x17, "3B 07", 1, true,
         0x3B, 7, 0},
        {"tuning command answered by the data reply type",
         packetOf<ChairTuning::CommandRequest<ChairTuning::SipAndPuff, ChairTuning::Start>>(), 0x3C, "02 00", 4, true, 0,
         0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<Packet> packet = c.makePacket();
        receive(*packet, c.receivedType, c.payload);
        ASSERT_TRUE(packet->reply);
        EXPECT_EQ(packet->reply->status, c.status);
        EXPECT_FALSE(packet->reply->retryRequired);
        // Has to stop the test on a mismatch, because the block below dereferences gsr.
        ASSERT_EQ(bool(packet->reply->gsr), c.hasGsr);
        if (c.hasGsr) {
            EXPECT_EQ(packet->reply->gsr->requestType, c.gsrRequestType);
            EXPECT_EQ(packet->reply->gsr->statusCode, c.gsrStatusCode);
            EXPECT_EQ(packet->reply->gsr->status, c.gsrStatus);
            // The nesting ends after one level: an attached status reply has none of its own.
            EXPECT_FALSE(packet->reply->gsr->gsr);
        }
        // Status 0 is not enough for success, since a reply must also come without a gsr.
        EXPECT_EQ(isReplyOk(packet->reply), c.status == 0 && !c.hasGsr);
    }
}

TEST(ReplyRule, GeneralStatusExpectedKindsKeepTheDecodedFields)
{
    const auto packet = makePacket(std::make_unique<StoreChairConfig>(3));
    receive(*packet, 0x17, "2C 01");
    const auto reply = packet->takeReply<GenericStatusResponse>();
    ASSERT_TRUE(reply);
    EXPECT_TRUE(isReplyOk(reply)); // decoded: the caller must read the code
    EXPECT_EQ(reply->requestType, 0x2C);
    // The peer reported code 1, a failure, yet isReplyOk above is true because it judges only the
    // decoding.
    EXPECT_EQ(reply->statusCode, GenericStatusResponse::Failure);

    // Answered by a programming status: an empty general status reply.
    receive(*packet, 0x24, "31");
    // The same packet has run its rule a second time, so this is a new reply: its own fields stay
    // 0 and the received byte 0x31 appears as 49 in the gsr.
    const auto instead = packet->takeReply<GenericStatusResponse>();
    EXPECT_EQ(instead->requestType, 0);
    EXPECT_EQ(instead->statusCode, 0);
    EXPECT_EQ(instead->gsr->statusCode, 49);
}

TEST(ReplyRule, ProgrammingStatusExpectedKindsKeepTheStatusByte)
{
    const auto packet = makePacket(std::make_unique<ClearParamStore>());
    // Only the first byte counts; the trailing 99 neither changes the result nor makes the payload
    // unusable.
    receive(*packet, 0x24, "31 99");
    const auto reply = packet->takeReply<ProgrammingStatus>();
    EXPECT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->programmingStatus, ProgrammingStatus::StoreNotReady);
}

TEST(ReplyRule, StatusRepliesDecodeOnTheirOwn)
{
    struct Case {
        const char* payload;
        int32_t status;
        uint8_t requestType;
        int32_t code;
    };
    // Two bytes are the minimum and further ones are ignored. With a single byte "31" the request
    // type stays 0 instead of being half filled in. Codes are read as unsigned, so FF is 255 and
    // not -1.
    const Case cases[] = {{"", 3, 0, 0}, {"31", 3, 0, 0}, {"22 09", 0, 0x22, 9}, {"20 02 FF FF", 0, 0x20, 2},
                          {"FF FF", 0, 0xFF, 255}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        const auto reply = GenericStatusResponse::decode(hexBytes(c.payload));
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->requestType, c.requestType);
        EXPECT_EQ(reply->statusCode, c.code);
        EXPECT_FALSE(reply->gsr);
    }
    EXPECT_EQ(ProgrammingStatus::decode({})->status, RecvType::PayloadUnusable);
    EXPECT_EQ(ProgrammingStatus::decode({})->programmingStatus, 0);
    EXPECT_EQ(ProgrammingStatus::decode({0x31})->programmingStatus, 49);
    EXPECT_EQ(GenericStatusResponse::wrongReplyType()->status, RecvType::WrongReplyType);
}

TEST(ReplyRule, ExpectedTypeWithoutRequestIsUnusable)
{
    const auto packet = makePacket(std::make_unique<ReadTime>());
    // The packet still owns its request, but the rule is passed null. It must produce a reply
    // marked unusable, so a caller does not find an empty pointer.
    packet->fromRaw(packet.get(), 0x32, hexBytes("00 00 00 00 00"), nullptr);
    ASSERT_TRUE(packet->reply);
    EXPECT_EQ(packet->reply->status, RecvType::PayloadUnusable);
}

TEST(IsReplyOk, NeedsAPresentDecodedReplyWithoutStatusReply)
{
    std::unique_ptr<ReadTimeReply> none;
    EXPECT_FALSE(isReplyOk(none));
    // A default-constructed reply already counts as decoded: its status is the success value and
    // it has no gsr.
    auto reply = std::make_unique<ReadTimeReply>();
    EXPECT_TRUE(isReplyOk(reply));
    reply->gsr = std::make_unique<GenericStatusResponse>();
    EXPECT_FALSE(isReplyOk(reply));
    // The gsr is removed first so that the last check fails on the status alone.
    reply->gsr.reset();
    reply->status = RecvType::Refused;
    EXPECT_FALSE(isReplyOk(reply));
}
