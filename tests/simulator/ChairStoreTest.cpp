// The simulated chair's parameter store: reads, bulk reads through the
// tool's own read-response decoder, the search, writes and store edits, and
// the store faults over the real link.
#include "ChairExchange.h"
#include "ChairRig.h"

#include "tests/comms/HexBytes.h"

#include "comms/messages/ChairSideCodecs.h"
#include "comms/messages/Messages.h"

#include "KivoCommon/NapiTableData.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace KivoChairSim;
using namespace KivoComms;
using ChairExchange::exchange;
using ChairExchange::frame;

namespace {

constexpr uint32_t NapiTable = 0x01800006;
constexpr uint32_t StoreVersion = 0x01000320;
constexpr uint32_t Directory = 0x0180002F;

const BlobParameter* blobOf(const BulkReadLists& lists, uint32_t id)
{
    const auto found = std::find_if(lists.blobs.begin(), lists.blobs.end(), [id](const auto& b) { return b.id == id; });
    return found == lists.blobs.end() ? nullptr : &*found;
}

std::vector<ReadParamsV2::NapiGroup> groupsOf(const Blobs::CentralDirectory& directory)
{
    std::vector<ReadParamsV2::NapiGroup> groups;
    for (const Blobs::IdObject& object : directory.idObjects) {
        const uint8_t name = static_cast<uint8_t>(object.napi.name);
        if (object.kind == Blobs::IdObject::ChairWide)
            groups.push_back({0, name});
        else
            // Function 0 is the values of a chair-wide object of the same name.
            for (const Blobs::ValueObject& value : directory.valueObjects)
                if (value.napiName == name && value.function != 0)
                    groups.push_back({value.function, name});
    }
    return groups;
}

template <typename Kind>
std::unique_ptr<typename Kind::Reply> overLink(ChairRig& rig, std::unique_ptr<Kind> request, int* error = nullptr)
{
    auto transaction = std::make_shared<KivoTransaction>(std::move(request));
    EXPECT_TRUE(rig.runToEnd(transaction));
    if (error)
        *error = transaction->error();
    return transaction->template takeReply<typename Kind::Reply>(0);
}

} // namespace

