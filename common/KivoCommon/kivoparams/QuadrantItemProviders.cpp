#include "KivoCommon/kivoparams/QuadrantItemProviders.h"

#include "KivoCommon/kivoparams/EnumItemSelection.h"
#include "KivoCommon/kivoparams/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/Parameter_Enum.h"
#include "KivoCommon/kivoparams/QuadrantTables.h"
#include "KivoCommon/kivoparams/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo {

namespace {

using Set = std::weak_ptr<ParameterSet_ParameterInterface>;

// A pair of slots: the first slot's mode, its output, the second slot's
// mode and its output, four consecutive ids from 100020 + 4k (k = 0..3).
constexpr uint32_t firstPairModeId = 100020;
constexpr uint32_t pairCount = 4;
constexpr uint32_t firstStoredOutputId = 400;
constexpr uint32_t slotCount = 8;

// The first mode id of the pair that holds the id; none for other ids.
std::optional<uint32_t> pairOf(uint32_t id)
{
    if (id < firstPairModeId || id >= firstPairModeId + 4 * pairCount)
        return std::nullopt;
    return firstPairModeId + (id - firstPairModeId) / 4 * 4;
}

// The value of the slot parameter at the parameter's prefix.
std::optional<uint32_t> slotValue(const ParameterSet_ParameterInterface& set, const Parameter& parameter, uint32_t id)
{
    return parameterValue(set, PId(id, parameter.pid().prefix(), true));
}

bool isSelectable(uint32_t value)
{
    return ControlIO::isSelectableQuadrantOutput(uint16_t(value));
}

// The switched outputs, offered with NAPI 13.
void appendSwitchedOutputs(EnumItems& result, const ParameterSet_ParameterInterface& set, const EnumItems& items)
{
    if (set.supportsNapi13())
        appendNewValues(result, itemsWithValues(items, {65552, 65553, 65554, 65555}));
}

// The outputs (the value's low 16 bits) of the control-I/O channels that
// have an input type in the set.
void appendChannelOutputs(EnumItems& result, const ParameterSet_ParameterInterface& set, const EnumItems& items)
{
    const std::vector<uint8_t> prefixes = inputTypePrefixes(set);
    KivoQDX& qdx = KivoQDX::instance();
    appendNewValues(result, keepItems(items, [&](const EnumItem& item) {
                        const std::optional<KivoQDX::ChannelInstance> channel =
                            qdx.virtualOutputCioChannel(uint16_t(item.value & 0xFFFFu));
                        return channel && std::binary_search(prefixes.begin(), prefixes.end(), channel->prefix);
                    }));
}

} // namespace

EnumItems enumItemsForQuadrantStoredOutput(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const uint32_t id = parameter->pid().baseId();
    if (id < firstStoredOutputId || id >= firstStoredOutputId + 2 * slotCount || id % 2 != 0)
        return {};
    const uint32_t outputId = firstPairModeId + 1 + (id - firstStoredOutputId);
    const std::optional<uint32_t> output = slotValue(*live, *parameter, outputId);
    if (!output)
        return {};
    return keepItems(items, [set = *output != 0](const EnumItem& item) { return (item.value != 0) == set; });
}

EnumItems enumItemsForFirstQuadrantMode(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const std::optional<uint32_t> pair = pairOf(parameter->pid().baseId());
    if (!pair)
        return {};
    const std::optional<uint32_t> first = slotValue(*live, *parameter, *pair + 1);
    const std::optional<uint32_t> second = slotValue(*live, *parameter, *pair + 3);
    if (!first || !second)
        return {};
    if (!isSelectable(*first))
        return itemsWithValues(items, {0});
    EnumItems result = *second == 0 ? itemsWithValues(items, {1}) : EnumItems();
    const EnumItems more = itemsWithValues(items, {2, 3, 4});
    result.insert(result.end(), more.begin(), more.end());
    return result;
}

EnumItems enumItemsForSecondQuadrantMode(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const std::optional<uint32_t> pair = pairOf(parameter->pid().baseId());
    if (!pair)
        return {};
    const std::optional<uint32_t> output = slotValue(*live, *parameter, *pair + 3);
    if (!output)
        return {};
    return isSelectable(*output) ? itemsWithValues(items, {2, 3, 4}) : itemsWithValues(items, {0});
}

EnumItems enumItemsForFirstQuadrantOutput(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const std::optional<uint32_t> pair = pairOf(parameter->pid().baseId());
    if (!pair)
        return {};
    const std::optional<uint32_t> other = slotValue(*live, *parameter, *pair + 3);
    if (!other)
        return {};
    EnumItems result = itemsWithValues(items, {0});
    appendSwitchedOutputs(result, *live, items);
    if (*other == 0)
        appendNewValues(result, itemsWithValues(items, {65536, 65537}));
    appendChannelOutputs(result, *live, items);
    return result;
}

EnumItems enumItemsForSecondQuadrantOutput(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !parameter)
        return {};
    const std::optional<uint32_t> pair = pairOf(parameter->pid().baseId());
    if (!pair)
        return {};
    const std::optional<uint32_t> first = slotValue(*live, *parameter, *pair + 1);
    const std::optional<uint32_t> mode = slotValue(*live, *parameter, *pair);
    if (!first || !mode)
        return {};
    EnumItems result = itemsWithValues(items, {0});
    if (ControlIO::usesAlternateQuadrantInput(int32_t(*first), int32_t(*mode)))
        return result;
    appendSwitchedOutputs(result, *live, items);
    appendChannelOutputs(result, *live, items);
    return result;
}

} // namespace Kivo
