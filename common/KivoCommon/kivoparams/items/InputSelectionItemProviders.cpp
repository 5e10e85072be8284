/*
 * Filters the inputs a user may pick against the channels in the set and in its NAPI table. Both
 * providers share inputSelection, which first collects the module codes whose hardware is not
 * fitted. An item then stays only if it is not among those codes and isUnavailableInputItem does
 * not reject it.
 */
#include "KivoCommon/kivoparams/items/InputSelectionItemProviders.h"

#include "KivoCommon/kivoparams/items/ChannelVariantPrefixes.h"
#include "KivoCommon/kivoparams/items/EnumItemSelection.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

using Set = std::weak_ptr<ParameterSet_ParameterInterface>;

// The input type of a channel that may be picked as an input.
constexpr uint32_t pickableInputType = 10;
constexpr int32_t switchChannelReason = 9;

// A module's input code and the hardware variant (and module key) that
// must carry one of the chair's control-input channels.
struct ModuleCode
{
    uint32_t value;
    uint16_t variantIndex;
    int moduleKey; // -1: any key
};

constexpr ModuleCode fullCodes[] = {
    {269, 65, -1}, {270, 66, -1}, {271, 67, -1}, {257, 60, 0}, {258, 60, 1}, {259, 61, -1}, {260, 62, -1},
};

bool moduleFitted(const ModuleCode& code, const std::vector<uint8_t>& prefixes)
{
    // A negative key must not reach the cast; it selects the test by variant alone. Code 258 needs
    // variant 60 with key 1, while 259 accepts variant 61 with any key.
    return code.moduleKey < 0 ? intersectsVariantPrefixes(prefixes, code.variantIndex)
                              : intersectsVariantModulePrefixes(prefixes, code.variantIndex, uint8_t(code.moduleKey));
}

EnumItems inputSelection(const Set& set, const EnumItems& items, bool basic)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live)
        return items;
    const std::vector<uint8_t> prefixes = inputTypePrefixes(*live);
    std::vector<uint32_t> removed;
    for (const ModuleCode& code : fullCodes) {
        // Codes 269 to 271 are then not checked for hardware and never land in removed, but such
        // items still have to pass isUnavailableInputItem below.
        if (basic && code.value > 260)
            continue;
        if (!moduleFitted(code, prefixes))
            removed.push_back(code.value);
    }
    // Looked up once here rather than for each item.
    const std::vector<std::shared_ptr<Parameter>> inputTypes = live->parametersForVirtualBaseId(controlInputTypeId);
    return keepItems(items, [&](const EnumItem& item) {
        return std::find(removed.begin(), removed.end(), item.value) == removed.end()
            && !isUnavailableInputItem(item, *live, inputTypes);
    });
}

} // namespace

EnumItems enumItemsForInputSelection(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    return inputSelection(set, items, false);
}

EnumItems enumItemsForInputSelectionBasic(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    return inputSelection(set, items, true);
}

bool isUnavailableInputItem(const EnumItem& item, const ParameterSet_ParameterInterface& set,
                            const std::vector<std::shared_ptr<Parameter>>& inputTypes)
{
    if (item.value == 0)
        return false;
    // Module codes come through here as well, so a fitted module is not enough: 269 also needs an
    // active channel at low byte 13.
    if (item.value >= 257)
        return !KivoQDX::instance().hasActiveChannel(set.napiTableBytes(), switchChannelReason, lowByte(item.value));
    // Must stand before the cast below, which would turn 256 into prefix 0.
    if (item.value > 255)
        return true; // 256 names no channel
    const std::shared_ptr<Parameter> type = firstAtPrefix(inputTypes, uint8_t(item.value));
    // A prefix without an input type parameter counts as unavailable, just like one whose type is
    // not 10.
    return !type || type->wordValue().toUInt() != pickableInputType;
}

} // namespace Kivo
