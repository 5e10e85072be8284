/*
 * Checks how the payload of a version information reply is decoded into one optional record per
 * request type. Most tests write a body as hex text, put the node byte 0x05 in front and pass it
 * to decodeReply with a request of the wanted type, because the request decides which layout is
 * read. A body that fits gives status 0 and sets its record; one that breaks its layout gives
 * status 3 and leaves the record unset. How strict a layout is about counts and left-over bytes
 * differs from type to type, and the case lists pin that down. The last test takes the longer way
 * through a Packet.
 */
#include "comms/messages/PacketFunctions.h"
#include "comms/messages/VersionInfoMessages.h"

#include "HexBytes.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using namespace KivoComms::VersionInformation;

namespace {

// The request names node 5, the same number that fromNode puts in front of a body, so the two
// belong together in each test.
std::unique_ptr<ReplyVersionInfo> versionInfo(VersionInformation::Type type, const ByteVector& payload)
{
    return decodeReply(payload, RequestVersionInfo(5, type));
}

// Node 5 answering with this body.
ByteVector fromNode(const std::string& bodyHex)
{
    // Braces make this a single byte of value 5; parentheses would make five zero bytes.
    ByteVector payload{0x05};
    const ByteVector body = hexBytes(bodyHex);
    payload.insert(payload.end(), body.begin(), body.end());
    return payload;
}

// Fifteen bytes, big-endian. Slot 1; 0E is binary 1110, so bit 0 is clear, bit 1 (firmware
// upgrade) is set and the bits above give version 3; 002A is application 42; then version 3.4. The
// two bytes 10 83 hold the revision above two flag bits, then come build 0102 and five bytes of
// time stamp.
const char* const applicationRecordHex = "01 0E 00 2A 03 04 10 83 01 02 48 D1 59 E3 FF";

// A type-0 body of 27 bytes: protocol 7, module type 0x3FF key 5,
// description "ABC" and blanks, variant 0x1234, hardware 2.0x345, cpu 2, one
// slot used, current slot 0.
std::string nodeVersionBody(const char* description = "41 42 43 20 20 20 20 20 20 20 20 20 20 20 20 20")
{
    // The description must be given as 16 bytes to keep the body at 27. FFC5 packs two fields: the
    // upper ten bits are module type 0x3FF, the lower six are key 5. 0B45 is split the other way,
    // with six bits for major version 2 and ten for minor 0x345.
    return std::string("00 07 FF C5 ") + description + " 12 34 0B 45 02 01 00";
}

} // namespace

TEST(VersionInfoMessages, RequestSendsNodeAndType)
{
    // The payload is two bytes, the node number and then the numeric value of the type:
    // AngleSensorInfo is 10 and goes out as 0A.
    EXPECT_EQ(toHex(encodePayload(RequestVersionInfo(5, HardwareParameters))), "05 04");
    EXPECT_EQ(toHex(encodePayload(RequestVersionInfo(0x21, AngleSensorInfo))), "21 0A");
}

TEST(VersionInfoMessages, EmptyReplyIsNoFailureButOneByteIs)
{
    // No bytes at all, not even the node number, counts as an answer without content: status 0
    // with the empty flag set. A caller has to look at the flag, as the status does not tell this
    // from a full reply.
    const auto empty = versionInfo(NodeVersionInfo, {});
    EXPECT_EQ(empty->status, 0);
    EXPECT_TRUE(empty->empty);
    EXPECT_FALSE(empty->nodeVersion);

    // A node number without the type byte after it is a failure, yet the reply is still marked
    // empty.
    const auto one = versionInfo(NodeVersionInfo, {0x05});
    EXPECT_EQ(one->status, 3);
    EXPECT_TRUE(one->empty);
}

