/*
 * Maps an input type and its three options to a port mode, and answers questions about one port
 * mode, by scanning a static table. Several rows can share a port mode and differ in which options
 * are present, so the per-mode helpers may have to look past its first row. A member pointer lets
 * offersOption and firstOption each serve all three options.
 */
#include "KivoCommon/kivoparams/items/OptionTable.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

constexpr Option none = std::nullopt;

using OptionField = Option OptionRow::*;

// An absent option equals no value, so such a row never counts as offering it. Port mode 7 has one
// row without stability checking and one with 1, so 1 is offered and 0 is not.
bool offersOption(int32_t inputPortMode, uint8_t value, OptionField field)
{
    const auto& rows = optionTable();
    return std::any_of(rows.begin(), rows.end(), [&](const OptionRow& row) {
        return row.inputPortMode == inputPortMode && row.*field == value;
    });
}

Option firstOption(int32_t inputPortMode, OptionField field)
{
    for (const OptionRow& row : optionTable()) {
        // Rows without the option are passed over. For port mode 3 the first row has no fail-safe
        // value and the next one gives 0; stability checking comes from the third, as 1.
        if (row.inputPortMode == inputPortMode && (row.*field).has_value())
            return row.*field;
    }
    return none;
}

} // namespace

// Each combination of input type and options occurs once, and a port mode never holds two
// different present values of one option. A new row must keep both: findOptionRow would never
// reach a repeated combination, and the defaults would start to depend on row order.
const std::vector<OptionRow>& optionTable()
{
    //                                           mode  type  fail-safe  stability  normally closed
    static const std::vector<OptionRow> rows = {
        {0, 0, none, none, none},
        {12, 6, none, none, none},
        {13, 8, none, none, none},
        {1, 7, none, none, 0},
        {2, 7, none, none, 1},
        {7, 2, none, none, none},
        {7, 2, none, 1, none},
        {18, 2, none, 0, none},
        {3, 9, none, none, 0},
        {4, 9, none, none, 1},
        {3, 9, 0, none, 0},
        {4, 9, 0, none, 1},
        {8, 9, 1, none, 0},
        {9, 9, 1, none, 1},
        {3, 9, 0, 1, 0},
        {4, 9, 0, 1, 1},
        {8, 9, 1, 1, 0},
        {9, 9, 1, 1, 1},
        {14, 9, 0, 0, 0},
        {15, 9, 0, 0, 1},
        {19, 9, 1, 0, 0},
        {20, 9, 1, 0, 1},
        {5, 1, 0, none, none},
        {6, 1, 1, none, none},
        {5, 1, 0, 1, none},
        {16, 1, 0, 0, none},
        {6, 1, 1, 1, none},
        {17, 1, 1, 0, none},
        {10, 5, 0, none, none},
        {11, 5, 1, none, none},
        {10, 5, 0, 1, none},
        {21, 5, 0, 0, none},
        {11, 5, 1, 1, none},
        {22, 5, 1, 0, none},
        {23, 10, none, none, none},
        {24, 11, none, none, none},
    };
    return rows;
}

std::optional<int32_t> findOptionRow(int32_t inputType, Option failSafe, Option stabilityChecking,
                                     Option normallyClosed)
{
    for (const OptionRow& row : optionTable()) {
        // Absent equals absent but not 0. Type 2 with all options absent gives mode 7, with
        // stability checking 0 it gives 18, and type 9 with 1, 0, 1 gives 20.
        if (row.inputType == inputType && row.failSafe == failSafe && row.stabilityChecking == stabilityChecking
            && row.normallyClosed == normallyClosed)
            return row.inputPortMode;
    }
    return std::nullopt;
}

bool isFailSafeOption(int32_t inputPortMode, uint8_t value)
{
    return offersOption(inputPortMode, value, &OptionRow::failSafe);
}

bool isStabilityCheckingOption(int32_t inputPortMode, uint8_t value)
{
    return offersOption(inputPortMode, value, &OptionRow::stabilityChecking);
}

bool isNormallyClosedOption(int32_t inputPortMode, uint8_t value)
{
    return offersOption(inputPortMode, value, &OptionRow::normallyClosed);
}

Option failSafeDefault(int32_t inputPortMode)
{
    return firstOption(inputPortMode, &OptionRow::failSafe);
}

Option stabilityCheckingDefault(int32_t inputPortMode)
{
    return firstOption(inputPortMode, &OptionRow::stabilityChecking);
}

Option normallyClosedDefault(int32_t inputPortMode)
{
    return firstOption(inputPortMode, &OptionRow::normallyClosed);
}

} // namespace Kivo::ControlIO
