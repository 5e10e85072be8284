#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo {

// The sequence order of a position channel (derived 100111 to 100123).
// Until its own hooks exist it behaves as Parameter_Q1516.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_DerivedPositionSequenceOrder : public Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Integer_DerivedPositionSequenceOrder(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Q1516(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
