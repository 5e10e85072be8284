#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool_ControlInputOption.h"

namespace Kivo::ControlIO {

// The normally-closed option of a control input (derived 100040 at the channel):
// the option table's normally-closed column.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_NormallyClosed : public Parameter_Bool_ControlInputOption
{
    Q_OBJECT

public:
    explicit Parameter_Bool_NormallyClosed(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool_ControlInputOption(std::move(metaParameter))
    {
    }

protected:
    Option optionDefault(int32_t inputPortMode) const override { return normallyClosedDefault(inputPortMode); }
    bool offersOption(int32_t inputPortMode, uint8_t value) const override
    {
        return isNormallyClosedOption(inputPortMode, value);
    }
};

// The set's (100040, prefix, virtual) parameter; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Bool_NormallyClosed>
findNormallyClosedParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix);

} // namespace Kivo::ControlIO
