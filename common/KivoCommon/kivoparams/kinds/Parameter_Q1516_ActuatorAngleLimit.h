#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// An actuator's applied angle limit (derived 100201, 100203).
// Until its own hooks exist it behaves as Parameter_Q1516.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_ActuatorAngleLimit : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_ActuatorAngleLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
