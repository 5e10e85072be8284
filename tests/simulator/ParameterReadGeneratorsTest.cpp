// The parameter read generators against the simulated chair's store, over
// the real link on virtual time.
#include "ChairRig.h"

#include "comms/generators/ParamsSearchGenerator.h"
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/generators/ReadParamsGenerator.h"
#include "comms/messages/ParameterStoreChairSide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using Blobs::CentralDirectory;

namespace {

constexpr uint32_t DirectoryId = 0x0180002F;

std::vector<std::pair<uint32_t, uint32_t>> pairsOf(const std::vector<Kivo::ScalarParameterValue>& values)
{
    std::vector<std::pair<uint32_t, uint32_t>> pairs;
    for (const auto& value : values)
        pairs.emplace_back(value.pid.fullId(), uint32_t(value.value));
    return pairs;
}

std::vector<std::pair<uint32_t, ByteVector>> pairsOf(const std::vector<Kivo::BlobParameterValue>& values)
{
    std::vector<std::pair<uint32_t, ByteVector>> pairs;
    for (const auto& value : values)
        pairs.emplace_back(value.pid.fullId(), value.value);
    return pairs;
}

// What the chair's store holds under its directory: every group's values
// (sorted by id) and every blob but the directory.
struct StoreContent
{
    std::vector<std::pair<uint32_t, uint32_t>> scalars;
    std::vector<std::pair<uint32_t, ByteVector>> blobs;
};

StoreContent contentOf(const KivoChairSim::ParameterStore& store)
{
    StoreContent content;
    const CentralDirectory directory = store.directory();
    std::set<std::pair<uint32_t, uint32_t>> scalars;
    for (const Blobs::IdObject& object : directory.idObjects) {
        const uint8_t name = uint8_t(object.napi.name);
        std::vector<uint8_t> functions;
        if (object.kind == Blobs::IdObject::ChairWide)
            functions.push_back(0);
        for (const Blobs::ValueObject& value : directory.valueObjects)
            if (object.kind != Blobs::IdObject::ChairWide && uint8_t(value.napiName) == name)
                functions.push_back(value.function);
        for (uint8_t function : functions)
            for (const ScalarParameter& scalar : store.groupValues(name, function))
                scalars.emplace(scalar.id, scalar.value);
    }
    content.scalars.assign(scalars.begin(), scalars.end());
    for (uint32_t id : directory.blobs)
        if (id != DirectoryId)
            content.blobs.emplace_back(id, *store.blob(id));
    return content;
}

ByteVector encodedV2(const ReadParamsReplyV2& reply)
{
    return *encodeReply(reply);
}

class ParameterReadGeneratorsTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(rig.connect()); }

    // Runs the generator in a transaction; its error, with the progress of
    // every finished packet in progress.
    template <typename Generator>
    int run(std::unique_ptr<Generator>& generator)
    {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setReplyHandler([this](const Packet&, int value) {
            progress.push_back(value);
            return false;
        });
        EXPECT_TRUE(transaction->setGenerator(std::move(generator)));
        EXPECT_TRUE(rig.runToEnd(transaction));
        std::unique_ptr<PacketGenerator> back = transaction->takeGenerator();
        generator.reset(static_cast<Generator*>(back.release()));
        return transaction->error();
    }

    std::vector<ReadParams> readRequests() const
    {
        std::vector<ReadParams> requests;
        for (const auto& request : rig.chair->requests()) {
            if (request.type != ReadParams::Type)
                continue;
            ReadParams read;
            EXPECT_TRUE(decodeRequest(request.payload, read));
            requests.push_back(read);
        }
        return requests;
    }

    ChairRig rig;
    std::vector<int> progress;
};

} // namespace

