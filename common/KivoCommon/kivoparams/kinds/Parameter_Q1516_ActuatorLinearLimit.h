#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// An actuator's applied linear limit (derived 100202, 100204).
// Until its own hooks exist it behaves as Parameter_Q1516.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_ActuatorLinearLimit : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_ActuatorLinearLimit(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
