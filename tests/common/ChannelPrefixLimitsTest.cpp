/*
 * Checks the table of channel limits per channel type and the lookup that returns the first row
 * admitting a NAPI version. One test compares the channel limit for pairs of type and version,
 * another the remaining values of the rows, and the last tries the admission rule on a row made by
 * hand.
 */
#include "KivoCommon/ChannelPrefixLimits.h"

#include <gtest/gtest.h>

#include <iterator>

TEST(ChannelPrefixLimits, FirstAdmittingRowDecidesTheLimit)
{
    struct Case
    {
        CommonDefs::AddRemoveChannelType type;
        int32_t napiVersion;
        int32_t maxChannels; // 0: no row admits the version
    };
    // TriggerAngle shows why the row order matters: version 1 gets 7 channels, versions 2 and 5
    // get 16, and version 0 finds no row.
    const Case cases[] = {
        {CommonDefs::TriggerAngle, 0, 0},
        {CommonDefs::TriggerAngle, 1, 7},
        {CommonDefs::TriggerAngle, 2, 16},
        {CommonDefs::TriggerAngle, 5, 16},
        {CommonDefs::Motion, 0, 0},
        {CommonDefs::Motion, 1, 16},
        {CommonDefs::Position, 1, 16},
        {CommonDefs::ChairAngle, 3, 16},
        {CommonDefs::LAST_CHANNEL_FIRST_MODULE, 1, 0},
        {CommonDefs::VQ740Module, 9, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " version " << c.napiVersion);
        const auto row = channelPrefixLimitsFor(c.type, c.napiVersion);
        if (c.maxChannels == 0) {
            EXPECT_FALSE(row.has_value());
        } else {
            ASSERT_TRUE(row.has_value());
            EXPECT_EQ(row->maxChannels, c.maxChannels);
        }
    }
}

TEST(ChannelPrefixLimits, RowsCarryMenuTextNapiAndAccessLevel)
{
    struct Row
    {
        CommonDefs::AddRemoveChannelType type;
        const char* menuTextId;
        int32_t napiName;
        int32_t accessLevel;
    };
    const Row rows[] = {
        {CommonDefs::Motion, "gui.menu.add.motion", 9, 32},
        {CommonDefs::Position, "gui.menu.add.position", 29, 16},
        {CommonDefs::ChairAngle, "gui.menu.add.angle_source", 31, 32},
        {CommonDefs::TriggerAngle, "gui.menu.add.trigger_angle", 27, 32},
    };
    // Keeps the list above complete: a type added to the table fails here until it is listed too.
    ASSERT_EQ(channelPrefixLimitsTable().size(), std::size(rows));
    for (const Row& r : rows) {
        SCOPED_TRACE(r.menuTextId);
        // Version 2 is admitted for all four types; for TriggerAngle it picks the row with 16
        // channels.
        const auto row = channelPrefixLimitsFor(r.type, 2);
        ASSERT_TRUE(row.has_value());
        EXPECT_STREQ(row->menuTextId, r.menuTextId);
        EXPECT_EQ(row->napiName, r.napiName);
        EXPECT_EQ(row->accessLevel, r.accessLevel);
    }
    EXPECT_EQ(channelPrefixLimitsTable().at(CommonDefs::TriggerAngle).size(), 2u);
}

TEST(ChannelPrefixLimits, SecondBoundMustAlsoBeMet)
{
    // The last two values are the bounds. Version 2 meets the 1 but not the 3 and is refused,
    // while 3 meets both.
    const channelPrefixLimits row{"x", 1, 0, 4, 1, 3};
    EXPECT_FALSE(row.admits(0));
    EXPECT_FALSE(row.admits(2));
    EXPECT_TRUE(row.admits(3));
}