TEST(ParamsSearchV2Groups, GroupsComeFromTheDirectorysObjects)
{
    using Group = std::pair<int, int>; // (function, name)
    const auto napi = [](uint32_t name, uint8_t version) { return Blobs::NapiData{Blobs::NapiName(name), version}; };
    const struct
    {
        const char* what;
        CentralDirectory directory;
        std::vector<Group> groups;
    } cases[] = {
        {"chair-wide gives (0, name) even beside value objects",
         {{}, {{napi(7, 6), 1}}, {{7, 2}, {7, 3}}, 0, 0},
         {{0, 7}}},
        {"per-function gives one group per value object of its name",
         {{}, {{napi(1, 3), 2}}, {{1, 2}, {1, 1}, {5, 1}}, 0, 0},
         {{1, 1}, {2, 1}}},
        {"per-function without value objects gives none", {{}, {{napi(5, 3), 2}}, {{1, 1}}, 0, 0}, {}},
        {"two versions of one name are merged",
         {{}, {{napi(9, 1), 1}, {napi(9, 2), 1}, {napi(1, 3), 2}, {napi(1, 4), 2}}, {{1, 4}}, 0, 0},
         {{4, 1}, {0, 9}}},
        {"sorted by name, then function",
         {{}, {{napi(13, 1), 1}, {napi(1, 3), 2}, {napi(0x105, 1), 1}}, {{1, 9}, {1, 2}}, 0, 0},
         {{2, 1}, {9, 1}, {0, 5}, {0, 13}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParamsSearchV2Generator generator(c.directory);
        std::vector<Group> groups;
        for (const ReadParamsV2::NapiGroup& group : generator.groupsToRead())
            groups.emplace_back(group.function, group.napiName);
        EXPECT_EQ(groups, c.groups);
    }
    const ParamsSearchV2Generator blobsOnly(CentralDirectory{{0x01800001, DirectoryId, 0x0280002F, 0x0180002A}, {}, {}, 0, 0});
    EXPECT_EQ(blobsOnly.idsToRead(), (std::vector<uint32_t>{0x01800001, 0x0180002A}));
}

TEST_F(ParameterReadGeneratorsTest, V2ReadsTheWholeStoreWithOneRequest)
{
    const KivoChairSim::ParameterStore store = rig.chair->store();
    const CentralDirectory directory = store.directory();
    auto generator = std::make_unique<ParamsSearchV2Generator>(directory);
    EXPECT_EQ(run(generator), KivoTransaction::NoError);
    EXPECT_EQ(rig.chair->requestCount(), 1u);
    ASSERT_EQ(rig.chair->requestCount(ReadParamsV2::Type), 1u);
    ReadParamsV2 sent;
    ASSERT_TRUE(decodeRequest(rig.chair->requests().front().payload, sent));
    EXPECT_TRUE(std::find(sent.ids.begin(), sent.ids.end(), DirectoryId) == sent.ids.end());
    EXPECT_FALSE(sent.napiGroups.empty());

    const StoreContent expected = contentOf(store);
    ASSERT_FALSE(expected.scalars.empty());
    ASSERT_FALSE(expected.blobs.empty());
    EXPECT_EQ(pairsOf(generator->results().scalars), expected.scalars);
    EXPECT_EQ(pairsOf(generator->results().blobs), expected.blobs);
    ASSERT_TRUE(generator->centralDirectory());
    EXPECT_EQ(*generator->centralDirectory(), directory);
    EXPECT_EQ(progress, std::vector<int>{-1});
}

TEST_F(ParameterReadGeneratorsTest, V2WithNothingToReadSendsNothing)
{
    const CentralDirectory onlyItself{{DirectoryId}, {}, {}, 3, 0};
    auto fromDirectory = std::make_unique<ParamsSearchV2Generator>(onlyItself);
    EXPECT_EQ(run(fromDirectory), KivoTransaction::NoError);
    EXPECT_TRUE(fromDirectory->results().scalars.empty());
    EXPECT_TRUE(fromDirectory->results().blobs.empty());
    ASSERT_TRUE(fromDirectory->centralDirectory());
    EXPECT_EQ(*fromDirectory->centralDirectory(), onlyItself);

    auto fromIds = std::make_unique<ParamsSearchV2Generator>(std::vector<uint32_t>{});
    EXPECT_EQ(run(fromIds), KivoTransaction::NoError);
    EXPECT_FALSE(fromIds->centralDirectory());
    EXPECT_EQ(rig.chair->requestCount(), 0u);
}

TEST_F(ParameterReadGeneratorsTest, V2ReplyIsJudgedWholeAndItsScalarsSortedOnce)
{
    const auto scalar = [](uint32_t id, uint32_t value) { return ScalarParameter{id, value}; };
    ReadParamsReplyV2 sound;
    sound.scalars = {scalar(0x02000010, 5), scalar(0x01000010, 7), scalar(0x01000010, 7), scalar(0x01000011, 1),
                     scalar(0x01000011, 2)};
    sound.blobs = {BlobParameter{0x01800001, {1, 2}}};
    ReadParamsReplyV2 oneFailed = sound;
    oneFailed.failedObjects = {FailedObject{3, 0x01000012}};
    ReadParamsReplyV2 failedGroup = sound;
    failedGroup.failedNapiGroups = {FailedNapiGroup{2, 7, 0}};
    ReadParamsReplyV2 unasked = sound;
    unasked.blobs.push_back(BlobParameter{0x01800099, {9}});

    const std::vector<std::pair<uint32_t, uint32_t>> sorted{
        {0x01000010, 7}, {0x01000011, 1}, {0x01000011, 2}, {0x02000010, 5}};
    const struct
    {
        const char* what;
        ReadParamsReplyV2 reply;
        int error;
        std::size_t scalars;
    } cases[] = {
        {"sound: sorted, exact duplicates merged", sound, KivoTransaction::NoError, 4},
        {"a failed object", oneFailed, KivoTransaction::ReadGaveUp, 5},
        {"a failed NAPI group", failedGroup, KivoTransaction::ReadGaveUp, 5},
        {"a blob that was not asked for", unasked, KivoTransaction::ReadGaveUp, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairRig local;
        ASSERT_TRUE(local.connect());
        local.chair->addFault(ChairFault::replyInstead(ReadParamsV2::Type, ReadParamsReplyV2::Type, encodedV2(c.reply)));
        auto generator = std::make_unique<ParamsSearchV2Generator>(std::vector<uint32_t>{0x01800001});
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::move(generator)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), c.error);
        std::unique_ptr<PacketGenerator> back = transaction->takeGenerator();
        const auto* v2 = static_cast<const ParamsSearchV2Generator*>(back.get());
        // What was read before the failure stays.
        EXPECT_EQ(v2->results().scalars.size(), c.scalars);
        EXPECT_FALSE(v2->results().blobs.empty());
        if (c.error == KivoTransaction::NoError) {
            EXPECT_EQ(pairsOf(v2->results().scalars), sorted);
        }
    }
}

TEST_F(ParameterReadGeneratorsTest, ReadParamsAsksFifteenScalarsAtATimeThenEachBlob)
{
    const KivoChairSim::ParameterStore store = rig.chair->store();
    const StoreContent content = contentOf(store);
    std::vector<uint32_t> ids;
    for (const auto& scalar : content.scalars)
        if (ids.size() < 31)
            ids.push_back(scalar.first);
    ASSERT_EQ(ids.size(), 31u);
    ASSERT_GE(content.blobs.size(), 2u);
    // Blobs among the scalars keep their own order.
    ids.insert(ids.begin() + 3, content.blobs[1].first);
    ids.push_back(content.blobs[0].first);

    auto generator = std::make_unique<ReadParamsGenerator>(ids);
    EXPECT_EQ(run(generator), KivoTransaction::NoError);
    const std::vector<ReadParams> requests = readRequests();
    ASSERT_EQ(requests.size(), 5u);
    std::vector<std::size_t> counts;
    std::vector<uint8_t> flags;
    for (const ReadParams& request : requests) {
        counts.push_back(request.ids.size());
        flags.push_back(request.flags);
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{15, 15, 1, 1, 1}));
    EXPECT_EQ(flags, (std::vector<uint8_t>{0, 0, 0, 1, 1}));
    EXPECT_EQ(requests[3].ids.front(), content.blobs[1].first);
    EXPECT_EQ(requests[4].ids.front(), content.blobs[0].first);

    std::vector<std::pair<uint32_t, uint32_t>> expected(content.scalars.begin(), content.scalars.begin() + 31);
    EXPECT_EQ(pairsOf(generator->results().scalars), expected);
    EXPECT_EQ(pairsOf(generator->results().blobs),
              (std::vector<std::pair<uint32_t, ByteVector>>{content.blobs[1], content.blobs[0]}));
    // Five units: 2 blobs and 31 / 15 + 1 scalar packets, a cursor of c
    // scalars counting c / 15 + 1 of them.
    EXPECT_EQ(progress, (std::vector<int>{40, 60, 60, 80, 100}));
}

