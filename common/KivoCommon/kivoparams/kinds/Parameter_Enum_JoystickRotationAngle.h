#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The joystick rotation angle (derived 1, from the stored 202).
// Until its own hooks exist it behaves as Parameter_Enum.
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
};

} // namespace Kivo
