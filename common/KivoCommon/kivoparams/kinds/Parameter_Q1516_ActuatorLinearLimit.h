#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516_ActuatorLimit.h"

namespace Kivo {

// An actuator's linear limit (derived 100202 first, 100204 second), for
// channels controlled by linear travel (690 = 3).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_ActuatorLinearLimit : public Parameter_Q1516_ActuatorLimit
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_ActuatorLinearLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516_ActuatorLimit(std::move(metaParameter), 3, 100202, 100204)
    {
    }
};

} // namespace Kivo
