#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Integer_PositionTarget.h"
#include "KivoCommon/kivoparams/kinds/PositionWord.h"

namespace Kivo {

// The angle target of a position (derived 100131 to 100143), for actuator
// channels controlled by angle (690 is 1).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Integer_PositionAngleTarget : public Parameter_Integer_PositionTarget
{
    Q_OBJECT

public:
    explicit Parameter_Integer_PositionAngleTarget(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Integer_PositionTarget(std::move(metaParameter), PositionWord::angleKind)
    {
    }
};

} // namespace Kivo
