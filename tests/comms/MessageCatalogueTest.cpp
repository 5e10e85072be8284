/*
 * Compares what the request kinds say about themselves with a table written by hand.
 * allKindFacts() walks the tuple of kinds at compile time and turns each into a KindFacts, which
 * the catalogue tests then match against expectedCatalogue() or sort into sets of names. Other
 * tests cover the order and lookup of the catalogue table, the names of message types and the
 * fields that request constructors fill in.
 */
#include "comms/messages/MessageCatalogue.h"
#include "comms/messages/Messages.h"
#include "comms/messages/PacketFunctions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>

using namespace KivoComms;

namespace {

// What one request kind should report. replyType is an int so that -1 stays apart from the byte
// values 0 to 255.
struct Row {
    uint8_t type;
    uint32_t timeoutMs;
    bool resend;
    int replyType; // -1: no reply awaited
};

// The protocol's request kinds, written out independently of the code's table.
const std::map<std::string, Row>& expectedCatalogue()
{
    // A new kind or a changed number has to be entered here as well, or
    // EveryKindHasTheHeadAndReplyOfItsRow fails.
    static const std::map<std::string, Row> rows = {
        {"ToolVersion", {0x01, 1520, true, 0x02}},
        {"RequestNodeId", {0x03, 640, true, 0x04}},
        {"RequestVersionInfo", {0x05, 2500, true, 0x06}},
        {"RequestModeSwitch", {0x07, 20, true, 0x17}},
        {"FUGWriteEnable", {0x09, 5000, true, 0x0A}},
        {"FUGWriteMemory", {0x0B, 3000, true, 0x0C}},
        {"FUGWriteComplete", {0x0D, 3000, true, 0x0E}},
        {"FUGTimeStamp", {0x0F, 0, true, -1}},
        {"Heartbeat", {0x10, 20, true, 0x11}},
        {"ESUploadRequest", {0x18, 2500, true, 0x19}},
        {"ELUploadRequest", {0x1A, 2500, true, 0x1B}},
        {"ELClearLog", {0x1C, 20, true, 0x17}},
        {"ReadParams", {0x20, 2500, true, 0x21}},
        {"WriteParams", {0x22, 2500, true, 0x23}},
        {"AddParamID", {0x25, 2500, true, 0x24}},
        {"ClearParamStore", {0x26, 2500, true, 0x24}},
        {"RequestValidChairConfigs", {0x27, 2500, true, 0x28}},
        {"RequestChairConfigName", {0x29, 2500, true, 0x2A}},
        {"RestoreChairConfig", {0x2B, 20, true, 0x17}},
        {"StoreChairConfig", {0x2C, 20, true, 0x17}},
        {"DeleteChairConfig", {0x2D, 2500, true, 0x24}},
        {"WriteParamsV2", {0x2E, 2500, true, 0x23}},
        {"SetFriendlyName", {0x30, 20, true, 0x17}},
        {"ReadTime", {0x31, 200, true, 0x32}},
        {"WriteTime", {0x33, 200, false, 0x17}},
        {"ReadAccessCertificate", {0x34, 2500, true, 0x35}},
        {"ChairTuning::CommandRequest", {0x39, 20, true, 0x3A}},
        {"ChairTuning::DataRequest", {0x3B, 20, true, 0x3C}},
        {"LDStartSession", {0x3D, 1200, true, 0x17}},
        {"LDRequestStreams", {0x3E, 4000, true, 0x3F}},
        {"LDStopSession", {0x40, 200, true, 0x17}},
        {"StatsRecorderRequestValues", {0x45, 800, true, 0x46}},
        {"StatsRecorderRequestReset", {0x47, 1000, true, 0x48}},
        {"RequestChairConfigCopyStatus", {0x49, 200, true, 0x4A}},
        {"AddV3ParamIDs", {0x4B, 2500, true, 0x24}},
        {"ParameterSearchStart", {0x4C, 2500, true, 0x4D}},
        {"ParameterSearchNext", {0x4E, 2500, true, 0x4D}},
        {"RemoveParamObject", {0x4F, 2500, true, 0x24}},
        {"RequestUserFunctionStatus", {0x53, 512, true, 0x54}},
        {"ReadParamsV2", {0x55, 30000, true, 0x56}},
        {"BenchmarkRequest", {0x57, 60000, true, 0x58}},
        {"QvkReadRegistersRequest", {0x60, 30000, true, 0x61}},
        {"QvkWriteRegistersRequest", {0x62, 30000, true, 0x63}},
    };
    return rows;
}

// What one kind reports about itself, as plain values, so that kinds of different C++ types fit in
// one vector.
struct KindFacts {
    std::string name;
    uint8_t type;
    uint32_t timeoutMs;
    bool resend;
    int replyType;
    bool hasPayload;
    bool boundFromRaw;
    bool boundReplyText;
};

// Takes the head from a default-constructed request and the handlers from a packet made for the
// kind. The reply type sits in a plain conditional, so expectedReplyType() has to compile even for
// a kind that awaits no reply.
template <typename Kind>
KindFacts factsOf()
{
    const Kind request;
    const auto packet = makePacket(std::make_unique<Kind>());
    return {Kind::entry.requestName,
            request.type,
            request.timeoutMs,
            request.resendAllowed,
            Kind::AwaitsReply ? int(Kind::expectedReplyType()) : -1,
            Kind::HasPayload,
            bool(packet->fromRaw),
            bool(packet->replyToString)};
}

// The tuple pointer serves only to deduce the list of kinds and is never read, so null will do and
// no tuple gets built. Braces evaluate from left to right, which keeps the facts in the tuple's
// order.
template <typename... Kinds>
std::vector<KindFacts> factsOfAll(std::tuple<Kinds...>*)
{
    return {factsOf<Kinds>()...};
}

std::vector<KindFacts> allKindFacts()
{
    return factsOfAll(static_cast<AllRequestKinds*>(nullptr));
}

} // namespace

