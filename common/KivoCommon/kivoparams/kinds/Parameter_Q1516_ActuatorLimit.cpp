#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLimit.h"

#include "KivoCommon/kivoparams/items/ApplicabilityRules.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;

constexpr uint32_t positionControlTypeId = 690;
constexpr uint32_t appliedLimitsId = 100200;
constexpr uint32_t firstStoredLimitId = 760;
constexpr uint32_t secondStoredLimitId = 761;

bool isValueChangeOf(const Parameter* changed, const ParameterPropertyRoles* roles, PId id)
{
    return changed && changed->pid() == id && roles && roles->count(Role::ValueRevision) > 0;
}

} // namespace

Parameter_Q1516_ActuatorLimit::Parameter_Q1516_ActuatorLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter,
                                                             uint32_t controlType, uint32_t firstLimitId,
                                                             uint32_t secondLimitId)
    : Parameter_Q1516(std::move(metaParameter))
    , m_controlType(controlType)
    , m_firstLimitId(firstLimitId)
    , m_secondLimitId(secondLimitId)
{
}

std::shared_ptr<Parameter> Parameter_Q1516_ActuatorLimit::storedLimit() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return nullptr;
    return set->findParameter(PId(isFirstLimit() ? firstStoredLimitId : secondStoredLimitId, pid().prefix(), false));
}

bool Parameter_Q1516_ActuatorLimit::hasOwnControlType(const ParameterSet_ParameterInterface& set) const
{
    return parameterValue(set, PId(positionControlTypeId, pid().prefix(), false)) == m_controlType;
}

void Parameter_Q1516_ActuatorLimit::resetToDefault(ScalarData& data)
{
    data.value = metaData().defaultValue;
    if (const std::shared_ptr<Parameter> stored = storedLimit())
        stored->setWordValue(data.value);
}

// --- hooks ---------------------------------------------------------------------

void Parameter_Q1516_ActuatorLimit::doUpdateHook(Parameter*, const ParameterPropertyRoles*)
{
    if (const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet())
        m_applicable = applicableForPositionTargetSlot(*this, *set);
}

void Parameter_Q1516_ActuatorLimit::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    Parameter_Q1516::doPropertiesHook(properties);
    updateBoolProperty(*this, properties, Role::Hidden, !m_applicable);
    if (const std::shared_ptr<Parameter> stored = storedLimit())
        updateBoolProperty(*this, properties, Role::Dirty, stored->isDirty());
}

void Parameter_Q1516_ActuatorLimit::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                          const ParameterPropertyRoles* roles)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const uint8_t prefix = pid().prefix();
    if (set && !changed) {
        const std::shared_ptr<Parameter> stored = storedLimit();
        if (stored && hasOwnControlType(*set)) {
            data.value = stored->wordValue();
            data.writtenValue = stored->writtenWordValue();
        }
    } else if (set && isValueChangeOf(changed, roles, PId(positionControlTypeId, prefix, false))) {
        if (changed->wordValue().toUInt() != m_controlType)
            return;
        resetToDefault(data);
    } else if (set && isValueChangeOf(changed, roles, PId(appliedLimitsId, prefix, true))) {
        if (!hasOwnControlType(*set))
            return;
        // Limits the applied limits no longer use go back to their defaults.
        const uint32_t applied = changed->wordValue().toUInt();
        if (applied == 0 || (applied == 1 && !isFirstLimit()) || (applied == 2 && isFirstLimit()))
            resetToDefault(data);
    }
    data.validity = validateValue(set.get(), data.value.isNull() ? wordValue() : data.value);
}

Validity Parameter_Q1516_ActuatorLimit::validateValue(const ParameterSet_ParameterInterface* set,
                                                      ScalarValue value) const
{
    if (!set)
        return Validity::Orphan;
    const uint32_t id = pid().baseId();
    const std::optional<uint32_t> applied = parameterValue(*set, PId(appliedLimitsId, pid().prefix(), true));
    if ((id != m_firstLimitId && id != m_secondLimitId) || !applied)
        return Validity::None;
    const bool inUse = *applied == 3 || *applied == (isFirstLimit() ? 1u : 2u);
    if (!inUse)
        return Validity::Valid;
    return isInEffectiveRange(value) ? Validity::Valid : Validity::OutOfRange;
}

void Parameter_Q1516_ActuatorLimit::setFromScalar(ScalarData& result, ScalarValue value)
{
    if (value.isNull())
        return;
    snapValue(value);
    result.value = value;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (set && hasOwnControlType(*set)) {
        if (const std::shared_ptr<Parameter> stored = storedLimit())
            stored->setWordValue(value);
    }
    result.validity = validateValue(set.get(), value);
}

void Parameter_Q1516_ActuatorLimit::setFromRaw(ScalarData& result, int raw)
{
    setFromScalar(result, ScalarValue::fromRaw(raw));
}

} // namespace Kivo
