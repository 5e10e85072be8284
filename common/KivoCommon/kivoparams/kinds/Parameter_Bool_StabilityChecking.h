#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

namespace Kivo::ControlIO {

// The stability-checking option of a control input (derived 100039 at the channel).
// Until its own hooks exist it behaves as Parameter_Bool.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_StabilityChecking : public Kivo::Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_Bool_StabilityChecking(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Bool(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
