#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionTarget.h"
#include "KivoCommon/kivoparams/kinds/PositionWord.h"

namespace Kivo {

// The linear target of a position (derived 100151 to 100163), for actuator
// channels controlled by linear travel (690 is 3).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionLinearTarget : public Parameter_Integer_PositionTarget
{
    Q_OBJECT

public:
    explicit Parameter_Integer_PositionLinearTarget(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Integer_PositionTarget(std::move(metaParameter), PositionWord::linearKind)
    {
    }
};

} // namespace Kivo
