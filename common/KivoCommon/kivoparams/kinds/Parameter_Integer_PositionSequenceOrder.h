#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// A position's stored sequence order of one actuator channel (stored 1111
// to 1120 for actuator channels 1 to 10). Order 0 (not taking part) is
// always valid; another order is not while the actuator channel has no
// position control (690 is 0). No range check.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionSequenceOrder : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Integer_PositionSequenceOrder(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }

    Validity validateValue(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
};

} // namespace Kivo
