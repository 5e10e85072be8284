#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo::ControlIO {

// The advanced-settings switch of a control-I/O channel (derived 100075); its tree node
// holds the channel's dependent parameters.
// Until its own hooks exist it keeps the base's value flow (every value is
// declined), publishes no value-dependent properties and gives the common
// debug line with the letter "B".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_AdvancedSettings : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_AdvancedSettings(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    QString debugString() const override;
    QString debugInfo() const override;
};

// The set's (100075, prefix, virtual) parameter; FailFast when it has none
// or one of another class.
std::shared_ptr<Parameter_AdvancedSettings> findAdvancedSettingsParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix);

} // namespace Kivo::ControlIO
