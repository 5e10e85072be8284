#include "KivoCommon/kivoparams/items/QuadrantItemProviders.h"

#include "KivoCommon/kivoparams/items/EnumItemSelection.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/items/QuadrantTables.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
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

// The slot pair of a mode or output parameter, in a live set: the values
// of its four parameters at the parameter's prefix, none where one is
// missing. None for a gone set and for an id outside the slots.
struct Pair
{
    std::shared_ptr<ParameterSet_ParameterInterface> set;
    std::optional<uint32_t> firstMode;
    std::optional<uint32_t> firstOutput;
    std::optional<uint32_t> secondMode;
    std::optional<uint32_t> secondOutput;
};

std::optional<Pair> pairOf(const Parameter_Enum* parameter, const Set& set)
{
    Pair pair{set.lock(), {}, {}, {}, {}};
    if (!pair.set || !parameter)
        return std::nullopt;
    const uint32_t id = parameter->pid().baseId();
    if (id < firstPairModeId || id >= firstPairModeId + 4 * pairCount)
        return std::nullopt;
    const uint32_t first = firstPairModeId + (id - firstPairModeId) / 4 * 4;
    const auto value = [&](uint32_t slotId) {
        return parameterValue(*pair.set, PId(slotId, parameter->pid().prefix(), true));
    };
    pair.firstMode = value(first);
    pair.firstOutput = value(first + 1);
    pair.secondMode = value(first + 2);
    pair.secondOutput = value(first + 3);
    return pair;
}

bool isSelectable(uint32_t value)
{
    return ControlIO::isSelectableQuadrantOutput(uint16_t(value));
}

// Collects items of one list and copies them once at the end: an output
// list is assembled from several pieces, and a piece copied first and
// appended after is copied twice. It starts with every item of the given
// values; what is added after comes each value once, at its first place.
class Picked
{
public:
    Picked(const EnumItems& items, std::initializer_list<uint32_t> first)
        : m_items(items)
    {
        m_picked.reserve(items.size());
        for (const EnumItem& item : m_items) {
            if (valueIsOneOf(item, first))
                m_picked.push_back(&item);
        }
    }

    template<typename Keep>
    void addWhere(Keep keep)
    {
        // A value already held is not asked about again.
        for (const EnumItem& item : m_items) {
            if (!holds(item.value) && keep(item))
                m_picked.push_back(&item);
        }
    }
    void addValues(std::initializer_list<uint32_t> values)
    {
        addWhere([values](const EnumItem& item) { return valueIsOneOf(item, values); });
    }

    EnumItems take() const
    {
        EnumItems list;
        list.reserve(m_picked.size());
        for (const EnumItem* item : m_picked)
            list.push_back(*item);
        return list;
    }

private:
    bool holds(uint32_t value) const
    {
        return std::any_of(m_picked.begin(), m_picked.end(), [value](const EnumItem* held) { return held->value == value; });
    }

    const EnumItems& m_items;
    std::vector<const EnumItem*> m_picked;
};

// The switched outputs, offered with NAPI 13.
void addSwitchedOutputs(Picked& picked, const ParameterSet_ParameterInterface& set)
{
    if (set.supportsNapi13())
        picked.addValues({65552, 65553, 65554, 65555});
}

// The outputs (the value's low 16 bits) of the control-I/O channels that
// have an input type in the set.
void addChannelOutputs(Picked& picked, const ParameterSet_ParameterInterface& set)
{
    const std::vector<uint8_t> prefixes = inputTypePrefixes(set);
    KivoQDX& qdx = KivoQDX::instance();
    picked.addWhere([&](const EnumItem& item) {
        const std::optional<KivoQDX::ChannelInstance> channel =
            qdx.virtualOutputCioChannel(uint16_t(item.value & 0xFFFFu));
        return channel && std::binary_search(prefixes.begin(), prefixes.end(), channel->prefix);
    });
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
    const std::optional<uint32_t> output = parameterValue(*live, PId(outputId, parameter->pid().prefix(), true));
    if (!output)
        return {};
    return keepItems(items, [set = *output != 0](const EnumItem& item) { return (item.value != 0) == set; });
}

EnumItems enumItemsForFirstQuadrantMode(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::optional<Pair> pair = pairOf(parameter, set);
    if (!pair || !pair->firstOutput || !pair->secondOutput)
        return {};
    if (!isSelectable(*pair->firstOutput))
        return itemsWithValues(items, {0});
    EnumItems result = *pair->secondOutput == 0 ? itemsWithValues(items, {1}) : EnumItems();
    const EnumItems more = itemsWithValues(items, {2, 3, 4});
    result.insert(result.end(), more.begin(), more.end());
    return result;
}

EnumItems enumItemsForSecondQuadrantMode(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::optional<Pair> pair = pairOf(parameter, set);
    if (!pair || !pair->secondOutput)
        return {};
    return isSelectable(*pair->secondOutput) ? itemsWithValues(items, {2, 3, 4}) : itemsWithValues(items, {0});
}

EnumItems enumItemsForFirstQuadrantOutput(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::optional<Pair> pair = pairOf(parameter, set);
    if (!pair || !pair->secondOutput)
        return {};
    Picked picked(items, {0});
    addSwitchedOutputs(picked, *pair->set);
    if (*pair->secondOutput == 0)
        picked.addValues({65536, 65537});
    addChannelOutputs(picked, *pair->set);
    return picked.take();
}

EnumItems enumItemsForSecondQuadrantOutput(const Parameter_Enum* parameter, const Set& set, const EnumItems& items)
{
    const std::optional<Pair> pair = pairOf(parameter, set);
    if (!pair || !pair->firstOutput || !pair->firstMode)
        return {};
    Picked picked(items, {0});
    if (!ControlIO::usesAlternateQuadrantInput(int32_t(*pair->firstOutput), int32_t(*pair->firstMode))) {
        addSwitchedOutputs(picked, *pair->set);
        addChannelOutputs(picked, *pair->set);
    }
    return picked.take();
}

} // namespace Kivo
