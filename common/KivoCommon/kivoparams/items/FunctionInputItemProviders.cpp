/*
 * Narrows an enum list in two stages: first to the channel prefixes in use, then by the low byte
 * of each value. enumItemsHookForType only picks a FunctionKind; the hook it returns does the work
 * on each call, so it sees the set as it is then. functionPrefixes holds the set's mutex while it
 * reads the store and returns its own sorted list, which the filtering then uses.
 */
#include "KivoCommon/kivoparams/items/FunctionInputItemProviders.h"

#include "KivoCommon/kivoparams/items/EnumItemSelection.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"

#include <mutex>

#include <algorithm>
#include <optional>

namespace Kivo {

namespace {

using Set = std::weak_ptr<ParameterSet_ParameterInterface>;

constexpr uint32_t joystickRotationNapi = 19;
constexpr uint8_t noPrefix = 255;
constexpr uint8_t functionAtPrefix3 = 3;

bool isClassA(uint32_t value)
{
    const uint8_t low = lowByte(value);
    return low == 6 || low == 8 || low == 12 || low == 13;
}

bool isClassB(uint32_t value)
{
    const uint8_t low = lowByte(value);
    return low >= 1 && low <= 15 && !isClassA(value);
}

// The channel prefixes of the definition's instances, ascending; a gone
// instance counts as 255 and so is never used. None without the NAPI or
// without a profiled definition in it.
std::optional<std::vector<uint8_t>> functionPrefixes(const ParameterSet_ParameterInterface& set)
{
    // Held to the end of the function, because the NAPI, its definitions and their instances are
    // all read through the set's store.
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    std::shared_ptr<Store::Napi> chosen;
    // The strict comparison keeps the first NAPI of equal versions: of versions 4, 6, 6 the first
    // 6 is chosen.
    for (const std::shared_ptr<Store::Napi>& napi : set.store().napis) {
        if (napi && uint32_t(napi->napi.name) == joystickRotationNapi
            && (!chosen || napi->napi.version > chosen->napi.version))
            chosen = napi;
    }
    if (!chosen)
        return std::nullopt;
    const auto profiled = std::find_if(chosen->metaParameters.begin(), chosen->metaParameters.end(),
                                       [](const std::shared_ptr<Store::MetaParameter>& meta) {
                                           return meta && meta->definition().profiled;
                                       });
    if (profiled == chosen->metaParameters.end())
        return std::nullopt;
    std::vector<uint8_t> prefixes;
    for (const std::weak_ptr<Parameter>& instance : (*profiled)->instances) {
        const std::shared_ptr<Parameter> parameter = instance.lock();
        // A live parameter at prefix 255 is indistinguishable from a gone one and is dropped with
        // it.
        prefixes.push_back(parameter ? parameter->pid().prefix() : noPrefix);
    }
    std::sort(prefixes.begin(), prefixes.end());
    // Needs the sort above: 255 is the largest uint8_t, so everything from the lower bound on is
    // 255. {255, 3, 1} becomes {1, 3, 255}, then {1, 3}. Duplicates may stay, as the binary search
    // tolerates them. An empty result differs from none: item 0 is still offered.
    prefixes.erase(std::lower_bound(prefixes.begin(), prefixes.end(), noPrefix), prefixes.end());
    return prefixes;
}

// A step after the candidates; an item of value 0 always stays.
template<typename Keep>
EnumItems keepOrZero(const EnumItems& items, Keep keep)
{
    return keepItems(items, [keep](const EnumItem& item) { return item.value == 0 || keep(item.value); });
}

enum class FunctionKind { Prefix254, Prefix255, Other, Prefix1Or2, PrimaryInputPrefix1Or2 };

// The candidates are 0 or below 255, so from here on an item's low byte is its whole value.
EnumItems functionItems(FunctionKind kind, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live)
        return {};
    EnumItems result = functionInputItems(*live, items);
    switch (kind) {
    case FunctionKind::Prefix254:
        return result;
    case FunctionKind::Prefix255:
        return keepOrZero(result, &isClassA);
    case FunctionKind::Other:
        // Leaves 1, 2, 4, 5, 7, 9, 10, 11, 14 and 15, besides 0.
        return keepOrZero(result, [](uint32_t value) { return isClassB(value) && lowByte(value) != 3; });
    case FunctionKind::Prefix1Or2:
        result = keepOrZero(result, &isClassB);
        // Class B contains 3, so an item 3 has survived the step above; the list becomes 0 and 3,
        // with 3 present only if that channel is in use.
        if (live->hasMetaProfile868257AtPrefix3())
            result = keepOrZero(result, [](uint32_t value) { return lowByte(value) == functionAtPrefix3; });
        return result;
    case FunctionKind::PrimaryInputPrefix1Or2:
        // No candidate other than 0 has a low byte of 0, so this leaves only item 0, which the
        // class B step then keeps.
        if (live->hasMetaProfile868257AtPrefix3())
            result = keepOrZero(result, [](uint32_t value) { return lowByte(value) == 0; });
        return keepOrZero(result, &isClassB);
    }
    // Reached by no enumerator, since each case above returns.
    return {};
}

EnumItemsHook hookFor(FunctionKind kind)
{
    // Captures only the kind; the set arrives as a weak pointer with each call, so a stored hook
    // does not keep a set alive.
    return [kind](const Parameter_Enum*, const Set& set, const EnumItems& items) {
        return functionItems(kind, set, items);
    };
}

} // namespace

EnumItems functionInputItems(const ParameterSet_ParameterInterface& set, const EnumItems& items)
{
    const std::optional<std::vector<uint8_t>> prefixes = functionPrefixes(set);
    if (!prefixes)
        return {};
    return keepItems(items, [&prefixes](const EnumItem& item) {
        // The range check must come before the cast: 259 would otherwise shrink to 3 and match
        // channel 3.
        return item.value == 0
            || (item.value < noPrefix && std::binary_search(prefixes->begin(), prefixes->end(), uint8_t(item.value)));
    });
}

EnumItemsHook enumItemsHookForType(uint8_t prefix, int type)
{
    // The type matters only for these two prefixes, and any type other than 0 counts as a primary
    // input.
    if (prefix == 1 || prefix == 2)
        return hookFor(type == 0 ? FunctionKind::Prefix1Or2 : FunctionKind::PrimaryInputPrefix1Or2);
    if (prefix == 254)
        return hookFor(FunctionKind::Prefix254);
    if (prefix == 255)
        return hookFor(FunctionKind::Prefix255);
    return hookFor(FunctionKind::Other);
}

} // namespace Kivo