TEST(VersionInfoMessages, NodeVersionRecordReadsItsFields)
{
    // 27 bytes of fixed part and 15 of application record make 42, the shortest body that yields
    // one application.
    const auto reply = versionInfo(NodeVersionInfo, fromNode(nodeVersionBody() + " " + applicationRecordHex));
    ASSERT_EQ(reply->status, 0);
    EXPECT_FALSE(reply->empty);
    EXPECT_EQ(reply->id, 5);
    EXPECT_EQ(reply->requestType, NodeVersionInfo);
    ASSERT_TRUE(reply->nodeVersion);
    // The record of the requested type is the one that is set; the other six stay unset.
    EXPECT_FALSE(reply->napiInfo || reply->hardwareParameters || reply->liveDiagnostics || reply->features
                 || reply->asset || reply->angleSensors);
    const NodeVersionRecord& record = *reply->nodeVersion;
    EXPECT_EQ(record.protocolVersion, 7);
    EXPECT_EQ(record.moduleType, 0x3FF);
    EXPECT_EQ(record.moduleKey, 5);
    EXPECT_EQ(record.description, "ABC");
    EXPECT_EQ(record.hardwareVariant, 0x1234);
    EXPECT_EQ(record.hardwareVersionMajor, 2);
    EXPECT_EQ(record.hardwareVersionMinor, 0x345);
    EXPECT_EQ(record.cpuIndex, 2);
    EXPECT_EQ(record.applicationSlotsUsed, 1);
    EXPECT_EQ(record.currentApplicationSlot, 0);
    ASSERT_EQ(record.applications.size(), 1u);
    const ApplicationRecord& app = record.applications[0];
    EXPECT_EQ(app.slot, 1);
    EXPECT_FALSE(app.flagBit0);
    EXPECT_TRUE(app.supportsFirmwareUpgrade);
    EXPECT_EQ(app.firmwareUpgradeVersion, 3);
    EXPECT_EQ(app.applicationId, 42);
    EXPECT_EQ(app.softwareVersionMajor, 3);
    EXPECT_EQ(app.softwareVersionMinor, 4);
    // 0x1083 shifted right by six is 0x42; its two lowest bits are both 1 and give the two flags
    // below.
    EXPECT_EQ(app.softwareRevision, 0x42);
    EXPECT_TRUE(app.flag7Bit0);
    EXPECT_TRUE(app.flag7Bit1);
    EXPECT_EQ(app.softwareBuild, 0x0102);
    // The first 32 bits, 48D159E3, shifted right by two give 0x12345678. The two bits shifted out,
    // both 1, go in front of the last byte FF and make the ten-bit 0x3FF.
    EXPECT_EQ(app.timeStamp, (TimeStamp{0x12345678, 0x3FF}));
}

TEST(VersionInfoMessages, NodeVersionTakesWholeApplicationRecordsOnly)
{
    struct Case {
        std::size_t bodyLength;
        int32_t status;
        std::size_t applications;
    };
    // The fixed part takes 27 bytes and each application 15 more. 26 is too short and fails; 41 is
    // one byte short of a first application and 56 one short of a second, and such a remainder is
    // dropped without a failure.
    const Case cases[] = {{26, 3, 0}, {27, 0, 0}, {41, 0, 0}, {42, 0, 1}, {56, 0, 1}, {57, 0, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bodyLength);
        ByteVector payload = fromNode(nodeVersionBody());
        // The extra 1 is the node byte in front of the body. Resizing cuts the 27-byte body for
        // the first case and pads it with zeros for the longer ones, so applications made of zeros
        // count too.
        payload.resize(1 + c.bodyLength, 0x00);
        const auto reply = versionInfo(NodeVersionInfo, payload);
        EXPECT_EQ(reply->status, c.status);
        EXPECT_EQ(reply->nodeVersion.has_value(), c.status == 0);
        if (reply->nodeVersion) {
            EXPECT_EQ(reply->nodeVersion->applications.size(), c.applications);
        }
    }
}

TEST(VersionInfoMessages, NodeVersionBodyMustStartWithItsType)
{
    std::string body = nodeVersionBody();
    // Changes the second hex digit, so the type byte reads 01 instead of 00 while the rest still
    // fits. The node and the requested type are filled in even though the record is refused.
    body[1] = '1';
    const auto reply = versionInfo(NodeVersionInfo, fromNode(body));
    EXPECT_EQ(reply->status, 3);
    EXPECT_FALSE(reply->nodeVersion);
    EXPECT_EQ(reply->id, 5);
    EXPECT_EQ(reply->requestType, NodeVersionInfo);
}