TEST(MessageCatalogue, EveryKindHasTheHeadAndReplyOfItsRow)
{
    std::set<std::string> seen;
    for (const KindFacts& kind : allKindFacts()) {
        SCOPED_TRACE(kind.name);
        const auto row = expectedCatalogue().find(kind.name);
        // Has to be an ASSERT: for a name without a row, the checks below would read through the
        // end iterator.
        ASSERT_NE(row, expectedCatalogue().end());
        seen.insert(kind.name);
        EXPECT_EQ(kind.type, row->second.type);
        EXPECT_EQ(kind.timeoutMs, row->second.timeoutMs);
        EXPECT_EQ(kind.resend, row->second.resend);
        EXPECT_EQ(kind.replyType, row->second.replyType);
    }
    // seen is a set, so tuning instances that share a name count once. As each name in it has a
    // row, equal sizes mean that no row was left without a kind.
    EXPECT_EQ(seen.size(), expectedCatalogue().size());
    // The table has 43 rows, two of which stand for the tuning templates, so the tuple holds 43 -
    // 2 + 11 + 4 = 56 kinds.
    EXPECT_EQ(messageCatalogueSize, expectedCatalogue().size());
    // Eleven command and four data instances of the tuning templates.
    EXPECT_EQ(allKindFacts().size(), expectedCatalogue().size() - 2 + 11 + 4);
}

TEST(MessageCatalogue, TableIsInTypeOrderWithUniqueTypes)
{
    // Strictly less checks order and uniqueness at once: two equal types side by side would fail.
    for (std::size_t i = 1; i < messageCatalogueSize; ++i)
        EXPECT_LT(messageCatalogue[i - 1].type, messageCatalogue[i].type) << messageCatalogue[i].requestName;
    // The reference matters: the lookup must return the address of the table's own element, which
    // a copied entry would not have.
    for (const CatalogueEntry& entry : messageCatalogue) {
        EXPECT_EQ(findCatalogueEntry(entry.type), &entry);
        EXPECT_NE(entry.type, 0xF0);
        EXPECT_NE(entry.type, 0xF1);
    }
    // 0x11 is the type of Heartbeat's reply, and the lookup finds request types.
    EXPECT_EQ(findCatalogueEntry(0x11), nullptr);
}

TEST(MessageCatalogue, OnlyWriteTimeIsNeverResentAndOnlyFirmwareTimeStampAwaitsNoReply)
{
    std::set<std::string> neverResent, noReply, withoutReplyHandlers;
    for (const KindFacts& kind : allKindFacts()) {
        if (!kind.resend)
            neverResent.insert(kind.name);
        // A timeout of 0 stands for a kind that awaits no reply; in the expected rows FUGTimeStamp
        // alone has it, together with replyType -1.
        if (kind.timeoutMs == 0)
            noReply.insert(kind.name);
        // One missing handler is enough to land here, so the other kinds must have both.
        if (!kind.boundFromRaw || !kind.boundReplyText)
            withoutReplyHandlers.insert(kind.name);
    }
    EXPECT_EQ(neverResent, std::set<std::string>{"WriteTime"});
    EXPECT_EQ(noReply, std::set<std::string>{"FUGTimeStamp"});
    EXPECT_EQ(withoutReplyHandlers, std::set<std::string>{"FUGTimeStamp"});
}

TEST(MessageCatalogue, KindsWithoutPayloadFieldsSendAnEmptyPayload)
{
    // The sets are compared whole, so a kind fails the test when it gains payload fields as well
    // as when it loses them.
    const std::set<std::string> expected = {
        "ClearParamStore", "ESUploadRequest",     "Heartbeat", "LDRequestStreams", "LDStopSession",
        "ParameterSearchNext", "ReadAccessCertificate", "ReadTime", "RequestChairConfigCopyStatus",
        "RequestNodeId", "RequestValidChairConfigs"};
    std::set<std::string> withoutPayload;
    for (const KindFacts& kind : allKindFacts())
        if (!kind.hasPayload)
            withoutPayload.insert(kind.name);
    EXPECT_EQ(withoutPayload, expected);

    // A null request gives empty bytes, even for ReadParams, which does have payload fields.
    EXPECT_TRUE(PacketFunctions::toRaw<Heartbeat>(nullptr).empty());
    const Heartbeat heartbeat;
    EXPECT_TRUE(PacketFunctions::toRaw<Heartbeat>(&heartbeat).empty());
    EXPECT_TRUE(PacketFunctions::toRaw<ReadParams>(nullptr).empty());
}

