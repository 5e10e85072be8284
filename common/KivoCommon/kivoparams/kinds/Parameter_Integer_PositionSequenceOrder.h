#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The place of a position in the position sequence (stored 1111 to 1120).
// Until its own hooks exist it behaves as Parameter_Q1516.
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
};

} // namespace Kivo