TEST(VersionInfoMessages, DescriptionLosesTrailingBlanksOnly)
{
    struct Case {
        const char* bytes;
        std::string text;
    };
    // Blanks (20) are cut from the end alone: the one inside "A B" stays, and zero bytes are not
    // blanks, so 13 of them remain after "ABC". That text is built from two strings because a
    // plain literal would end at its first zero.
    const Case cases[] = {
        {"41 42 43 20 20 20 20 20 20 20 20 20 20 20 20 20", "ABC"},
        {"41 42 43 00 00 00 00 00 00 00 00 00 00 00 00 00", std::string("ABC") + std::string(13, '\0')},
        {"41 20 42 20 20 20 20 20 20 20 20 20 20 20 20 20", "A B"},
        {"20 20 20 20 20 20 20 20 20 20 20 20 20 20 20 20", ""},
        {"41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F 50", "ABCDEFGHIJKLMNOP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto reply = versionInfo(NodeVersionInfo, fromNode(nodeVersionBody(c.bytes)));
        ASSERT_TRUE(reply->nodeVersion);
        EXPECT_EQ(reply->nodeVersion->description, c.text);
    }
}

TEST(VersionInfoMessages, NapiInformationReadsNameVersionPairs)
{
    // After type 03 and header 01 come the pairs 10 03 and 11 04. The single 05 at the end is half
    // a pair and is ignored.
    const auto reply = versionInfo(NapiInfo, fromNode("03 01 10 03 11 04 05"));
    ASSERT_EQ(reply->status, 0);
    ASSERT_TRUE(reply->napiInfo);
    EXPECT_EQ(reply->napiInfo->header, 1);
    ASSERT_EQ(reply->napiInfo->napis.size(), 2u);
    EXPECT_EQ(uint32_t(reply->napiInfo->napis[1].name), 0x11u);
    EXPECT_EQ(reply->napiInfo->napis[1].version, 4);

    // The first body lacks the header byte, the second starts with another type.
    for (const char* body : {"03", "04 01"}) {
        SCOPED_TRACE(body);
        const auto bad = versionInfo(NapiInfo, fromNode(body));
        EXPECT_EQ(bad->status, 3);
        EXPECT_FALSE(bad->napiInfo);
    }
}

TEST(VersionInfoMessages, HardwareParametersNeedExactlyTheDeclaredEntries)
{
    // One entry is declared and takes eight bytes: a four-byte id, 42, and a four-byte signed
    // value, where FFFFFFFE is -2.
    const auto reply = versionInfo(HardwareParameters, fromNode("04 01 00 00 00 2A FF FF FF FE"));
    ASSERT_EQ(reply->status, 0);
    ASSERT_TRUE(reply->hardwareParameters);
    ASSERT_EQ(reply->hardwareParameters->parameters.size(), 1u);
    EXPECT_EQ(reply->hardwareParameters->parameters[0].id, 42);
    EXPECT_EQ(reply->hardwareParameters->parameters[0].value, -2);

    // Zero entries give a record with an empty list, not a missing record. The body starts with 09
    // instead of 04 and is still accepted, so for this type the leading byte is not compared.
    const auto none = versionInfo(HardwareParameters, fromNode("09 00"));
    ASSERT_TRUE(none->hardwareParameters);
    EXPECT_TRUE(none->hardwareParameters->parameters.empty());

    // In order: one byte too many, one too few, two entries declared with one present, and no
    // count byte.
    for (const char* body : {"04 01 00 00 00 2A FF FF FF FE 00", "04 01 00 00 00 2A FF FF FF", "04 02 00 00 00 2A FF FF FF FE", "04"}) {
        SCOPED_TRACE(body);
        const auto bad = versionInfo(HardwareParameters, fromNode(body));
        EXPECT_EQ(bad->status, 3);
        EXPECT_FALSE(bad->hardwareParameters);
    }
}

TEST(VersionInfoMessages, LiveDiagnosticsReadsUpToTheDeclaredCount)
{
    struct Case {
        const char* body;
        int32_t status;
        std::vector<uint16_t> values;
    };
    // The count is an upper limit. Three declared with two present gives both, one declared gives
    // the first, and a half value at the end is dropped. A wrong type byte or a missing count
    // fails.
    const Case cases[] = {
        {"05 03 00 01 00 02", 0, {1, 2}},
        {"05 01 00 01 00 02", 0, {1}},
        {"05 02 00 01 02", 0, {1}},
        {"05 00", 0, {}},
        {"06 01 00 01", 3, {}},
        {"05", 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto reply = versionInfo(LiveDiagnosticsInfo, fromNode(c.body));
        EXPECT_EQ(reply->status, c.status);
        ASSERT_EQ(reply->liveDiagnostics.has_value(), c.status == 0);
        if (reply->liveDiagnostics) {
            EXPECT_EQ(reply->liveDiagnostics->values, c.values);
        }
    }
}

TEST(VersionInfoMessages, FeaturesComeInThreeByteEntries)
{
    // Response version 2, then one entry of a two-byte id, 0010 or 16, and a one-byte version 3.
    const auto reply = versionInfo(SystemFeatures, fromNode("07 02 00 10 03"));
    ASSERT_EQ(reply->status, 0);
    ASSERT_TRUE(reply->features);
    EXPECT_EQ(reply->features->responseVersion, 2);
    ASSERT_EQ(reply->features->features.size(), 1u);
    EXPECT_EQ(reply->features->features[0].id, 16);
    EXPECT_EQ(reply->features->features[0].version, 3);

    // The type byte alone is enough: the record is present, with response version 0 and no
    // features.
    const auto bare = versionInfo(SystemFeatures, fromNode("07"));
    ASSERT_TRUE(bare->features);
    EXPECT_EQ(bare->features->responseVersion, 0);
    EXPECT_TRUE(bare->features->features.empty());

    // Two bytes are no whole entry, and here a remainder fails the reply, unlike the odd byte in
    // the NAPI list.
    const auto bad = versionInfo(SystemFeatures, fromNode("07 02 00 10"));
    EXPECT_EQ(bad->status, 3);
    EXPECT_FALSE(bad->features);
}

TEST(VersionInfoMessages, AssetRecordNeedsExactlyItsApplicationRecords)
{
    // The fixed part is five bytes: type, protocol, two bytes of module type and key packed as in
    // the node version body, and the count of 15-byte application records.
    const auto reply = versionInfo(AssetVersionInfo, fromNode(std::string("08 01 FF C5 01 ") + applicationRecordHex));
    ASSERT_EQ(reply->status, 0);
    ASSERT_TRUE(reply->asset);
    EXPECT_EQ(reply->asset->protocolVersion, 1);
    EXPECT_EQ(reply->asset->moduleType, 0x3FF);
    EXPECT_EQ(reply->asset->moduleKey, 5);
    EXPECT_EQ(reply->asset->numberOfAssets, 1);
    ASSERT_EQ(reply->asset->assets.size(), 1u);
    EXPECT_EQ(reply->asset->assets[0].applicationId, 42);

    // In order: two records declared with one present, a wrong type byte, a missing count byte,
    // and a byte left over after a count of zero.
    for (const std::string& body : {std::string("08 02 FF C5 02 ") + applicationRecordHex,
                                   std::string("09 01 FF C5 01 ") + applicationRecordHex, std::string("08 00 00 00"),
                                   std::string("08 00 00 00 00 00")}) {
        SCOPED_TRACE(body);
        const auto bad = versionInfo(AssetVersionInfo, fromNode(body));
        EXPECT_EQ(bad->status, 3);
        EXPECT_FALSE(bad->asset);
    }
    // The same five bytes without the extra one are valid and give an empty list.
    EXPECT_EQ(versionInfo(AssetVersionInfo, fromNode("08 00 00 00 00"))->asset->assets.size(), 0u);
}

TEST(VersionInfoMessages, AssetAndAngleSensorRepliesWithoutBodyCarryNoRecord)
{
    for (const VersionInformation::Type type : {AssetVersionInfo, AngleSensorInfo}) {
        SCOPED_TRACE(type);
        // Node and type byte with nothing after them: the reply is neither empty nor failed, so a
        // caller must test the record itself before reading it.
        const auto reply = versionInfo(type, {0x05, uint8_t(type)});
        EXPECT_EQ(reply->status, 0);
        EXPECT_FALSE(reply->empty);
        EXPECT_FALSE(reply->asset || reply->angleSensors);
    }
}

TEST(VersionInfoMessages, AngleSensorEntriesKeepTheirMaskedFields)
{
    // Four header bytes, then one entry of 15. Its narrow fields arrive with their upper bits set,
    // so a missing mask would show: F1 must read as 1, EB as 11, FC as 12, and FA BC DE as the
    // 20-bit serial 0xABCDE.
    const auto reply =
        versionInfo(AngleSensorInfo, fromNode("0A 01 02 03 21 F1 F2 F3 F4 FF 12 34 F5 F6 EB FC FA BC DE"));
    ASSERT_EQ(reply->status, 0);
    ASSERT_TRUE(reply->angleSensors);
    const AngleSensorRecord& record = *reply->angleSensors;
    EXPECT_EQ(record.protocolVersion, 1);
    EXPECT_EQ(record.status, 2);
    EXPECT_EQ(record.numberOfAngleSensors, 3); // not compared with the one entry
    ASSERT_EQ(record.sensors.size(), 1u);
    const AngleSensorEntry& sensor = record.sensors[0];
    EXPECT_EQ(sensor.portPrefix, 0x21);
    EXPECT_EQ(sensor.protocolVersion, 1);
    EXPECT_EQ(sensor.softwareVersionMajor, 2);
    EXPECT_EQ(sensor.softwareVersionMinor, 3);
    EXPECT_EQ(sensor.softwareRevision, 4);
    EXPECT_TRUE(sensor.notForProduction);
    EXPECT_EQ(sensor.hardwareVariant, 0x1234);
    EXPECT_EQ(sensor.hardwareVersionMajor, 5);
    EXPECT_EQ(sensor.hardwareVersionMinor, 6);
    EXPECT_EQ(sensor.manufactureYear, 11);
    EXPECT_EQ(sensor.manufactureMonth, 12);
    EXPECT_EQ(sensor.serial, 0xABCDEu);

    // An entry cut off after its first byte, a wrong type byte, and a header without its sensor
    // count.
    for (const char* body : {"0A 01 02 03 21", "0B 01 02 00", "0A 01 02"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(versionInfo(AngleSensorInfo, fromNode(body))->status, 3);
    }
}

TEST(VersionInfoMessages, UnsupportedTypesGiveNoRecordAndNoFailure)
{
    // The body starts with 02 whatever type was asked for, and each reply still has status 0, so a
    // body of such a type is not held against a layout.
    for (const int type : {1, 2, 6, 9, 11, 200}) {
        SCOPED_TRACE(type);
        const auto reply = versionInfo(VersionInformation::Type(type), fromNode("02 01 02 03"));
        EXPECT_EQ(reply->status, 0);
        EXPECT_EQ(reply->requestType, type);
        EXPECT_FALSE(reply->nodeVersion || reply->napiInfo || reply->hardwareParameters || reply->liveDiagnostics
                     || reply->features || reply->asset || reply->angleSensors);
    }
}

TEST(VersionInfoMessages, ReplyRuleDecodesAsTheRequestedType)
{
    // The packet keeps its request, and fromRaw gets it along with the payload: the packet type
    // given is the same for all version replies, so the record layout has to come from the
    // request.
    const auto packet = makePacket(std::make_unique<RequestVersionInfo>(5, HardwareParameters));
    packet->fromRaw(packet.get(), ReplyVersionInfo::Type, fromNode("04 01 00 00 00 2A FF FF FF FE"),
                    packet->request.get());
    const auto reply = packet->takeReply<ReplyVersionInfo>();
    ASSERT_TRUE(isReplyOk(reply));
    ASSERT_TRUE(reply->hardwareParameters);
    EXPECT_EQ(reply->hardwareParameters->parameters[0].value, -2);

    // A copied packet carries its own copy of the record.
    const auto again = makePacket(std::make_unique<RequestVersionInfo>(5, NodeVersionInfo));
    again->fromRaw(again.get(), ReplyVersionInfo::Type, fromNode(nodeVersionBody()), again->request.get());
    // Copied while the reply is still in the packet; each packet then hands out its own reply, and
    // the two are compared.
    Packet copy(*again);
    const auto original = again->takeReply<ReplyVersionInfo>();
    const auto copied = copy.takeReply<ReplyVersionInfo>();
    ASSERT_TRUE(copied && copied->nodeVersion);
    EXPECT_EQ(copied->nodeVersion->description, original->nodeVersion->description);
}
