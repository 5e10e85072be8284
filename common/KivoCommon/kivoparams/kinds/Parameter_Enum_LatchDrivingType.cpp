/*
 * Chooses between the enum's unrestricted items and the single item 0. An update first looks for a
 * drive function at this prefix in the attendant's profile, which rules latching out, and then
 * asks isLatchAllowed, which goes by the NAPI versions and the input's configuration. The result
 * replaces the items hook, and the properties are refreshed after that.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_LatchDrivingType.h"

#include "KivoCommon/kivoparams/items/StaticItemsHook.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>

namespace Kivo {

namespace {

constexpr uint8_t attendantProfile = 255;
constexpr uint32_t userInputConfiguration = 209;
constexpr uint32_t latchNapi = 8;

} // namespace

bool Parameter_Enum_LatchDrivingType::isLatchAllowed(const ParameterSet_ParameterInterface* set) const
{
    if (!set)
        return false;
    const auto name = KivoComms::Blobs::NapiName(latchNapi);
    if (!set->supportsNAPI({name, 5}) && !set->supportsNAPI({name, 6}))
        return true;
    const UserProfileTable_ParameterInterface* table = set->userProfileTable();
    // The table entry for this profile and prefix is the input, which in turn serves as the prefix
    // of parameter 209. Without a table, 209 is looked up at prefix 0.
    const uint8_t input = table ? table->entryValueForKey(int32_t(metaData().profileId), pid().prefix()) : 0;
    const std::shared_ptr<Parameter> configuration = set->findParameter(PId(userInputConfiguration, input, false));
    if (!configuration)
        return false;
    const uint32_t value = configuration->wordValue().toUInt();
    return value == 0 || value == 5 || value == 6;
}

void Parameter_Enum_LatchDrivingType::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    // Without a changed parameter the items are always recomputed. A change whose roles are given
    // but lack ValueRevision is skipped; null roles count as a possible value change.
    if (changed && (!roles || roles->count(ParameterPropertyRole::ValueRevision) == 0))
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const UserProfileTable_ParameterInterface* table = set ? set->userProfileTable() : nullptr;
    const KivoSql::UserNavigationProfile* attendant = table ? table->findProfile(attendantProfile) : nullptr;
    const uint8_t prefix = pid().prefix();
    const bool driveInAttendant = attendant
                                  && std::any_of(attendant->functions.begin(), attendant->functions.end(),
                                                 [prefix](const KivoSql::UserNavigationFunction& f) {
                                                     return f.purpose == Enums::Purpose_Drive && f.prefix == prefix;
                                                 });
    const bool allowed = !driveInAttendant && isLatchAllowed(set.get());
    setEnumItemsHook(allowed ? EnumItemsHook() : ParamHooks::staticHook({0}));
    refreshProperties();
}

} // namespace Kivo
