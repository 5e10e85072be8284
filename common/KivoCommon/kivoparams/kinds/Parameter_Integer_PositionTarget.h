#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

#include <cstdint>

namespace Kivo {

// The target field of a position word for one target kind (PositionWord.h),
// the shared part of the angle and the linear target. An edit goes into the
// word, with the kind, only while the actuator channel's position control
// type is that kind (or unknown), and comes back through the word's change;
// the parameter never sets its own value. While the control type is that
// kind, a word made for another kind makes the target None. It shows dirty
// when the word's target bits differ from what the chair holds. An edit the
// field cannot hold (outside signed 16 bits) is refused as OutOfRange and
// not written.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionTarget : public Parameter_Q1516
{
    Q_OBJECT

public:
    Parameter_Integer_PositionTarget(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter, uint8_t targetKind)
        : Parameter_Q1516(std::move(metaParameter))
        , m_targetKind(targetKind)
    {
    }

    void setFromScalar(ScalarData& result, ScalarValue value) override;
    // A raw word is an edit too.
    void setFromRaw(ScalarData& result, int raw) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Within the definition's limits, exactly.
    Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;

    uint8_t targetKind() const { return m_targetKind; }

private:
    const uint8_t m_targetKind;
};

} // namespace Kivo
