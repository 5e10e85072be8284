// The header our firmware images carry for the simulated chair, and what
// the chair makes of an image: it reports the header's version only for an
// image that came whole with its CRC, and keeps its firmware otherwise.
#include "ChairRig.h"

#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/generators/FUGGenerator.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "simulator/FirmwareImageHeader.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using KivoChairSim::ChairFault;
using KivoChairSim::FirmwareImageHeader;

namespace {

constexpr uint8_t Node = 1;
constexpr uint32_t Address = 0x00010000;

FirmwareImageHeader header(uint16_t app, uint16_t type, uint8_t major, uint8_t minor, uint16_t revision, uint16_t build)
{
    FirmwareImageHeader h;
    h.applicationId = app;
    h.imageType = type;
    h.major = major;
    h.minor = minor;
    h.revision = revision;
    h.build = build;
    return h;
}

// {major, minor, revision, build} of the node's slot (or asset slot).
std::optional<std::array<int, 4>> slotOf(const KivoChairSim::SimulatedChair& chair, int slot, bool asset = false)
{
    const KivoChairSim::ChairProfile profile = chair.snapshot();
    for (const auto& node : profile.nodes) {
        if (node.id != Node)
            continue;
        for (const auto& record : asset ? node.assets : node.version.applications)
            if (record.slot == slot)
                return std::array<int, 4>{record.softwareVersionMajor, record.softwareVersionMinor,
                                          record.softwareRevision, record.softwareBuild};
    }
    return std::nullopt;
}

} // namespace

TEST(FirmwareImageHeader, EncodesTheFieldsLittleEndianAfterTheMagic)
{
    const ByteVector bytes = header(0x0107, 0x0102, 3, 4, 0x0305, 0x0A0B).encode();
    const ByteVector expected = {'K', 'S', 'I', 'M', 'F', 'W', 'v', '1', 0x07, 0x01, 0x02, 0x01,
                                 3,   4,   0x05, 0x03, 0x0B, 0x0A};
    EXPECT_EQ(bytes, expected);
    const auto back = FirmwareImageHeader::decode(header(22, 1, 2, 2, 0, 3).image(100));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->applicationId, 22);
    EXPECT_EQ(back->imageType, 1);
    EXPECT_EQ(back->major, 2);
    EXPECT_EQ(back->build, 3);
}

TEST(FirmwareImageHeader, OtherBytesCarryNoHeader)
{
    ByteVector damaged = header(7, 2, 1, 0, 0, 0).encode();
    damaged[3] ^= 0x20;
    const ByteVector cases[] = {{}, ByteVector(17, 'K'), damaged, ByteVector(4096, 0x55)};
    for (const ByteVector& bytes : cases)
        EXPECT_FALSE(FirmwareImageHeader::decode(bytes)) << bytes.size();
    // Filler up to the size, never below the header.
    EXPECT_EQ(header(7, 2, 1, 0, 0, 0).image(4000).size(), 4000u);
    EXPECT_EQ(header(7, 2, 1, 0, 0, 0).image(3).size(), FirmwareImageHeader::Size);
}

// Plain and compressed, whole or cut by a refused complete: the chair's slot
// shows the image's version only after a whole, verified transfer.
TEST(FirmwareImageHeader, TheChairTakesAVersionOnlyFromAWholeVerifiedImage)
{
    const struct
    {
        const char* what;
        bool compressed;
        std::optional<ChairFault> fault;
        bool taken;
    } cases[] = {
        {"plain, whole", false, std::nullopt, true},
        {"compressed asset, whole", true, std::nullopt, true},
        {"plain, complete refused", false, ChairFault::generalStatus(FUGWriteComplete::Type, 1), false},
        {"plain, link dropped in the writes", false, ChairFault::dropLink(FUGWriteMemory::Type).nth(2), false},
        {"compressed, a write refused", true, ChairFault::generalStatus(FUGWriteMemory::Type, 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChairRig rig;
        rig.chair->setMode(0);
        ASSERT_TRUE(rig.connect());
        const auto before = slotOf(*rig.chair, c.compressed ? 0 : 2, c.compressed);
        if (c.fault)
            rig.chair->addFault(*c.fault);
        const uint16_t type = c.compressed ? 256 : 2;
        const ByteVector image = header(c.compressed ? 40 : 7, type, 9, 1, 2, 3).image(12000);
        auto transaction = std::make_shared<KivoTransaction>();
        if (c.compressed)
            ASSERT_TRUE(transaction->setGenerator(
                std::make_unique<CompressedFUGGenerator>(image, Node, Address, 10, 4096)));
        else
            ASSERT_TRUE(transaction->setGenerator(std::make_unique<FUGGenerator>(image, Node, Address, 0)));
        rig.runToEnd(transaction);
        const auto after = slotOf(*rig.chair, c.compressed ? 0 : 2, c.compressed);
        if (c.taken) {
            EXPECT_EQ(transaction->error(), 0);
            EXPECT_EQ(after, (std::array<int, 4>{9, 1, 2, 3}));
        } else {
            EXPECT_EQ(after, before);
        }
    }
}