TEST(ChairStore, BulkReadOfTheStoresOwnParametersGivesTableVersionAndDirectory)
{
    SimulatedChair chair;
    const auto reply = exchange(chair, ReadParamsV2({NapiTable, StoreVersion, Directory}));
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_EQ(reply->scalars.size(), 1u);
    EXPECT_EQ(reply->scalars[0].id, StoreVersion);
    EXPECT_EQ(reply->scalars[0].value, 0x00030000u);
    const BlobParameter* table = blobOf(*reply, NapiTable);
    ASSERT_TRUE(table);
    const auto decodedTable = Blobs::NapiTableData::decode(table->data.data(), table->data.size());
    ASSERT_TRUE(decodedTable);
    EXPECT_EQ(decodedTable->vectors.at(0).size(), 12u);
    const BlobParameter* directory = blobOf(*reply, Directory);
    ASSERT_TRUE(directory);
    bool ok = false;
    const Blobs::CentralDirectory decoded = Blobs::CentralDirectory::decode(directory->data, &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(decoded, chair.store().directory());
    // NAPIs 1, 8, 19 and 29 hold a chair-wide and a per-function object each.
    EXPECT_EQ(decoded.idObjects.size(), 16u);
    EXPECT_EQ(decoded.versionMajor, 3);
    // The directory lists every blob, itself included.
    EXPECT_TRUE(std::count(decoded.blobs.begin(), decoded.blobs.end(), Directory));
    EXPECT_TRUE(std::count(decoded.blobs.begin(), decoded.blobs.end(), NapiTable));
}

TEST(ChairStore, NapiGroupsBringTheScalarsOfEachFunction)
{
    SimulatedChair chair;
    ReadParamsV2 read;
    read.napiGroups = groupsOf(chair.store().directory());
    const auto reply = exchange(chair, read);
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_TRUE(reply->failedObjects.empty() && reply->failedNapiGroups.empty());
    auto valueOf = [&](uint32_t id) -> std::optional<uint32_t> {
        for (const ScalarParameter& s : reply->scalars)
            if (s.id == id)
                return s.value;
        return std::nullopt;
    };
    // Each of the four drive functions' values, the one control-I/O channel's
    // and the chair-wide ones under prefix 1.
    EXPECT_EQ(valueOf(0x0100000A), 0x00320000u);
    EXPECT_EQ(valueOf(0x0400000A), 0x00320000u);
    EXPECT_FALSE(valueOf(0x0500000A));
    EXPECT_EQ(valueOf(0x01000014), 0x00050000u);
    EXPECT_EQ(valueOf(0x010000A3), 100u);
    EXPECT_FALSE(valueOf(0x020000A3));
    EXPECT_EQ(valueOf(0x01000488), 45u);
    // Every id of every object, once per function of a per-function one (an
    // id in two NAPIs comes with each).
    std::size_t expected = 0;
    for (const StoreObject& object : chair.snapshot().store.objects)
        expected += object.baseIds.size() * (object.kind == StoreObject::PerFunction ? object.functions.size() : 1);
    EXPECT_EQ(reply->scalars.size(), expected);
    EXPECT_GT(expected, 50u);
}

TEST(ChairStore, PlainReadsAnswerScalarsAndOneBlob)
{
    SimulatedChair chair;
    const auto scalars = exchange(chair, ReadParams(0, {StoreVersion, 0x0100000B, 0x01FFFFF0}));
    ASSERT_TRUE(isReplyOk(scalars));
    ASSERT_EQ(scalars->entries.size(), 3u);
    EXPECT_EQ(scalars->entries[1].value, 0x001E0000u);
    EXPECT_EQ(scalars->entries[2].status, 1);
    const auto blob = exchange(chair, ReadParams(1, {0x01800001}));
    ASSERT_TRUE(isReplyOk(blob));
    EXPECT_TRUE(blob->blobReply);
    EXPECT_EQ(std::string(blob->blobData.begin(), blob->blobData.end()), "Sample chair");
    const auto missing = exchange(chair, ReadParams(1, {0x018000FF}));
    ASSERT_TRUE(isReplyOk(missing));
    EXPECT_EQ(missing->blobStatus, 1);
    EXPECT_TRUE(missing->blobData.empty());
}

// The writer asks the store's version by base id with prefix 0, which any
// prefix matches; the version is the store's layout, so a clear keeps it,
// and another firmware may report another one.
TEST(ChairStore, TheStoreVersionIsFoundByBaseIdAndOutlastsAClear)
{
    SimulatedChair chair;
    const auto byBase = exchange(chair, ReadParams(0, {StoreVersion & 0x00FFFFFF}));
    ASSERT_TRUE(isReplyOk(byBase));
    ASSERT_EQ(byBase->entries.size(), 1u);
    EXPECT_EQ(byBase->entries[0].status, 0);
    EXPECT_EQ(byBase->entries[0].value, 0x00030000u);

    EXPECT_EQ(exchange(chair, ClearParamStore())->programmingStatus, 0);
    EXPECT_EQ(chair.store().scalar(StoreVersion), 0x00030000u);
    EXPECT_TRUE(chair.store().directory().idObjects.empty());

    chair.setStoreVersion(0x0002FD70);
    const auto other = exchange(chair, ReadParams(0, {StoreVersion & 0x00FFFFFF}));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->entries.size(), 1u) << other->status;
    EXPECT_EQ(other->entries[0].value, 0x0002FD70u);
}

