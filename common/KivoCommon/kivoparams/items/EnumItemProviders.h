#pragma once

#include "KivoCommon/kivoparams/items/EnumItemsHook.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace Kivo {

// The item providers an enum parameter is given when its set is finalised,
// by the parameter's stored base id. Where one provider serves several
// variants (209 and 2008), the variant follows from the parameter's prefix.
enum class EnumItemsProvider {
    MotorResistanceProfile,    // 13
    InputPortMode,             // 160
    InputPrefix,               // 209: chosen for the channel prefix
    QuadrantStoredOutput,      // 400, 402, ... 414
    PositionControlChairAngle, // 691
    SeatingInputOptions,       // 700, 711, 733, 734
    SeatingInputs,             // 739 .. 742
    Parameter744,              // 744
    NamedChannels,             // 747, 1005, 1101
    InputSelectionBasic,       // 1001, 1004
    InputSelection,            // 1010, 1011
    FunctionType,              // 2008: chosen for the channel prefix
    // Chosen by the kind itself, not by a stored base id:
    FirstQuadrantMode,         // quadrant modes 100020, 100024, 100028, 100032
    SecondQuadrantMode,        // quadrant modes 100022, 100026, 100030, 100034
    FirstQuadrantOutput,       // quadrant outputs 100021, 100025, 100029, 100033
    SecondQuadrantOutput,      // quadrant outputs 100023, 100027, 100031, 100035
};

// The provider of a stored base id; none for every other id.
std::optional<EnumItemsProvider> enumItemsProviderForBaseId(uint32_t baseId);

// The hook of the provider for one parameter (the prefix picks the variant
// of InputPrefix and FunctionType).
EnumItemsHook standardEnumItemsHook(EnumItemsProvider provider, const Parameter_Enum& parameter);

// Turns a provider into the hook of one parameter: standardEnumItemsHook,
// unless a resolver was set for the whole process (tests watch the choice
// through one); an empty resolver restores the standard one. A resolver
// that gives an empty hook leaves the parameter its definition's list.
//
// Thread-safe: the resolver is swapped and read under a lock of its own.
using EnumItemsProviderResolver = std::function<EnumItemsHook(EnumItemsProvider, const Parameter_Enum&)>;
void setEnumItemsProviderResolver(EnumItemsProviderResolver resolver);
EnumItemsHook enumItemsHookFor(EnumItemsProvider provider, const Parameter_Enum& parameter);

} // namespace Kivo
