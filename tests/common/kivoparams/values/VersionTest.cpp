/*
 * Checks comparisons of reported interface versions and the questions whether an interface is
 * present. Records come from versionWith, and the same table of cases runs through the static
 * comparison and the programming and diagnostics getters. The bytes 254 and 255 rank below zero
 * instead of being the largest versions. Without a record, the version checks tried answer as for
 * 255, no interface is present and the text is empty.
 */
#include "KivoCommon/kivoparams/values/Version.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The defaults of 0xFF leave chair tuning and statistics absent, so a test names them only when it
// wants them present.
Kivo::Version versionWith(uint8_t programming, uint8_t diagnostics = 0, uint8_t chairTuning = 0xFF,
                          uint8_t statistics = 0xFF)
{
    auto record = std::make_shared<Kivo::InterfaceVersionRecord>();
    record->programming = programming;
    record->diagnostics = diagnostics;
    record->chairTuning = chairTuning;
    record->statistics = statistics;
    record->text = QStringLiteral("interfaces");
    return Kivo::Version(record);
}

} // namespace

TEST(Version, AtLeastCountsTheAbsentValuesBelowZero)
{
    struct Case
    {
        uint8_t reported;
        uint8_t required;
        bool expected;
    };
    // The cases fix the order 254, 255, 0, 1 and so on up to 253, as if 254 were -2 and 255 were
    // -1. A plain signed byte would not do: 253 would become -3, yet it must meet a required 0.
    const Case cases[] = {
        {0, 0, true},     {0, 1, false},    {3, 2, true},     {3, 3, true},     {3, 4, false},
        {253, 253, true}, {253, 0, true},   {255, 0, false},  {255, 253, false}, {255, 254, true},
        {255, 255, true}, {254, 0, false},  {254, 254, true}, {254, 255, false}, {0, 254, true},
        {0, 255, true},   {1, 255, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.reported) + " >= " + std::to_string(c.required));
        EXPECT_EQ(Kivo::Version::versionAtLeast(c.reported, c.required), c.expected);
        EXPECT_EQ(versionWith(c.reported).programmingVersionAtLeast(c.required), c.expected);
        // Programming is set to 0 here, so a getter that read the wrong field would fail in the
        // cases where 0 gives another answer.
        EXPECT_EQ(versionWith(0, c.reported).diagnosticsVersionAtLeast(c.required), c.expected);
    }
}

TEST(Version, ProgrammingVersion255MeetsOnly254And255)
{
    const Kivo::Version version = versionWith(255);
    // The int counter lets the loop end after 255, where a uint8_t would wrap to 0.
    for (int required = 0; required <= 255; ++required)
        EXPECT_EQ(version.programmingVersionAtLeast(uint8_t(required)), required >= 254) << required;
}

TEST(Version, InterfacePresenceAndText)
{
    const Kivo::Version none = versionWith(1);
    EXPECT_FALSE(none.hasStatisticsInterface());
    EXPECT_FALSE(none.hasChairTuningInterface());
    EXPECT_FALSE(none.isChairTuningInterfaceV1());
    EXPECT_EQ(none.interfaceVersionText(), QStringLiteral("interfaces"));

    // Statistics version 0 counts as present; it is 0xFF that means absent. The V1 question is
    // true for chair tuning version 1 but not for the later version 2 below.
    const Kivo::Version v1 = versionWith(1, 1, 1, 0);
    EXPECT_TRUE(v1.hasStatisticsInterface());
    EXPECT_TRUE(v1.hasChairTuningInterface());
    EXPECT_TRUE(v1.isChairTuningInterfaceV1());
    const Kivo::Version v2 = versionWith(1, 1, 2, 3);
    EXPECT_TRUE(v2.hasChairTuningInterface());
    EXPECT_FALSE(v2.isChairTuningInterfaceV1());
}

TEST(Version, WithoutRecordNoInterfaceIsOffered)
{
    const Kivo::Version version(nullptr);
    EXPECT_FALSE(version.programmingVersionAtLeast(0));
    // The missing version ranks below 0 but still meets a required 255, just as a reported 255
    // does.
    EXPECT_TRUE(version.programmingVersionAtLeast(255));
    EXPECT_FALSE(version.diagnosticsVersionAtLeast(0));
    EXPECT_FALSE(version.hasStatisticsInterface());
    EXPECT_FALSE(version.hasChairTuningInterface());
    EXPECT_TRUE(version.interfaceVersionText().isEmpty());
}
