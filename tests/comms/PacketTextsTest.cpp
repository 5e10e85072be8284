#include "comms/messages/Messages.h"
#include "comms/messages/PacketFunctions.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

#include <locale>

using namespace KivoComms;

namespace {

template <typename... Kinds>
constexpr bool everyReplyHasItsText(std::tuple<Kinds...>*)
{
    return ((!Kinds::AwaitsReply || PacketFunctions::HasText<typename Kinds::Reply>::value) && ...);
}

static_assert(everyReplyHasItsText(static_cast<AllRequestKinds*>(nullptr)),
              "every reply kind of the protocol has a log text");

// The reply text of a packet of this kind after it received type and payload.
template <typename Kind>
std::string replyText(uint8_t type, const std::string& payloadHex, Kind request = Kind())
{
    const auto packet = makePacket(std::make_unique<Kind>(std::move(request)));
    packet->fromRaw(packet.get(), type, hexBytes(payloadHex), packet->request.get());
    return packet->replyToString(packet.get());
}

template <typename Kind>
std::string requestText(Kind request = Kind())
{
    const auto packet = makePacket(std::make_unique<Kind>(std::move(request)));
    return packet->requestToString(packet.get());
}

std::string repeatedHex(const char* byte, int count)
{
    std::string hex;
    for (int i = 0; i < count; ++i)
        hex += std::string(byte) + " ";
    return hex;
}

// Groups thousands with a comma, as some users' locales do.
struct GroupingPunctuation : std::numpunct<char>
{
    char do_thousands_sep() const override { return ','; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(PacketTexts, PacketWithoutRequestOrReplyReadsNull)
{
    Packet empty;
    empty.requestToString = &PacketFunctions::requestToString<ReadParams>;
    empty.replyToString = &PacketFunctions::replyToString<ReadParams>;
    EXPECT_EQ(empty.requestToString(&empty), "null");
    EXPECT_EQ(empty.replyToString(&empty), "null");
    EXPECT_EQ(PacketFunctions::replyToString<Heartbeat>(nullptr), "null");

    const auto undecoded = makePacket(std::make_unique<Heartbeat>());
    EXPECT_EQ(undecoded->replyToString(undecoded.get()), "null");
}

TEST(PacketTexts, OnlyTwoKindsHaveARequestText)
{
    const auto check = [](auto kind) {
        using Kind = decltype(kind);
        const std::string text = requestText<Kind>();
        const bool own = std::is_same_v<Kind, WriteParamsV2> || std::is_same_v<Kind, ParameterSearchStart>;
        EXPECT_EQ(text.empty(), !own) << int(Kind::Type) << ": " << text;
    };
    std::apply([&](auto... kinds) { (check(kinds), ...); }, AllRequestKinds());
}

TEST(PacketTexts, ReplyTextFollowsWhatCameInsteadOfTheReply)
{
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    const Case cases[] = {
        {"general status instead", replyText<ReadParams>(0x17, "20 02"),
         "ERROR: GSR: for:20 status:2 timeout waiting for CanBus response message"},
        {"wrong reply type", replyText<Heartbeat>(0x21, "00"), "ERROR: WrongReplyTypeError: GSR: for:0 status:0 success"},
        {"programming status instead", replyText<ReadParams>(0x24, "31"), "ERROR: GSR: for:0 status:31"},
        {"expected general status", replyText<ELClearLog>(0x17, "1C 07"),
         "GSR: for:1C status:7 module session is not established"},
        {"code without text", replyText<StoreChairConfig>(0x17, "2C 0A"), "GSR: for:2C status:A"},
        {"short general status", replyText<WriteTime>(0x17, "33"), "GSR: for:0 status:0 success"},
        {"general status where a programming status is expected", replyText<ClearParamStore>(0x17, "26 01"),
         "ERROR: GSR: for:26 status:1 failure"},
        {"expected programming status", replyText<AddV3ParamIDs>(0x24, "31"), "PS: status:49"},
        {"programming status for a general status kind", replyText<RequestModeSwitch>(0x24, "05"),
         "ERROR: GSR: for:0 status:5 chair has not yet stopped to allow parameter writing"},
        {"certificate", replyText<ReadAccessCertificate>(0x35, repeatedHex("C3", 120)), "encrypted data..."},
        {"short certificate", replyText<ReadAccessCertificate>(0x35, "01 02"), "encrypted data..."},
        {"chair configuration name", replyText<RequestChairConfigName>(0x2A, "53 65 61 74"), ""},
        {"tuning start", replyText<ChairTuning::CommandRequest<ChairTuning::GyroTuning, ChairTuning::Start>>(0x3A, "01 01 01"),
         "CommandResponse[GyroTuning;Start] CannotStart"},
        {"search next", replyText<ParameterSearchNext>(0x4D, "00 01"),
         "ParameterSearchReply:\nNumber of Parameters: 0\nMoreToCome: 1\nParameters: "},
        {"write V2", replyText<WriteParamsV2>(0x23, "05 02"), "WriteParamsReply:\nNum Params processed: 5, Status code: 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text, c.expected);
    }
    // Certificate bytes never reach the text, whatever the reply held.
    EXPECT_EQ(replyText<ReadAccessCertificate>(0x35, repeatedHex("C3", 120)).find("C3"), std::string::npos);
}

TEST(PacketTexts, ReadReplyTextsShowEachEntry)
{
    ReadParamsReply scalars;
    scalars.entries = {{0, 0x02000005, 0xFFFFFFFE}, {1, 0x01800002, 7}};
    ReadParamsReply textBlob;
    textBlob.blobReply = true;
    textBlob.blobId = 0x01800004;
    textBlob.blobLength = 7;
    textBlob.blobData = {'C', 'h', 'a', 'i', 'r', '\n', 0x7F};
    ReadParamsReply otherBlob = textBlob;
    otherBlob.blobId = 0x01800002;
    otherBlob.blobStatus = 49;
    ReadParamsReply cutBlob = textBlob;
    cutBlob.blobId = 0x01800007;
    cutBlob.blobData.clear();

    struct Case {
        const char* name;
        const ReadParamsReply& reply;
        const char* expected;
    };
    const Case cases[] = {
        {"scalars",
         scalars,
         "ReadParamsReply:\nParamValue: status:0 prefix:2 index:5 value:-2\n"
         "ParamValue: status:1 prefix:1 index:8388610 value:7"},
        {"text blob, escaped", textBlob, "ReadParamsReply:\nBlobValue: status:0 prefix:1 index:8388612 length:7 str:Chair\\x0A\\x7F"},
        {"other blob", otherBlob, "ReadParamsReply:\nBlobValue: status:49 prefix:1 index:8388610 length:7"},
        {"text blob without data", cutBlob, "ReadParamsReply:\nBlobValue: status:0 prefix:1 index:8388615 length:7 str:"},
        {"empty", ReadParamsReply(), "ReadParamsReply:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadParamsReply::toString(&c.reply), c.expected);
    }
    ReadParamsReply named = textBlob;
    named.blobId = 0x01800001;
    named.blobData = {'a', '\\', 'b', 0x1B, '[', '2', 'J', 0x00, 0xC3};
    EXPECT_EQ(ReadParamsReply::toString(&named),
              "ReadParamsReply:\nBlobValue: status:0 prefix:1 index:8388609 length:7 str:a\\x5Cb\\x1B[2J\\x00\\xC3");
}

TEST(PacketTexts, BulkReadTextsListTheFourListsUnderTheirHeadings)
{
    ReadParamsReplyV2 v2;
    v2.scalars = {{0x01000005, 42}, {0x02000006, 0x80000000}};
    v2.blobs = {{0x01800001, {0x41, 0x42}}};
    v2.failedObjects = {{7, 0x01000009}};
    v2.failedNapiGroups = {{5, 0x17, 2}};
    QvkReadRegistersResponse registers;
    static_cast<BulkReadLists&>(registers) = v2;

    const char* const body = "Scalar parameters:\n prefix:1 index:5 value:42\n prefix:2 index:6 value:-2147483648\n"
                             "Blob parameters:\n prefix:1 index:8388609 length:2\n"
                             "Failed parameters:\n status:7 prefix:1 index:9\n"
                             "Failed napi param group values:\n status:5 napi name:23 napi prefix:2\n";
    EXPECT_EQ(ReadParamsReplyV2::toString(&v2), std::string("ReadParamsReplyV2:\n") + body);
    EXPECT_EQ(QvkReadRegistersResponse::toString(&registers), std::string("QvkReadRegistersResponse:\n") + body);

    const ReadParamsReplyV2 empty;
    EXPECT_EQ(ReadParamsReplyV2::toString(&empty),
              "ReadParamsReplyV2:\nScalar parameters:\nBlob parameters:\nFailed parameters:\nFailed napi param group values:\n");
}

TEST(PacketTexts, WriteAndSearchTexts)
{
    QvkWriteRegistersResponse registers;
    registers.processed = 250;
    registers.statusCode = 1;
    ParameterSearchReply search;
    search.moreToCome = true;
    search.parameters = {{1, 0xFFFFFFFE}, {0x01000002, 3}};
    ParameterSearchStart start;
    start.napiName = 0x17;
    start.napiVersion = 3;
    start.function = 65;

    EXPECT_EQ(QvkWriteRegistersResponse::toString(&registers),
              "QvkWriteRegistersResponse: num of params processed: 250 statusCode 1\n");
    EXPECT_EQ(ParameterSearchReply::toString(&search), "ParameterSearchReply:\nNumber of Parameters: 2\nMoreToCome: 1"
                                                       "\nParameters: \nIndex: 1 Value: 4294967294\nIndex: 16777218 Value: 3");
    EXPECT_EQ(requestText(start), "ParameterSearchStart: name: 23version: 3function: 65");
}

TEST(PacketTexts, WriteRequestTextFollowsItsFlags)
{
    const auto scalars = [](uint8_t flags) {
        WriteParamsV2 request(3, DataFlowControl(0x102), 4, flags, {{0x01000001, 2}, {5, 0xFFFFFFFF}}, 9, GyroState(-1));
        request.napiName = 0x17;
        request.paramType = 5;
        return request;
    };
    struct Case {
        const char* name;
        WriteParamsV2 request;
        const char* expected;
    };
    const Case cases[] = {
        {"first and last", scalars(0x03),
         "WriteParamsV2\nSTARTtotalParams: 3 flags: 3 numParams: 2 flowControl: 258 functionIndex: 4 "
         "scalars: 16777217,2| 5,4294967295|"},
        {"last blob", WriteParamsV2(DataFlowControl(-1), 2, 0x06, 0x01800004, {0x41}),
         "WriteParamsV2\nSTOPtotalParams: 1 flags: 6 numParams: 1 flowControl: -1 functionIndex: 2 blobID: 25165828"},
        {"no marker", scalars(0x00),
         "WriteParamsV2\ntotalParams: 3 flags: 0 numParams: 2 flowControl: 258 functionIndex: 4 "
         "scalars: 16777217,2| 5,4294967295|"},
        {"optional fields", scalars(0x38),
         "WriteParamsV2\ntotalParams: 3 flags: 56 numParams: 2 flowControl: 258 functionIndex: 4 napiName: 23 "
         "paramType: 5 userFuncID: 9 gyroState: -1 scalars: 16777217,2| 5,4294967295|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(requestText(c.request), c.expected);
    }
}

TEST(PacketTexts, NumbersIgnoreTheUsersLocale)
{
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new GroupingPunctuation));
    ParameterSearchReply search;
    search.parameters = {{1234567, 4294967295}};
    const std::string text = ParameterSearchReply::toString(&search);
    std::locale::global(previous);
    EXPECT_EQ(text, "ParameterSearchReply:\nNumber of Parameters: 1\nMoreToCome: 0\nParameters: \nIndex: 1234567 Value: 4294967295");
}
