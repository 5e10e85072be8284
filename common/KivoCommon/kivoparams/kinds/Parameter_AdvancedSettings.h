#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo::ControlIO {

// The advanced-settings switch of a control-I/O channel (derived 100075); its tree node
// holds the channel's dependent parameters, which are shown only while it is
// on. It is a switch of the views alone: it is always valid and never makes
// the configuration dirty.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_AdvancedSettings : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_AdvancedSettings(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    // A bool, or a ScalarValue read as value != 0; anything else is declined.
    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    bool propertiesFollowWrittenState() const override { return false; }
    // Shows or hides the settle time (163) and marks the switch written.
    void doValueChangedHook() override;
    // "true" or "false".
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;

    bool isOn() const { return wordValue().toBool(); }
};

// The set's (100075, prefix, virtual) parameter; FailFast when it has none
// or one of another class.
std::shared_ptr<Parameter_AdvancedSettings> findAdvancedSettingsParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix);

} // namespace Kivo::ControlIO
