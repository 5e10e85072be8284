#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLimit.h"

namespace Kivo {

// An actuator's angle limit (derived 100201 first, 100203 second), for
// channels controlled by angle (690 = 1).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_ActuatorAngleLimit : public Parameter_Q1516_ActuatorLimit
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_ActuatorAngleLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516_ActuatorLimit(std::move(metaParameter), 1, 100201, 100203)
    {
    }
};

} // namespace Kivo
