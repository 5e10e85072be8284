/*
 * Checks how a feature's version is looked up in a record that has a status and a list of id and
 * version entries. Each record comes from featuresWith, and the general lookup is compared with
 * the getters for single features. Status 1 makes the entries count; with the other statuses
 * tried, or with no record, the answers are those for a missing feature. That answer is -1 from
 * the general lookup and for joystick shaping, but 0 for chair configuration and log.
 */
#include "KivoCommon/kivoparams/values/FeatureVersion.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Entry = Kivo::FeatureVersionRecord::Entry;

Kivo::FeatureVersion featuresWith(uint8_t status, std::vector<Entry> entries)
{
    auto record = std::make_shared<Kivo::FeatureVersionRecord>();
    record->status = status;
    record->entries = std::move(entries);
    return Kivo::FeatureVersion(record);
}

} // namespace

TEST(FeatureVersion, UsableRecordGivesTheFirstEntryOfAFeature)
{
    // Feature 6 is listed with version 0, which must stay distinct from the -1 of a missing
    // feature. 300 cut to eight bits would be 44, and feature 44 would then wrongly report version
    // 4.
    const Kivo::FeatureVersion features = featuresWith(1, {{1, 3}, {2, 5}, {6, 0}, {1, 9}, {300, 4}});
    EXPECT_EQ(features.featureVersion(1), 3); // the first of two entries
    EXPECT_EQ(features.chairConfigurationFeatureVersion(), 3);
    EXPECT_EQ(features.logFeatureVersion(), 5);
    EXPECT_EQ(features.joystickShapingFeatureVersion(), 0);
    EXPECT_EQ(features.featureVersion(7), -1);
    EXPECT_EQ(features.featureVersion(44), -1); // 300 is not 44: ids compare in full
}

TEST(FeatureVersion, MissingFeaturesGiveZeroOrMinusOne)
{
    const Kivo::FeatureVersion features = featuresWith(1, {{2, 1}});
    EXPECT_EQ(features.featureVersion(1), -1);
    EXPECT_EQ(features.chairConfigurationFeatureVersion(), 0);
    EXPECT_EQ(features.logFeatureVersion(), 1);
    EXPECT_EQ(features.joystickShapingFeatureVersion(), -1);
}

TEST(FeatureVersion, RecordThatIsNotUsableAnswersMinusOneForEveryFeature)
{
    for (uint8_t status : {0, 2, 255}) {
        SCOPED_TRACE(int(status));
        // All three features have entries, so only the status can cause the missing answers.
        const Kivo::FeatureVersion features = featuresWith(status, {{1, 3}, {2, 5}, {6, 2}});
        // The counter is an int because a uint8_t wraps from 255 to 0 and the loop would not end.
        for (int feature = 0; feature <= 255; ++feature)
            EXPECT_EQ(features.featureVersion(uint8_t(feature)), -1);
        EXPECT_EQ(features.chairConfigurationFeatureVersion(), 0);
        EXPECT_EQ(features.logFeatureVersion(), 0);
        EXPECT_EQ(features.joystickShapingFeatureVersion(), -1);
    }
    const Kivo::FeatureVersion none;
    EXPECT_EQ(none.featureVersion(1), -1);
    EXPECT_EQ(none.chairConfigurationFeatureVersion(), 0);
    EXPECT_EQ(none.joystickShapingFeatureVersion(), -1);
}
