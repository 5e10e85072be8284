#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Fixed control-input knowledge of the program: which input port mode an
// input type and its three yes/no options call for. The options are absent
// where they do not apply to the input type. Built once, read-only
// afterwards, so concurrent readers need no lock.
namespace Kivo::ControlIO {

using Option = std::optional<uint8_t>; // 0 no, 1 yes; absent: does not apply

struct OptionRow
{
    int32_t inputPortMode = 0;
    int32_t inputType = 0;
    Option failSafe;
    Option stabilityChecking;
    Option normallyClosed;
};

// The rows, searched front to back.
const std::vector<OptionRow>& optionTable();

// The port mode of the first row of that input type whose three options
// equal the arguments (an absent argument matches only an absent option);
// none when no row matches.
std::optional<int32_t> findOptionRow(int32_t inputType, Option failSafe, Option stabilityChecking,
                                     Option normallyClosed);

// Some row of that port mode has the option present and equal to value.
bool isFailSafeOption(int32_t inputPortMode, uint8_t value);
bool isStabilityCheckingOption(int32_t inputPortMode, uint8_t value);
bool isNormallyClosedOption(int32_t inputPortMode, uint8_t value);

// The option of the first row of that port mode that has it present;
// absent when no such row does.
Option failSafeDefault(int32_t inputPortMode);
Option stabilityCheckingDefault(int32_t inputPortMode);
Option normallyClosedDefault(int32_t inputPortMode);

} // namespace Kivo::ControlIO