TEST(ChairStore, SearchPagesFifteenValuesAtATime)
{
    SimulatedChair chair;
    const std::vector<StoreObject>& objects = chair.snapshot().store.objects;
    ParameterSearchStart start;
    start.napiName = 1;
    start.napiVersion = 3;
    start.function = 1;
    // The core: the chair-wide object's ids, then the function's, in one page.
    const auto core = exchange(chair, start);
    ASSERT_TRUE(isReplyOk(core));
    const std::size_t napi1Ids = objects.at(0).baseIds.size() + objects.at(1).baseIds.size();
    ASSERT_LE(napi1Ids, 15u);
    EXPECT_EQ(core->parameters.size(), napi1Ids);
    EXPECT_FALSE(core->moreToCome);
    EXPECT_EQ(core->parameters[0].index, 13u);
    EXPECT_EQ(core->parameters[1].index, 20u);
    EXPECT_EQ(core->parameters[1].value, 0x00050000u);
    // The function's first id comes right after the chair-wide ones.
    EXPECT_EQ(core->parameters.at(objects.at(0).baseIds.size()).index, 10u);
    EXPECT_EQ(core->parameters.at(objects.at(0).baseIds.size()).value, 0x00320000u);

    // The control-I/O function (a module channel and the utility function) holds more than a page.
    start.napiName = 7;
    start.napiVersion = 6;
    const auto controlIo = std::find_if(objects.begin(), objects.end(), [](const StoreObject& o) {
        return o.napiName == 7 && o.kind == StoreObject::PerFunction;
    });
    ASSERT_NE(controlIo, objects.end());
    ASSERT_GT(controlIo->baseIds.size(), 15u);
    ASSERT_LE(controlIo->baseIds.size(), 30u);
    const auto first = exchange(chair, start);
    ASSERT_TRUE(isReplyOk(first));
    EXPECT_EQ(first->parameters.size(), 15u);
    EXPECT_TRUE(first->moreToCome);
    EXPECT_EQ(first->parameters[0].index, controlIo->baseIds.front());
    const auto next = exchange(chair, ParameterSearchNext());
    ASSERT_TRUE(isReplyOk(next));
    EXPECT_EQ(next->parameters.size(), controlIo->baseIds.size() - 15);
    EXPECT_FALSE(next->moreToCome);
    EXPECT_TRUE(exchange(chair, ParameterSearchNext())->parameters.empty());
}

TEST(ChairStore, SearchOfFunctionZeroListsTheChairWideObjectAlone)
{
    SimulatedChair chair;
    ParameterSearchStart start;
    start.napiName = 19;
    start.napiVersion = 2;
    start.function = 0;
    const auto chairWide = exchange(chair, start);
    ASSERT_TRUE(isReplyOk(chairWide));
    ASSERT_EQ(chairWide->parameters.size(), 1u);
    EXPECT_EQ(chairWide->parameters[0].index, 202u);
    // A function's search lists the chair-wide ids first, then its own.
    start.function = 42;
    const auto channel = exchange(chair, start);
    ASSERT_TRUE(isReplyOk(channel));
    ASSERT_EQ(channel->parameters.size(), 3u);
    EXPECT_EQ(channel->parameters[0].index, 202u);
    EXPECT_EQ(channel->parameters[1].index, 203u);
    EXPECT_EQ(channel->parameters[2].index, 212u);
}

TEST(ChairStore, WriteProbeTellsWhichWriteRequestTheChairTakes)
{
    const WriteParams probe(1, 0, WriteFirstPacket | WriteLastPacket, {ScalarParameter{0x017FFFFF, 0}});
    SimulatedChair chair;
    EXPECT_EQ(toHex(encodeReply(*exchange(chair, probe))), "00 34");
    ChairProfile v2Only = ChairProfile::sample();
    v2Only.store.writeParamsV2Only = true;
    SimulatedChair newer(v2Only);
    EXPECT_EQ(toHex(encodeReply(*exchange(newer, probe))), "00 50");
}

TEST(ChairStore, WritesLandWhereTheStoreHasRoomForThem)
{
    SimulatedChair chair;
    WriteParamsV2 scalars(2, DataFlowControl(1), 0, WriteFirstPacket | WriteNapiFields,
                          {{0x0200000B, 7}, {0x0300000B, 8}}, 0, GyroStateNotSet);
    scalars.napiName = 1;
    scalars.paramType = 1;
    auto reply = exchange(chair, scalars);
    ASSERT_TRUE(isReplyOk(reply));
    EXPECT_EQ(reply->statusCode, 0);
    EXPECT_EQ(reply->processed, 2);
    EXPECT_EQ(chair.store().scalar(0x0300000B), 8u);
    // A new function of a per-function NAPI gets its value object.
    const auto values = chair.store().directory().valueObjects;
    EXPECT_TRUE(std::count(values.begin(), values.end(), Blobs::ValueObject{1, 3}));
    // Chair-wide parameters live under prefix 1 only; unknown ids nowhere.
    for (uint32_t id : {0x02000014u, 0x01ABCDEFu}) {
        reply = exchange(chair, WriteParamsV2(1, DataFlowControl(1), 0, 0, {{id, 1}}, 0, GyroStateNotSet));
        EXPECT_EQ(reply->statusCode, ParameterStore::MissingObject) << std::hex << id;
    }
    reply = exchange(chair, WriteParamsV2(DataFlowControl(1), 0, WriteBlob | WriteLastPacket, 0x01800003,
                                          ByteVector{1, 2, 3, 4, 5}));
    EXPECT_EQ(reply->statusCode, 0);
    EXPECT_EQ(chair.store().blob(0x01800003), (ByteVector{1, 2, 3, 4, 5}));
}

