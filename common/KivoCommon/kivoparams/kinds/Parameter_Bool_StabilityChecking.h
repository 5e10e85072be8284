#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Bool_ControlInputOption.h"

namespace Kivo::ControlIO {

// The stability-checking option of a control input (derived 100039 at the channel):
// the option table's stability-checking column.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_StabilityChecking : public Parameter_Bool_ControlInputOption
{
    Q_OBJECT

public:
    explicit Parameter_Bool_StabilityChecking(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool_ControlInputOption(std::move(metaParameter))
    {
    }

protected:
    Option optionDefault(int32_t inputPortMode) const override { return stabilityCheckingDefault(inputPortMode); }
    bool offersOption(int32_t inputPortMode, uint8_t value) const override
    {
        return isStabilityCheckingOption(inputPortMode, value);
    }
};

// The set's (100039, prefix, virtual) parameter; null when it has none or
// one of another class.
std::shared_ptr<Parameter_Bool_StabilityChecking>
findStabilityCheckingParameter(const Kivo::ParameterSet_ParameterInterface& set, uint8_t prefix);

} // namespace Kivo::ControlIO
