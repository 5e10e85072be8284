#include "KivoCommon/kivoparams/items/OptionTable.h"

#include <gtest/gtest.h>

using Kivo::ControlIO::findOptionRow;
using Kivo::ControlIO::Option;

TEST(OptionTable, FirstRowWhoseOptionsMatchExactly)
{
    const Option none;
    struct Case
    {
        int32_t inputType;
        Option failSafe, stability, normallyClosed;
        std::optional<int32_t> mode;
    };
    const Case cases[] = {
        {9, 1, none, 0, 8},
        {9, none, none, 1, 4},
        {9, 0, 1, none, std::nullopt}, // an absent option never matches a present one
        {9, 1, 0, 1, 20},
        {2, none, none, none, 7},      // the first of two rows with mode 7
        {2, none, 0, none, 18},
        {0, none, none, none, 0},      // a row, not "none"
        {0, 0, none, none, std::nullopt},
        {11, none, none, none, 24},
        {3, none, none, none, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inputType);
        EXPECT_EQ(findOptionRow(c.inputType, c.failSafe, c.stability, c.normallyClosed), c.mode);
    }
    EXPECT_EQ(Kivo::ControlIO::optionTable().size(), 36u);
}

TEST(OptionTable, OptionsAndDefaultsOfAPortMode)
{
    using namespace Kivo::ControlIO;
    // Row 10 is the first row of mode 3 with a fail-safe value; row 8 has
    // the normally-closed one.
    EXPECT_EQ(failSafeDefault(3), Option(0));
    EXPECT_EQ(normallyClosedDefault(3), Option(0));
    EXPECT_EQ(stabilityCheckingDefault(7), Option(1)); // row 6, after row 5 without one
    EXPECT_EQ(failSafeDefault(8), Option(1));
    EXPECT_EQ(failSafeDefault(12), Option());         // row 1 has none
    EXPECT_EQ(stabilityCheckingDefault(99), Option()); // no row at all

    const struct
    {
        bool (*lookup)(int32_t, uint8_t);
        int32_t mode;
        uint8_t value;
        bool offered;
    } cases[] = {
        {isFailSafeOption, 12, 0, false}, // the option does not apply to mode 12
        {isFailSafeOption, 3, 0, true},
        {isFailSafeOption, 3, 1, false},
        {isFailSafeOption, 8, 1, true},
        {isStabilityCheckingOption, 7, 1, true},
        {isStabilityCheckingOption, 7, 0, false},
        {isStabilityCheckingOption, 18, 0, true},
        {isNormallyClosedOption, 4, 1, true},
        {isNormallyClosedOption, 4, 0, false},
        {isNormallyClosedOption, 5, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << int(c.value));
        EXPECT_EQ(c.lookup(c.mode, c.value), c.offered);
    }
}