// What live update relies on: each write packet is kept as it came (so its
// flags and pairs can be read back), and its values land, in either form.
TEST(ChairStore, WritePacketsAreKeptAsReceivedAndTheirValuesLand)
{
    SimulatedChair chair;
    const WriteParams plain(0, 2, WriteFirstPacket | WriteLastPacket, {{0x0100001E, 0x00070000}, {0x01000062, 0}});
    WriteParamsV2 second(1, DataFlowControl(5), 3, 0x33, {{0x0100000A, 0x00280000}}, 9, GyroState(2));
    const WriteParams blob(1, 0, WriteFirstPacket | WriteLastPacket | WriteBlob, 0x01800001, ByteVector{'H', 'i'});
    ASSERT_TRUE(isReplyOk(exchange(chair, plain)));
    ASSERT_TRUE(isReplyOk(exchange(chair, second)));
    ASSERT_TRUE(isReplyOk(exchange(chair, blob)));

    const auto requests = chair.requests();
    ASSERT_EQ(requests.size(), 3u);
    WriteParams first;
    ASSERT_TRUE(decodeRequest(requests[0].payload, first));
    EXPECT_EQ(requests[0].type, WriteParams::Type);
    EXPECT_EQ(first.flags, WriteFirstPacket | WriteLastPacket);
    ASSERT_EQ(first.params.size(), 2u);
    EXPECT_EQ(first.params[1].id, 0x01000062u);
    WriteParamsV2 v2;
    ASSERT_TRUE(decodeRequest(requests[1].payload, v2));
    EXPECT_EQ(v2.flags, 0x33);
    EXPECT_EQ(v2.functionIndex, 3);
    EXPECT_EQ(v2.userFuncID, 9);
    EXPECT_EQ(v2.gyroState, 2);
    WriteParams third;
    ASSERT_TRUE(decodeRequest(requests[2].payload, third));
    EXPECT_EQ(third.blobID, 0x01800001u);

    const ParameterStore store = chair.store();
    EXPECT_EQ(store.scalar(0x0100001E), 0x00070000u);
    EXPECT_EQ(store.scalar(0x01000062), 0u);
    EXPECT_EQ(store.scalar(0x0100000A), 0x00280000u);
    EXPECT_EQ(store.blob(0x01800001), (ByteVector{'H', 'i'}));
    EXPECT_EQ(chair.requestCount(WriteParams::Type), 2u);
}

TEST(ChairStore, EditsKeepTheDirectoryConsistentAndRespectTheCapacity)
{
    SimulatedChair chair;
    AddV3ParamIDs add;
    add.objectId = 40;
    add.prefix = 2;
    add.kind = 0;
    add.ids = {5000, 5001};
    EXPECT_EQ(exchange(chair, add)->programmingStatus, 0);
    EXPECT_EQ(exchange(chair, add)->programmingStatus, ParameterStore::ExistingIdObject);
    RemoveParamObject remove;
    remove.id = 0x01030101; // value object: NAPI 1, function 1
    EXPECT_EQ(exchange(chair, remove)->programmingStatus, 0);
    EXPECT_EQ(exchange(chair, remove)->programmingStatus, ParameterStore::MissingObject);
    EXPECT_FALSE(chair.store().scalar(0x0100000A));
    EXPECT_TRUE(chair.store().scalar(0x01000014)); // chair-wide, not the function's
    remove.id = 0x01012802; // ID object: NAPI 40 version 2, chair-wide
    EXPECT_EQ(exchange(chair, remove)->programmingStatus, 0);
    remove.id = 0x01800001;
    EXPECT_EQ(exchange(chair, remove)->programmingStatus, 0);
    EXPECT_FALSE(chair.store().blob(0x01800001));
    const Blobs::CentralDirectory directory = chair.store().directory();
    EXPECT_FALSE(std::count(directory.blobs.begin(), directory.blobs.end(), 0x01800001u));
    EXPECT_FALSE(std::count(directory.valueObjects.begin(), directory.valueObjects.end(), Blobs::ValueObject{1, 1}));

    EXPECT_EQ(exchange(chair, ClearParamStore())->programmingStatus, 0);
    const Blobs::CentralDirectory cleared = chair.store().directory();
    EXPECT_TRUE(cleared.idObjects.empty() && cleared.valueObjects.empty());
    EXPECT_EQ(cleared.blobs, std::vector<uint32_t>{Directory});

    ChairProfile small = ChairProfile::sample();
    small.store = StoreProfile();
    small.store.capacity = 2;
    SimulatedChair tiny(small);
    EXPECT_EQ(exchange(tiny, add)->programmingStatus, 0);
    AddParamID id;
    id.id = 0x01000010;
    EXPECT_EQ(exchange(tiny, id)->programmingStatus, 0);
    id.id = 0x01000011;
    EXPECT_EQ(exchange(tiny, id)->programmingStatus, ParameterStore::StoreFull);
}