TEST_F(ParameterReadGeneratorsTest, ReadParamsOfOneIdGivesNoEstimate)
{
    auto generator = std::make_unique<ReadParamsGenerator>(std::vector<uint32_t>{0x01800001});
    EXPECT_EQ(run(generator), KivoTransaction::NoError);
    EXPECT_EQ(progress, std::vector<int>{-1});
    EXPECT_EQ(generator->results().blobs.size(), 1u);
}

TEST_F(ParameterReadGeneratorsTest, ReadParamsRefusesRepliesThatDoNotAnswerItsRequest)
{
    const uint32_t held = contentOf(rig.chair->store()).scalars.front().first;
    ReadParamsReply blob;
    blob.blobReply = true;
    blob.count = 1;
    blob.blobId = 0x01800001;
    blob.blobData = {1};
    ReadParamsReply otherIds;
    otherIds.count = 1;
    otherIds.entries = {{0, held + 1, 5}};
    const struct
    {
        const char* what;
        std::vector<uint32_t> ids;
        std::optional<ChairFault> fault;
        int error;
    } cases[] = {
        {"an entry with a status", {0x01FFFFF0}, std::nullopt, KivoTransaction::ReadGaveUp},
        {"a missing blob", {0x01800FFF}, std::nullopt, KivoTransaction::ReadGaveUp},
        {"a blob reply to scalars", {held},
         ChairFault::replyInstead(ReadParams::Type, ReadParamsReply::Type, encodeReply(blob)), KivoTransaction::RunFailed},
        {"another id than asked", {held},
         ChairFault::replyInstead(ReadParams::Type, ReadParamsReply::Type, encodeReply(otherIds)),
         KivoTransaction::ReadGaveUp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairRig local;
        ASSERT_TRUE(local.connect());
        if (c.fault)
            local.chair->addFault(*c.fault);
        auto transaction = std::make_shared<KivoTransaction>();
        ASSERT_TRUE(transaction->setGenerator(std::make_unique<ReadParamsGenerator>(c.ids)));
        ASSERT_TRUE(local.runToEnd(transaction));
        EXPECT_EQ(transaction->error(), c.error);
    }
}

// The second request is answered after its time-out, so its resend's answer
// completes it, and the third is not answered at all: the late answer, with
// the second's ids, arrives while the third request waits.
TEST_F(ParameterReadGeneratorsTest, ReadParamsNeverStoresALateReplyAsAnotherChunk)
{
    std::vector<uint32_t> ids;
    for (const auto& scalar : contentOf(rig.chair->store()).scalars)
        if (ids.size() < 45)
            ids.push_back(scalar.first);
    ASSERT_EQ(ids.size(), 45u);
    rig.chair->addFault(ChairFault::late(ReadParams::Type, 3600).nth(2));
    rig.chair->addFault(ChairFault::silence(ReadParams::Type).nth(4));
    auto generator = std::make_unique<ReadParamsGenerator>(ids);
    EXPECT_EQ(run(generator), KivoTransaction::ReadGaveUp);
    // Only the answers to the first two requests were stored.
    ASSERT_EQ(generator->results().scalars.size(), 30u);
    for (std::size_t i = 0; i < generator->results().scalars.size(); ++i)
        EXPECT_EQ(generator->results().scalars[i].pid.fullId(), ids[i]);
}

TEST_F(ParameterReadGeneratorsTest, SearchWalksTheStoreLikeTheBulkRead)
{
    const StoreContent expected = contentOf(rig.chair->store());
    auto generator = std::make_unique<ParamsSearchGenerator>();
    EXPECT_EQ(run(generator), KivoTransaction::NoError);
    EXPECT_EQ(pairsOf(generator->results().scalars), expected.scalars);
    EXPECT_EQ(pairsOf(generator->results().blobs), expected.blobs);
    ASSERT_TRUE(generator->centralDirectory());
    EXPECT_EQ(*generator->centralDirectory(), rig.chair->store().directory());
    // A NAPI of more than one page of values asks for the rest.
    EXPECT_GE(rig.chair->requestCount(ParameterSearchNext::Type), 1u);
    EXPECT_EQ(progress.back(), 100);
}
