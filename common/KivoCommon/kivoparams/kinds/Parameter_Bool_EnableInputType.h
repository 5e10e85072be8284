#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

namespace Kivo::ControlIO {

// Whether a control input is enabled (derived 100037 at the channel).
// Until its own hooks exist it behaves as Parameter_Bool.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_EnableInputType : public Kivo::Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_Bool_EnableInputType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Bool(std::move(metaParameter))
    {
    }
};

// The set's (100037, prefix, virtual) parameter; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Bool_EnableInputType> findEnableInputTypeParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                             uint8_t prefix);

} // namespace Kivo::ControlIO
