#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The joystick rotation angle (derived 1): an index into the fixed angles
// 0, 90, 180 and 270 degrees, mirrored into the stored angle 202 at its
// prefix. An angle that is none of them reads as index -1.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_JoystickRotationAngle : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_JoystickRotationAngle(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Valid while hidden; otherwise as any enum.
    Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;

    // The table position of the angle parameter's value; -1 when none
    // matches or there is no angle parameter.
    int32_t angleIndex() const;
};

} // namespace Kivo
