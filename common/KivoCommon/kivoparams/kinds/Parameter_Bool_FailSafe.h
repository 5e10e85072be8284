#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool_ControlInputOption.h"

namespace Kivo::ControlIO {

// The fail-safe option of a control input (derived 100038 at the channel):
// the option table's fail-safe column.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_FailSafe : public Parameter_Bool_ControlInputOption
{
    Q_OBJECT

public:
    explicit Parameter_Bool_FailSafe(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool_ControlInputOption(std::move(metaParameter))
    {
    }

protected:
    Option optionDefault(int32_t inputPortMode) const override { return failSafeDefault(inputPortMode); }
    bool offersOption(int32_t inputPortMode, uint8_t value) const override
    {
        return isFailSafeOption(inputPortMode, value);
    }
};

// The set's (100038, prefix, virtual) parameter; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Bool_FailSafe>
findFailSafeParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix);

} // namespace Kivo::ControlIO
