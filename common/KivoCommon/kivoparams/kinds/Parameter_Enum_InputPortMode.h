#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Kivo::ControlIO {

// The input port mode of a control-I/O channel as shown and edited: the
// derived parameter 2 at the channel's prefix, a copy of the definition of
// the stored 160 (same items and texts). It mirrors (160, prefix, stored) in
// both directions: a refresh or a change of 160 copies 160's value here, a
// change here is written to 160.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_InputPortMode : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_InputPortMode(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // The items of 160's provider, whatever this parameter's PId.
    void doFinaliseHook() override;
    void doValueChangedHook() override;
};

// The set's (2, prefix, virtual) parameter; FailFast when it is missing or of
// another class.
std::shared_ptr<Parameter_Enum_InputPortMode> findChannelVirtualParameter2(const ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix);

// The port mode in force for the channel: the port-mode parameter's value,
// or, while it is 0 (the input is disabled), the mode the rule metadata
// remembers for the prefix (0 without an entry or with a malformed blob).
// FailFast when the port-mode or the rule-metadata parameter is missing.
uint32_t channelVirtualParameter2Value(const ParameterSet_ParameterInterface& set, uint8_t prefix);

// The port mode the channel's configuration calls for: 3 for a channel
// without parameters of its own; else the option row of the input type
// (100036, which must exist: FailFast) and the fail-safe,
// stability-checking and normally-closed switches present at the prefix; 0
// when no row matches.
uint32_t computeInputPortMode(const ParameterSet_ParameterInterface& set, uint8_t prefix);

// a's word value when it differs from b's.
std::optional<ScalarValue> differingValue(const Parameter& a, const Parameter& b);
bool isEnumValueSet(const Parameter_Enum& parameter);

} // namespace Kivo::ControlIO
