#include "comms/messages/Messages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;

namespace CountingKinds {

// An instrumented request kind on the real templates: it counts its live
// requests and replies, so a test sees every deleter call.
struct Counts {
    int requests = 0;
    int replies = 0;
};
Counts counts;

struct CountingReply : RecvType
{
    static constexpr uint8_t Type = 0x11;
    std::size_t payloadSize = 0;
    CountingReply() { ++counts.replies; }
    CountingReply(const CountingReply& other)
        : RecvType(other)
        , payloadSize(other.payloadSize)
    {
        ++counts.replies;
    }
    ~CountingReply() { --counts.replies; }
};

struct CountingRequest : RequestKind<0x10, CountingReply>
{
    std::vector<uint32_t> ids;
    CountingRequest() { ++counts.requests; }
    CountingRequest(const CountingRequest& other)
        : RequestKind(other)
        , ids(other.ids)
    {
        ++counts.requests;
    }
    ~CountingRequest() { --counts.requests; }
};

ByteVector encodePayload(const CountingRequest& request)
{
    return ByteVector(request.ids.size(), 0xAB);
}

// A payload of EE alone stands for a length rule that yields no reply.
std::unique_ptr<CountingReply> decodeReply(const ByteVector& payload, const CountingRequest&)
{
    if (payload == ByteVector{0xEE})
        return nullptr;
    auto reply = std::make_unique<CountingReply>();
    reply->payloadSize = payload.size();
    return reply;
}

} // namespace CountingKinds

using CountingKinds::counts;
using CountingKinds::CountingReply;
using CountingKinds::CountingRequest;

namespace {

class PacketTest : public testing::Test
{
protected:
    void SetUp() override { counts = {}; }
    void TearDown() override
    {
        EXPECT_EQ(counts.requests, 0) << "a request leaked";
        EXPECT_EQ(counts.replies, 0) << "a reply leaked";
    }

    static std::unique_ptr<Packet> countingPacket(std::vector<uint32_t> ids = {1, 2, 3})
    {
        auto request = std::make_unique<CountingRequest>();
        request->ids = std::move(ids);
        return makePacket(std::move(request));
    }

    static void receive(Packet& packet, const ByteVector& payload)
    {
        packet.fromRaw(&packet, CountingReply::Type, payload, packet.request.get());
    }
};

} // namespace

TEST_F(PacketTest, NullRequestGivesNoPacket)
{
    EXPECT_EQ(makePacket(std::unique_ptr<Heartbeat>()), nullptr);
    EXPECT_EQ(makePacket(std::unique_ptr<CountingRequest>()), nullptr);
}

TEST_F(PacketTest, BindsEveryHandlerOfItsKind)
{
    const auto packet = countingPacket();
    EXPECT_TRUE(packet->valid);
    EXPECT_TRUE(packet->request && packet->request.get_deleter());
    EXPECT_FALSE(packet->reply);
    EXPECT_TRUE(packet->toRaw && packet->fromRaw && packet->copy && packet->move);
    EXPECT_TRUE(packet->requestToString && packet->replyToString);
    EXPECT_EQ(packet->toRaw(packet->request.get()), hexBytes("AB AB AB"));
    EXPECT_EQ(packet->replyToString(packet.get()), "null");
    EXPECT_EQ(counts.requests, 1);
}

TEST_F(PacketTest, KindWithoutReplyHasNoReplyHandlers)
{
    const auto packet = makePacket(std::make_unique<FUGTimeStamp>());
    EXPECT_TRUE(packet->valid);
    EXPECT_FALSE(packet->fromRaw);
    EXPECT_FALSE(packet->replyToString);
    EXPECT_TRUE(packet->toRaw && packet->requestToString && packet->copy && packet->move);
    EXPECT_EQ(packet->request->timeoutMs, 0u);
}

TEST_F(PacketTest, LaterDecodeReleasesTheEarlierReply)
{
    const auto packet = countingPacket();
    receive(*packet, hexBytes("01"));
    EXPECT_EQ(counts.replies, 1);
    receive(*packet, hexBytes("01 02"));
    EXPECT_EQ(counts.replies, 1); // the first went through its deleter
    const auto reply = packet->takeReply<CountingReply>();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->payloadSize, 2u);
    EXPECT_FALSE(packet->reply);
    EXPECT_FALSE(packet->takeReply<CountingReply>());
}

TEST_F(PacketTest, DecoderWithoutReplyLeavesThePacketWithoutReply)
{
    const auto packet = countingPacket();
    receive(*packet, hexBytes("01"));
    ASSERT_TRUE(packet->reply);
    receive(*packet, hexBytes("EE"));
    EXPECT_FALSE(packet->reply);
    EXPECT_EQ(counts.replies, 0);
    // A status reply still yields a reply of the expected kind.
    packet->fromRaw(packet.get(), 0x17, hexBytes("10 02"), packet->request.get());
    ASSERT_TRUE(packet->reply);
    EXPECT_EQ(packet->reply->status, RecvType::GeneralStatusInstead);
}

