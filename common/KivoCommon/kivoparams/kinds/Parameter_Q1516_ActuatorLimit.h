#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

#include <cstdint>
#include <memory>

namespace Kivo {

// One limit of an actuator channel (derived, at the channel prefix) shown
// while the channel's position control type (690) is the kind's type. The
// value lives in the channel's stored limit, 760 for a first limit and 761
// for a second, which the angle and the linear kinds share: an edit writes
// it through, and the parameter shows its dirty state. A limit is checked
// against its range only while the applied limits (derived 100200) use it.
// A control-type change to the kind's type, and applied limits that stop
// using a limit, put the limit back to its default.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_ActuatorLimit : public Parameter_Q1516
{
    Q_OBJECT

public:
    Parameter_Q1516_ActuatorLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter, uint32_t controlType,
                                  uint32_t firstLimitId, uint32_t secondLimitId);

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Orphan without a set; None for an id of the other kind or without
    // applied limits; the range test while the applied limits use it.
    Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    // Both take the value to the stored limit while the control type is the kind's.
    void setFromScalar(ScalarData& result, ScalarValue value) override;
    void setFromRaw(ScalarData& result, int raw) override;

    bool isApplicable() const { return m_applicable; }
    bool isFirstLimit() const { return pid().baseId() == m_firstLimitId; }
    // 760 or 761 at the prefix; null when the set has none (or no set).
    std::shared_ptr<Parameter> storedLimit() const;

private:
    bool hasOwnControlType(const ParameterSet_ParameterInterface& set) const;
    // The record takes the default, and so does the stored limit.
    void resetToDefault(ScalarData& data);

    uint32_t m_controlType;
    uint32_t m_firstLimitId;
    uint32_t m_secondLimitId;
    bool m_applicable = false;
};

} // namespace Kivo
