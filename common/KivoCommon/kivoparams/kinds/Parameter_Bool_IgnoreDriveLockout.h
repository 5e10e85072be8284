#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

namespace Kivo {

// Whether driving ignores the drive lockout (stored 98).
// Until its own hooks exist it behaves as Parameter_Bool.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_IgnoreDriveLockout : public Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_Bool_IgnoreDriveLockout(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
