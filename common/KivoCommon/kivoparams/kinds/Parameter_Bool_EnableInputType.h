#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool_ControlInputOption.h"

namespace Kivo::ControlIO {

// Whether a control input is enabled (derived 100037 at the channel). A
// chair holds a disabled input as port mode 0 with its would-be mode parked
// in the rule metadata. Read from a chair it is on when the port mode is not
// 0; made later it starts on. Off is valid only while the input is parked
// and its port mode is 0.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_EnableInputType : public Parameter_Bool_ControlInputOption
{
    Q_OBJECT

public:
    explicit Parameter_Bool_EnableInputType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool_ControlInputOption(std::move(metaParameter))
    {
    }

protected:
    std::optional<bool> derivedValue(const ParameterSet_ParameterInterface& set) const override;
    Validity validateInSet(const ParameterSet_ParameterInterface& set, bool value) const override;
};

// The set's (100037, prefix, virtual) parameter; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Bool_EnableInputType> findEnableInputTypeParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                             uint8_t prefix);

} // namespace Kivo::ControlIO