TEST_F(PacketTest, AfterTakeReplyDestructionReleasesOnlyTheRequest)
{
    auto packet = countingPacket();
    receive(*packet, hexBytes("01"));
    auto reply = packet->takeReply<CountingReply>();
    packet.reset();
    EXPECT_EQ(counts.requests, 0);
    EXPECT_EQ(counts.replies, 1); // still the caller's
    reply.reset();
    EXPECT_EQ(counts.replies, 0);
}

TEST_F(PacketTest, CopyConstructionDeepCopiesRequestAndReply)
{
    auto source = countingPacket({7, 8});
    receive(*source, hexBytes("01 02 03"));
    source->reply->gsr = std::make_unique<GenericStatusResponse>();
    source->reply->gsr->statusCode = 6;

    const Packet copy(*source);
    EXPECT_EQ(copy.valid, source->valid);
    EXPECT_FALSE(copy.requestToString);
    EXPECT_FALSE(copy.replyToString);
    EXPECT_TRUE(copy.toRaw && copy.fromRaw && copy.copy && copy.move);
    EXPECT_EQ(counts.requests, 2);
    EXPECT_EQ(counts.replies, 2);
    ASSERT_NE(copy.request.get(), source->request.get());
    ASSERT_NE(copy.reply.get(), source->reply.get());

    source.reset(); // the copies outlive their source
    EXPECT_EQ(static_cast<const CountingRequest*>(copy.request.get())->ids, (std::vector<uint32_t>{7, 8}));
    EXPECT_EQ(static_cast<const CountingReply*>(copy.reply.get())->payloadSize, 3u);
    ASSERT_TRUE(copy.reply->gsr);
    EXPECT_EQ(copy.reply->gsr->statusCode, 6);
}

TEST_F(PacketTest, CopyFromPacketWithoutReplyKeepsTheTargetsReply)
{
    const auto source = countingPacket({1});
    auto target = countingPacket({2, 3});
    receive(*target, hexBytes("09 09"));
    const RecvType* targetReply = target->reply.get();

    target->copy(target.get(), *source);
    EXPECT_EQ(target->reply.get(), targetReply);
    EXPECT_EQ(static_cast<const CountingRequest*>(target->request.get())->ids, std::vector<uint32_t>{1});
    EXPECT_EQ(counts.requests, 2); // the target's old request was released
}

TEST_F(PacketTest, MoveConstructionTakesEverythingButTheTexts)
{
    auto source = countingPacket();
    receive(*source, hexBytes("01"));
    const SendType* request = source->request.get();
    const RecvType* reply = source->reply.get();

    const Packet moved(std::move(*source));
    EXPECT_FALSE(moved.valid);
    EXPECT_EQ(moved.request.get(), request);
    EXPECT_EQ(moved.reply.get(), reply);
    EXPECT_TRUE(moved.toRaw && moved.fromRaw && moved.copy && moved.move);
    EXPECT_FALSE(moved.requestToString || moved.replyToString);
    EXPECT_EQ(counts.requests, 1);
    EXPECT_EQ(counts.replies, 1);

    // The moved-from packet keeps only valid and its text handlers.
    EXPECT_FALSE(source->request || source->reply);
    EXPECT_FALSE(source->request.get_deleter() || source->reply.get_deleter());
    EXPECT_FALSE(source->toRaw || source->fromRaw || source->copy || source->move);
    EXPECT_TRUE(source->valid);
    EXPECT_TRUE(source->requestToString && source->replyToString);
    source.reset();
    EXPECT_EQ(counts.requests, 1);
}

TEST_F(PacketTest, MoveIntoItselfChangesNothing)
{
    const auto packet = countingPacket();
    receive(*packet, hexBytes("01"));
    const SendType* request = packet->request.get();
    PacketFunctions::move(packet.get(), std::move(*packet));
    EXPECT_EQ(packet->request.get(), request);
    EXPECT_TRUE(packet->reply);
}

TEST_F(PacketTest, DefaultPacketIsEmptyAndCopiesToEmpty)
{
    const Packet empty;
    EXPECT_FALSE(empty.valid);
    EXPECT_FALSE(empty.request || empty.reply || empty.toRaw || empty.fromRaw || empty.copy || empty.move);
    const Packet copy(empty);
    EXPECT_FALSE(copy.request || copy.copy);
}

TEST_F(PacketTest, CopiesStandardKindsWithTheirFields)
{
    const auto source = makePacket(std::make_unique<ReadParams>(1, std::vector<uint32_t>{0x01800005u}));
    source->fromRaw(source.get(), 0x17, hexBytes("20 02"), source->request.get());
    const Packet copy(*source);
    const auto* request = static_cast<const ReadParams*>(copy.request.get());
    EXPECT_EQ(request->ids, std::vector<uint32_t>{0x01800005u});
    EXPECT_EQ(request->type, 0x20);
    EXPECT_EQ(copy.reply->gsr->statusCode, 2);
}
