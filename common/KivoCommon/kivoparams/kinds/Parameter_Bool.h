#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

// The on/off parameter (kind 1): the word holds 0 or 1.
// A bool QVariant (or a ScalarValue, non-zero meaning on) sets it; anything
// else is declined (and validated as off). It publishes DisplayValue as a
// bool, its default as the translated on/off text and CanBeDefaulted, then
// the kind's own properties (doExtraPropertiesHook). It validates through
// doValidateValueHook: Valid with a set, Orphan without. The debug line
// carries the letter "B".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_Bool(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    // On/off texts and the kinds' extras follow values, never the written state.
    bool propertiesFollowWrittenState() const override { return false; }
    // The translated on or off text.
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

    // The validity of the value for the set (which may be null).
    virtual Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, bool value) const;
    // Properties a kind adds after the common ones; nothing here.
    virtual void doExtraPropertiesHook(Kivo::ParameterProperties& properties) const;

    // The translated text of the on or off state.
    static QString onOffText(bool on);
};

} // namespace Kivo
