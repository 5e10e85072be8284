#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_SettleTime.h"

#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;

constexpr uint32_t inputTypeId = 100036;

bool isRuleCellId(uint32_t virtualBaseId)
{
    return (virtualBaseId >= 100041 && virtualBaseId <= 100073) || (virtualBaseId >= 100100 && virtualBaseId <= 100106);
}

bool hasRole(const ParameterPropertyRoles* roles, Role role)
{
    return roles && roles->count(role) != 0;
}

} // namespace

Parameter_Q1516_SettleTime::Parameter_Q1516_SettleTime(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter_Q1516(std::move(metaParameter))
{
}

bool Parameter_Q1516_SettleTime::anyRuleCellLocked(const ParameterSet_ParameterInterface* set, uint8_t channel)
{
    if (!set)
        return false;
    const auto locked = [&](uint32_t id) {
        const std::shared_ptr<Parameter> cell = set->findParameter(PId(id, channel, true));
        return cell && (cell->property(Role::ReadOnly).toBool() || cell->property(Role::RuleCellIsRestricted).toBool());
    };
    for (uint32_t id = 100041; id <= 100073; ++id) {
        if (locked(id))
            return true;
    }
    for (uint32_t id = 100100; id <= 100106; ++id) {
        if (locked(id))
            return true;
    }
    return false;
}

bool Parameter_Q1516_SettleTime::isInputTypeReadOnly(const ParameterSet_ParameterInterface* set, uint8_t channel)
{
    if (!set)
        return false;
    const std::shared_ptr<Parameter> inputType = set->findParameter(PId(inputTypeId, channel, true));
    return inputType && inputType->property(Role::ReadOnly).toBool();
}

void Parameter_Q1516_SettleTime::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    Parameter_Q1516::doUpdateHook(changed, roles);
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const uint8_t channel = pid().prefix();
    if (!changed) {
        m_ruleCellLocked = anyRuleCellLocked(set.get(), channel);
        m_inputTypeReadOnly = isInputTypeReadOnly(set.get(), channel);
        return;
    }
    const PId source = changed->pid();
    if (!source.isVirtual() || source.prefix() != channel)
        return;
    if (isRuleCellId(source.baseId()) && (hasRole(roles, Role::ReadOnly) || hasRole(roles, Role::RuleCellIsRestricted)))
        m_ruleCellLocked = anyRuleCellLocked(set.get(), channel);
    else if (source.baseId() == inputTypeId && hasRole(roles, Role::ReadOnly))
        m_inputTypeReadOnly = isInputTypeReadOnly(set.get(), channel);
}

void Parameter_Q1516_SettleTime::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    Parameter_Q1516::doPropertiesHook(properties);
    updatePropertyIfChanged(properties, Role::ReadOnly, m_inputTypeReadOnly || m_ruleCellLocked);
}

} // namespace Kivo::ControlIO
