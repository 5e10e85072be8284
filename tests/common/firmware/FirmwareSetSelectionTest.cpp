/*
 * Checks the rules that choose firmware for a node: the version limit on sets, the pick of the
 * newest set, and whether an image or a whole set brings a node something new. Nodes are built in
 * memory by slot() and node(), images and sets by the shared helpers, so no device takes part.
 */
#include "KivoCommon/firmware/FirmwareSetSelection.h"
#include "KivoCommon/system/Node.h"
#include "tests/common/firmware/FirmwareSetSupport.h"

#include <gtest/gtest.h>

namespace {

using FirmwareSetTest::image;
using FirmwareSetTest::set;

Kivo::AppSlot slot(uint16_t app, uint8_t major, uint8_t minor, uint16_t revision, uint16_t build)
{
    Kivo::AppSlot record;
    record.applicationId = app;
    record.major = major;
    record.minor = minor;
    record.revision = revision;
    record.build = build;
    return record;
}

// The order of the records is kept, and it matters where an application is listed twice.
std::shared_ptr<Kivo::Node> node(std::vector<Kivo::AppSlot> applications, std::vector<Kivo::AppSlot> assets = {})
{
    auto versions = std::make_shared<Kivo::AppVersions>();
    versions->applications = std::move(applications);
    auto assetRecord = std::make_shared<Kivo::AssetVersions>();
    assetRecord->assets = std::move(assets);
    return std::make_shared<Kivo::Node>(Kivo::NodeIdentity{}, versions, assetRecord);
}

} // namespace

TEST(FirmwareSetSelection, VersionLimitComparesOverTheCommonPrefixAndZeroMeansNoLimit)
{
    const Kivo::FirmwareSetList sets = {set({image(7, {6, 2, 9, 1})}), set({image(7, {6, 3, 0, 0})}),
                                        set({image(7, {6, 1, 0, 0}), image(3, {7, 0, 0, 0})})};
    const auto kept = filterFirmwareSetsByVersionLimit(sets, {6, 2});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front(), sets.front());
    for (const VersionList& none : {VersionList{0, 0, 0, 0}, VersionList{}})
        EXPECT_EQ(filterFirmwareSetsByVersionLimit(sets, none), sets);
    // The limit is inclusive: with one position, majors 6 and 7 both pass.
    EXPECT_EQ(filterFirmwareSetsByVersionLimit(sets, {7}).size(), 3u);
}

TEST(FirmwareSetSelection, NewestSetPrefersMoreImagesThenMoreNewerPositions)
{
    const auto two = set({image(7, {9, 0, 0, 0}), image(3, {9, 0, 0, 0})});
    const auto three = set({image(7, {1, 0, 0, 0}), image(3, {1, 0, 0, 0}), image(4, {1, 0, 0, 0})});
    EXPECT_EQ(newestFirmwareSet({two, three}), three);
    EXPECT_EQ(newestFirmwareSet({three, two}), three);

    const auto a = set({image(7, {5, 0, 0, 0}), image(3, {5, 0, 0, 0}), image(4, {5, 0, 0, 0})});
    // Against a, b is newer in the first two positions and older in the third, so it wins two to
    // one.
    const auto b = set({image(7, {5, 1, 0, 0}), image(3, {5, 0, 1, 0}), image(4, {4, 9, 0, 0})});
    EXPECT_EQ(newestFirmwareSet({a, b}), b);
    // A tie keeps the earlier set.
    const auto c = set({image(7, {5, 1, 0, 0}), image(3, {4, 0, 0, 0}), image(4, {5, 0, 0, 0})});
    EXPECT_EQ(newestFirmwareSet({a, c}), a);
    EXPECT_TRUE(newestFirmwareSet({}).empty());
}

TEST(FirmwareSetSelection, AnImageFitsANodeWhenItBringsSomethingNew)
{
    const auto chair = node({slot(3, 1, 0, 0, 0), slot(7, 5, 2, 0, 0), slot(7, 9, 0, 0, 0)}, {slot(40, 2, 0, 0, 0)});
    struct Case
    {
        const char* name;
        std::shared_ptr<Kivo::Firmware> image;
        bool fits;
    };
    // The images made with 256 or 257 are looked up among the assets, the others among the
    // applications. So 3 fits as an asset although application 3 has the same version, and 40 fits
    // as an application although asset 40 is newer.
    const Case cases[] = {
        {"application not on the node", image(12, {1, 0, 0, 0}), true},
        {"same version", image(7, {5, 2, 0, 0}), false},
        {"node runs newer", image(7, {5, 1, 9, 9}), false},
        {"image newer than the first record", image(7, {5, 2, 0, 1}), true},
        {"22 is compared with 7", image(22, {5, 2, 0, 0}), false},
        {"22 newer than 7", image(22, {5, 3, 0, 0}), true},
        {"asset compared with assets", image(40, {2, 0, 0, 0}, 256), false},
        {"asset not among assets", image(3, {1, 0, 0, 0}, 257), true},
        {"firmware not compared with assets", image(40, {1, 0, 0, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isFirmwareCompatibleWithNode(c.image, *chair), c.fits);
    }
    const auto mixed = set({image(7, {5, 2, 0, 0}), image(12, {1, 0, 0, 0}), image(3, {1, 0, 0, 1})});
    EXPECT_EQ(countFirmwareCompatibleWithNode(mixed, *chair), 2u);
    const auto nothingNew = set({image(7, {5, 2, 0, 0})});
    EXPECT_EQ(firmwareSetsCompatibleWithNode({nothingNew, mixed}, *chair), Kivo::FirmwareSetList({mixed}));
}
