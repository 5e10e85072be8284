#include "KivoCommon/kivoparams/items/SimpleItemProviders.h"

#include "KivoCommon/kivoparams/items/EnumItemSelection.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <set>
#include <utility>

namespace Kivo {

namespace {

using KivoComms::Blobs::NapiData;
using KivoComms::Blobs::NapiName;
using Set = std::weak_ptr<ParameterSet_ParameterInterface>;

// The NAPIs under which the motor resistance profile 20 may be chosen.
bool allowsMotorResistanceProfile20(const NapiData& napi)
{
    static const std::set<std::pair<uint32_t, uint8_t>> allowed{{1, 2}, {8, 1}, {8, 2}};
    return allowed.count({uint32_t(napi.name), napi.version}) > 0;
}

template<typename Keep>
EnumItemsHook whileSetAlive(Keep keep)
{
    return [keep](const Parameter_Enum*, const Set& set, const EnumItems& items) {
        return set.lock() ? keepItems(items, keep) : EnumItems();
    };
}

} // namespace

EnumItems enumItemsForMotorResistanceProfile(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live)
        return items;
    const auto forbids = [](const NapiData& napi) { return !allowsMotorResistanceProfile20(napi); };
    return Napis::anyNapiMatches(live->napiTable(), forbids) ? itemsWithoutValues(items, {20}) : items;
}

EnumItems enumItemsForInputPortMode(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || live->supportsMinimumNAPI(NapiName(7), 6))
        return items;
    return keepItems(items, [](const EnumItem& item) { return item.value < 14; });
}

EnumItems enumItemsForParameter744(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> live = set.lock();
    if (!live || !live->supportsNAPI(NapiData{NapiName(9), 1}))
        return items;
    return itemsWithoutValues(items, {6});
}

EnumItems enumItemsWithoutValue2(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    return set.lock() ? itemsWithoutValues(items, {2}) : EnumItems();
}

EnumItems enumItemsWithoutValues1And2(const Parameter_Enum*, const Set& set, const EnumItems& items)
{
    return set.lock() ? itemsWithoutValues(items, {1, 2}) : EnumItems();
}

EnumItemsHook enumItemsHookForInputPrefix(uint8_t prefix)
{
    switch (prefix) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 10:
    case 12:
    case 13:
    case 14:
        return whileSetAlive([](const EnumItem& item) { return valueIsOneOf(item, {0, 1}); });
    case 7:
        return whileSetAlive([](const EnumItem& item) { return item.value != 5; });
    case 8:
        return whileSetAlive([](const EnumItem& item) { return valueIsOneOf(item, {0, 1, 2, 4}); });
    case 11:
        return whileSetAlive([](const EnumItem& item) { return valueIsOneOf(item, {2, 3, 4}); });
    case 15:
        return whileSetAlive([](const EnumItem& item) { return item.value >= 6; });
    default:
        return whileSetAlive([](const EnumItem&) { return true; });
    }
}

} // namespace Kivo
