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
