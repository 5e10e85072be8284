/*
 * Puts the choice back to its default when the control type at the same prefix changes to one that
 * does not use it, and judges the choice by that type. The update hook reads the type from the
 * changed parameter, while validityOf looks it up in the set and so needs no preceding type
 * change.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_PositionControlChairAngle.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

namespace {

constexpr uint32_t positionControlType = 690;

bool usesChairAngle(uint32_t type)
{
    return type == 1 || type == 3;
}

} // namespace

void Parameter_Enum_PositionControlChairAngle::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                                     const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const bool typeChanged = set && changed && roles && roles->count(ParameterPropertyRole::ValueRevision) != 0
                             && changed->pid() == PId(positionControlType, pid().prefix(), false);
    // Any other change is treated like type 1, which leads to the ordinary enum update and never
    // to the reset.
    const uint32_t type = typeChanged ? changed->wordValue().toUInt() : 1;
    if (type != 0 && type != 2) {
        // Still revalidated: a type that now uses the chair angle needs a choice.
        Parameter_Enum::doUpdateWordValueHook(data, changed, roles);
        return;
    }
    data.value = metaData().defaultValue;
    data.validity = validityOf(set.get(), data.value);
}

Validity Parameter_Enum_PositionControlChairAngle::validityOf(const ParameterSet_ParameterInterface* set,
                                                              ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    const std::shared_ptr<Parameter> type = set->findParameter(PId(positionControlType, pid().prefix(), false));
    if (!type)
        return Validity::None;
    // Tested before the range, so an angle that is not used is valid even if it could not be
    // selected.
    if (!usesChairAngle(type->wordValue().toUInt()))
        return Validity::Valid;
    if (!isSelectable(value.toUInt()))
        return Validity::OutOfRange;
    // Zero may be selectable but counts as no choice made.
    return value.toUInt() == 0 ? Validity::None : Validity::Valid;
}

} // namespace Kivo
