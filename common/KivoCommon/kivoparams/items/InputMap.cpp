/*
 * Answers lookups between input types, port modes and feature masks by scanning one static table.
 * Row order carries meaning: it decides which type wins a port mode and the order of the returned
 * types.
 */
#include "KivoCommon/kivoparams/items/InputMap.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

// The pointer stays valid, because it points into the static table, which is never changed.
const InputMapEntry* entryOf(int32_t inputType)
{
    const auto& map = inputMap();
    const auto it = std::find_if(map.begin(), map.end(), [inputType](const auto& row) { return row.first == inputType; });
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

const std::vector<std::pair<int32_t, InputMapEntry>>& inputMap()
{
    //                          type   features  default  port modes               variants
    static const std::vector<std::pair<int32_t, InputMapEntry>> map = {
        {0, {0x00, 0, {0}, {}}},
        {1, {0x02, 5, {5, 6, 16, 17}, {}}},
        {2, {0x02, 7, {7, 18}, {}}},
        {5, {0x02, 10, {10, 11, 21, 22}, {}}},
        {6, {0x01, 12, {12}, {}}},
        {7, {0x02, 1, {1, 2}, {}}},
        {8, {0x02, 13, {13}, {}}},
        {9, {0x04, 3, {3, 4, 8, 9, 14, 15, 19, 20}, {}}},
        {10, {0x10, 23, {23}, {}}},
        {11, {0x40, 24, {24}, {{63, 0}, {63, 1}, {64, 0}, {65, 0}, {66, 0}, {67, 0}}}},
    };
    return map;
}

int32_t optionTableKey(int32_t inputType)
{
    const InputMapEntry* entry = entryOf(inputType);
    // Type 0 has default mode 0 too, so a result of 0 does not prove that the type is unknown.
    return entry ? entry->defaultPortMode : 0;
}

int32_t inputTypeForPortMode(int32_t inputPortMode)
{
    for (const auto& [type, entry] : inputMap()) {
        if (std::find(entry.portModes.begin(), entry.portModes.end(), inputPortMode) != entry.portModes.end())
            return type;
    }
    // Port mode 0 belongs to type 0, so an unknown mode gives the same answer as mode 0.
    return 0;
}

std::vector<int32_t> inputMapList(int32_t inputType)
{
    const InputMapEntry* entry = entryOf(inputType);
    return entry ? entry->portModes : std::vector<int32_t>();
}

std::vector<KivoQdxChannels::ChannelVariant> inputMapSecondList(int32_t inputType)
{
    const InputMapEntry* entry = entryOf(inputType);
    return entry ? entry->variants : std::vector<KivoQdxChannels::ChannelVariant>();
}

std::vector<int32_t> keysCoveredByMask(uint32_t features)
{
    std::vector<int32_t> types;
    for (const auto& [type, entry] : inputMap()) {
        // Passes when no needed bit is absent from features. With features 0x06, masks 0x00, 0x02
        // and 0x04 pass, giving types 0, 1, 2, 5, 7, 8 and 9; type 6 needs 0x01 and is left out.
        if ((entry.featureMask & ~features) == 0)
            types.push_back(type);
    }
    return types;
}

} // namespace Kivo::ControlIO
