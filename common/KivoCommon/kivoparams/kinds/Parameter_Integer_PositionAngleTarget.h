#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The angle a position moves to (derived 100131 to 100143).
// Until its own hooks exist it behaves as Parameter_Q1516.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionAngleTarget : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Integer_PositionAngleTarget(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
