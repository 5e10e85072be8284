/*
 * Routes the shown cue through the user profile table: an edit is written to the table entry
 * addressed by purpose and prefix, and the value is read back from that same entry when the table
 * blob changes or on a general update. The base id gives the purpose and an id outside the known
 * ones stops both directions. Parameter 2026 plays no part in the value and decides only
 * visibility and validity.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_AudibleQueueIdentifier.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

namespace Kivo {

namespace {

constexpr uint32_t cueSwitchId = 2026;

uint32_t unsignedValue(const QVariant& value)
{
    if (value.userType() == ScalarValue::metaTypeId())
        return value.value<ScalarValue>().toUInt();
    return value.toUInt();
}

} // namespace

// For example, 100089 at prefix 4 gives Purpose_MouseMover, so the table is asked for the pair
// (Purpose_MouseMover, 4).
std::optional<int32_t> Parameter_Enum_AudibleQueueIdentifier::purpose() const
{
    switch (pid().baseId()) {
    case 100087: return Enums::Purpose_Drive;
    case 100088: return Enums::Purpose_Actuators;
    case 100089: return Enums::Purpose_MouseMover;
    case 100090: return Enums::Purpose_SwitchControl;
    case 100091: return Enums::Purpose_Utility;
    default: return std::nullopt;
    }
}

void Parameter_Enum_AudibleQueueIdentifier::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    Parameter_Enum::doUpdateHook(changed, roles);
    if (changed && changed->pid().baseId() == cueSwitchId)
        updateVisibility();
}

Parameter::ScalarData Parameter_Enum_AudibleQueueIdentifier::doSetWordValueHook(const QVariant& value)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    UserProfileTable_ParameterInterface* table = set ? set->userProfileTable() : nullptr;
    const std::optional<int32_t> own = purpose();
    // The cast keeps the low 8 bits, so 261 would reach the table as 5.
    if (table && own)
        table->setAudibleCueIdentifier(*own, pid().prefix(), uint8_t(unsignedValue(value)));
    return {};
}

void Parameter_Enum_AudibleQueueIdentifier::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                  const ParameterPropertyRoles*)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::optional<int32_t> own = purpose();
    // A null changed means a general update and passes; a change of another parameter leaves data
    // as it came in.
    if (!set || !own || (changed && changed->pid().baseId() != userProfileTableBlobId))
        return;
    const UserProfileTable_ParameterInterface* table = set->userProfileTable();
    data.value = ScalarValue::fromRaw(table ? table->audibleCueIdentifier(*own, pid().prefix()) : 0);
    data.validity = validityOf(set.get(), data.value);
}

Validity Parameter_Enum_AudibleQueueIdentifier::validityOf(const ParameterSet_ParameterInterface* set,
                                                           ScalarValue value) const
{
    // Must come before the lookup below, which dereferences the set.
    if (!set)
        return Validity::Orphan;
    if (!set->findParameter(PId(cueSwitchId, 1, false)))
        return Validity::Valid;
    return Parameter_Enum::validityOf(set, value);
}

} // namespace Kivo
