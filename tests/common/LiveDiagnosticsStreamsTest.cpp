#include "KivoCommon/LiveDiagnosticsStreams.h"

#include <gtest/gtest.h>

#include <set>

using C = CommonDefs;

TEST(LiveDiagnosticsStreams, CatalogueHoldsEveryStreamOnce)
{
    const auto& streams = ldStreamDescriptors();
    EXPECT_EQ(streams.size(), 188u);
    EXPECT_EQ(streams.count(LD_Dictionary(11)), 0u);
    EXPECT_EQ(streams.count(NOT_USED), 0u);
    EXPECT_EQ(streams.count(LD_Dictionary(300)), 0u);
}

TEST(LiveDiagnosticsStreams, SpotRowsCarryTypeScreenReasonAndPrefix)
{
    struct Case
    {
        uint16_t id;
        StreamInfo info;
    };
    const Case cases[] = {
        {0, {C::LD_VOLTAGE, C::LD_Drive, 0, 0}},
        {7, {C::LD_INTEGER_PERCENTAGE, C::LD_Drive, 0, 0}},
        {10, {C::LD_SOC_AS_PERCENTAGE, C::LD_Drive, 0, 0}},
        {12, {C::LD_CURRENT, C::LD_ActuatorChannel, 7, 1}},
        {39, {C::LD_ACTUATOR_STATUS, C::LD_ActuatorChannel, 7, 14}},
        {264, {C::LD_CURRENT, C::LD_ActuatorChannel, 7, 15}},
        {269, {C::LD_ACTUATOR_STATUS, C::LD_ActuatorChannel, 7, 17}},
        {297, {C::LD_ANGLE, C::LD_AngleSensor, 9, 13}},
        {199, {C::LD_ANGLE, C::LD_AngleSensor, 8, 20}},
        {292, {C::LD_ANGLE, C::LD_AngleSensor, 8, 149}},
        {219, {C::LD_ANGLE, C::LD_AngleSource, 16, 16}},
        {127, {C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 20}},
        {152, {C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 69}},
        {165, {C::LD_CONTROL_IO_STATUS, C::LD_ControlInput, 8, 114}},
        {244, {C::LD_RESISTANCE, C::LD_ControlInput, 8, 71}},
        {248, {C::LD_RESISTANCE, C::LD_ControlInput, 8, 69}},
        {250, {C::LD_RESISTANCE, C::LD_ControlInput, 8, 113}},
        {294, {C::LD_RESISTANCE, C::LD_ControlInput, 8, 149}},
        {252, {C::LD_OFFSET, C::LD_LinearSensor, 8, 5}},
        {296, {C::LD_OFFSET, C::LD_LinearSensor, 8, 149}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const StreamInfo got = ldStreamInfo(LD_Dictionary(c.id));
        EXPECT_EQ(got.dataType, c.info.dataType);
        EXPECT_EQ(got.screen, c.info.screen);
        EXPECT_EQ(got.channelReason, c.info.channelReason);
        EXPECT_EQ(int(got.prefix), int(c.info.prefix));
    }
}

TEST(LiveDiagnosticsStreams, UnknownIdLooksUpAsUnitlessDrive)
{
    const StreamInfo unknown{C::LD_UNITLESS, C::LD_Drive, 0, 0};
    EXPECT_EQ(ldStreamInfo(LD_Dictionary(11)), unknown);
    EXPECT_EQ(ldStreamInfo(NOT_USED), unknown);
    EXPECT_EQ(ldStreamInfo(LD_Dictionary(0xFFFF)), unknown);
}

// The views skip a non-drive stream whose prefix is 0, so every channel
// stream must name its channel.
TEST(LiveDiagnosticsStreams, OnlyDriveStreamsLackAChannel)
{
    for (const auto& [id, info] : ldStreamDescriptors()) {
        SCOPED_TRACE(int(id));
        if (info.screen == C::LD_Drive) {
            EXPECT_EQ(info.channelReason, 0);
            EXPECT_EQ(info.prefix, 0);
        } else {
            EXPECT_GT(info.channelReason, 0);
            EXPECT_GT(info.prefix, 0);
        }
    }
}

TEST(LiveDiagnosticsStreams, ChairAngleStreamsAreAngleSourcesOrLinearSensors)
{
    EXPECT_EQ(chairAngleLDStreamIds.size(), 34u);
    EXPECT_EQ(std::set<uint16_t>(chairAngleLDStreamIds.begin(), chairAngleLDStreamIds.end()).size(), 34u);
    EXPECT_EQ(chairAngleLDStreamIds.front(), 204);
    EXPECT_EQ(chairAngleLDStreamIds[16], 252);
    EXPECT_EQ(chairAngleLDStreamIds.back(), 296);
    const auto& streams = ldStreamDescriptors();
    for (const uint16_t id : chairAngleLDStreamIds) {
        SCOPED_TRACE(id);
        const auto found = streams.find(LD_Dictionary(id));
        ASSERT_NE(found, streams.end());
        EXPECT_TRUE(found->second.screen == C::LD_AngleSource || found->second.screen == C::LD_LinearSensor);
    }
    // ... and every such stream of the catalogue is in the list.
    size_t angleStreams = 0;
    for (const auto& entry : streams)
        angleStreams += entry.second.screen == C::LD_AngleSource || entry.second.screen == C::LD_LinearSensor;
    EXPECT_EQ(angleStreams, chairAngleLDStreamIds.size());
}