TEST(ChairStore, BlobWhoseLengthFieldDisagreesIsRefused)
{
    SimulatedChair chair;
    // Length field 4, five bytes carried: the chair cannot tell which blob was meant.
    const ByteVector payload = hexBytes("00 01 00 00 05 01 01 80 00 03 00 04 01 02 03 04 05");
    const ChairOutputs outputs = chair.receive(frame(WriteParams::Type, payload));
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(toHex(RawPacket(outputs[0].bytes).payload()), "22 01");
    // The sample holds the blob empty; the refused write leaves it so.
    EXPECT_EQ(chair.store().blob(0x01800003), std::optional<ByteVector>(ByteVector{}));
}

TEST(ChairStore, StoreIsOutOfReachInFirmwareUpgradeMode)
{
    SimulatedChair chair;
    chair.setMode(0);
    const auto reply = exchange(chair, ReadParams(0, {StoreVersion}));
    ASSERT_TRUE(reply && reply->gsr);
    EXPECT_EQ(reply->gsr->statusCode, GenericStatusResponse::Failure);
}

TEST(ChairStore, BlobNotReadyIsResentByTheWorker)
{
    for (int times : {2, 3}) {
        SCOPED_TRACE(times);
        ChairRig rig;
        ASSERT_TRUE(rig.connect());
        rig.chair->addFault(ChairFault::blobNotReady().times(times));
        int error = -1;
        const auto reply = overLink(rig, std::make_unique<ReadParams>(1, std::vector<uint32_t>{0x01800001}), &error);
        EXPECT_EQ(error, KivoTransaction::NoError);
        EXPECT_EQ(rig.chair->requestCount(ReadParams::Type), 3u);
        ASSERT_TRUE(isReplyOk(reply));
        EXPECT_EQ(reply->blobStatus, times == 3 ? 49 : 0);
        EXPECT_EQ(rig.logs.count(QStringLiteral("reply indicates retry required")), times);
    }
}

TEST(ChairStore, BulkReadLongerThanTheLengthFieldArrivesWhole)
{
    ChairRig rig;
    ASSERT_TRUE(rig.connect());
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t id = 0x01800040 + i;
        auto write = std::make_unique<WriteParamsV2>(DataFlowControl(1), 0, WriteBlob, id,
                                                     ByteVector(40000, static_cast<uint8_t>(0xF0 + i)));
        int error = -1;
        overLink(rig, std::move(write), &error);
        ASSERT_EQ(error, KivoTransaction::NoError);
        ids.push_back(id);
    }
    int error = -1;
    const auto reply = overLink(rig, std::make_unique<ReadParamsV2>(ids), &error);
    EXPECT_EQ(error, KivoTransaction::NoError);
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_EQ(reply->blobs.size(), 3u);
    EXPECT_EQ(reply->blobs[2].data, ByteVector(40000, 0xF2));
    EXPECT_TRUE(rig.logs.count(QStringLiteral("|FF FF|")) >= 1) << rig.logs.joined().toStdString().substr(0, 2000);
}