TEST(MessageCatalogue, NamesRequestAndReplyTypes)
{
    EXPECT_STREQ(messageKindName(0x10), "Heartbeat");
    EXPECT_STREQ(messageKindName(0x11), "HeartbeatReply");
    // Several requests share 0x17, 0x24 or 0x4D as their reply type, so these names belong to the
    // reply and not to one request.
    EXPECT_STREQ(messageKindName(0x17), "GenericStatusResponse");
    EXPECT_STREQ(messageKindName(0x24), "ProgrammingStatus");
    EXPECT_STREQ(messageKindName(0x4D), "ParameterSearchReply");
    // An unknown type gives an empty string and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(messageKindName(0x00), "");
    EXPECT_STREQ(messageKindName(0xEE), "");
}

TEST(RequestConstructors, FillTheirFieldsFromTheArguments)
{
    const BenchmarkRequest benchmark(1000, 70000);
    EXPECT_EQ(benchmark.replySize, 1000u);
    EXPECT_EQ(benchmark.secondValue, 4464); // the low 16 bits of 70000

    EXPECT_EQ(RequestUserFunctionStatus(5).ids, std::vector<uint8_t>{5});

    // The blob form counts as one parameter and takes blobLength from the bytes; 300 would not fit
    // in one byte. The list form below fills params instead and leaves blobLength at 0.
    const WriteParams blob(1, 0, 0x05, 0x01800006u, ByteVector(300, 0xAA));
    EXPECT_EQ(blob.numParams, 1);
    EXPECT_EQ(blob.blobLength, 300);
    EXPECT_EQ(blob.blob.size(), 300u);
    EXPECT_TRUE(blob.params.empty());
    const WriteParams scalars(7, 0, 0x01, std::vector<ScalarParameter>(7));
    EXPECT_EQ(scalars.numParams, 7);
    EXPECT_EQ(scalars.params.size(), 7u);
    EXPECT_EQ(scalars.blobLength, 0);

    // This form is given no user function or gyro state, and the fields come out as 0 and -1.
    const WriteParamsV2 blobV2(DataFlowControl(1), 3, 0x04, 0x01800005u, ByteVector(5));
    EXPECT_EQ(blobV2.totalParams, 1);
    EXPECT_EQ(blobV2.numParams, 1);
    EXPECT_EQ(blobV2.blobLength, 5);
    EXPECT_EQ(blobV2.userFuncID, 0);
    EXPECT_EQ(blobV2.gyroState, -1);
    EXPECT_EQ(blobV2.functionIndex, 3);
    // totalParams is the caller's 20, while numParams is 15, the length of the list; the two may
    // differ.
    const WriteParamsV2 scalarsV2(20, DataFlowControl(1), 2, 0x01, std::vector<ScalarParameter>(15), 4, GyroState(1));
    EXPECT_EQ(scalarsV2.totalParams, 20);
    EXPECT_EQ(scalarsV2.numParams, 15);
    EXPECT_EQ(scalarsV2.userFuncID, 4);
    EXPECT_EQ(scalarsV2.gyroState, 1);

    // The count is not passed in but follows from the one id in the list.
    const ReadParams read(1, {0x01800005u});
    EXPECT_EQ(read.flags, 1);
    EXPECT_EQ(read.count, 1);
    EXPECT_TRUE(ReadParamsV2({1, 2}).napiGroups.empty());

    // A slot is the caller's number taken as its low byte.
    EXPECT_EQ(StoreChairConfig(0x105).slot, 5);
    EXPECT_EQ(DeleteChairConfig(7).slot, 7);

    const RequestVersionInfo info(5, VersionInformation::HardwareParameters);
    EXPECT_EQ(info.node, 5);
    EXPECT_EQ(info.infoType, 4);
    EXPECT_EQ(RequestModeSwitch(RequestModeSwitch::FirmwareUpgradeMode).mode, 0);
    EXPECT_EQ(ELClearLog(EventLog).logType, 2);
    EXPECT_EQ(SetFriendlyName("Chair 7").name, "Chair 7");
    EXPECT_EQ(WriteTime(TimeStamp{12, 34}).time.milliseconds, 34);
    EXPECT_EQ(LDStartSession({{0x10, 0x0102}, {0x11, 0x0203}}).entries.size(), 2u);
    EXPECT_EQ(StatsRecorderRequestReset({1, 2, 3}).ids.size(), 3u);
    EXPECT_EQ(QvkWriteRegistersRequest({}, {{1, 2}}, 0x10).finalId, 0x10u);
    // The extra parentheses keep the preprocessor from splitting the macro's argument at the
    // commas between template arguments.
    EXPECT_EQ((ChairTuning::CommandRequest<ChairTuning::JoystickShaping, ChairTuning::Start>({1, 2}).data.size()), 2u);
    EXPECT_TRUE((ChairTuning::CommandRequest<ChairTuning::GyroTuning, ChairTuning::Start>().data.empty()));
}
