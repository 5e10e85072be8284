/*
 * Turns what is set on an on/off parameter into a word of 0 or 1 and shows that word as a bool, as
 * text and in the debug line. Setting a value and validating the stored one both end in
 * doValidateValueHook, and publishing ends in doExtraPropertiesHook, so a derived kind changes its
 * rules or adds properties there without repeating the conversion.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo {

Parameter_Bool::Parameter_Bool(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

Parameter::ScalarData Parameter_Bool::doSetWordValueHook(const QVariant& value)
{
    ScalarData data;
    bool on = false;
    if (value.userType() == QMetaType::Bool) {
        on = value.toBool();
        data.value = ScalarValue::fromBool(on);
    } else if (value.userType() == ScalarValue::metaTypeId()) {
        // Any non-zero word is brought down to on: a raw 5 is stored as 1. A null scalar leaves
        // data.value as constructed and on false.
        const ScalarValue scalar = value.value<ScalarValue>();
        if (!scalar.isNull()) {
            on = scalar.raw() != 0;
            data.value = ScalarValue::fromBool(on);
        }
    }
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Judges the incoming value, which reaches the caller only with the returned data; doValidate
    // does the same for the word already stored.
    data.validity = doValidateValueHook(set.get(), on);
    return data;
}

void Parameter_Bool::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    updateBoolProperty(*this, properties, ParameterPropertyRole::DisplayValue, wordValue().toBool());
    updatePropertyIfChanged(properties, ParameterPropertyRole::DefaultValue,
                            onOffText(metaData().defaultValue.toBool()));
    updateBoolProperty(*this, properties, ParameterPropertyRole::CanBeDefaulted, true);
    // Runs last, so a kind's extras are applied on top of the common properties.
    doExtraPropertiesHook(properties);
}

void Parameter_Bool::doExtraPropertiesHook(Kivo::ParameterProperties&) const {}

QString Parameter_Bool::onOffText(bool on)
{
    return on ? qtTrId("KivoCommon.parameter.bool.on") : qtTrId("KivoCommon.parameter.bool.off");
}

QString Parameter_Bool::displayValue() const
{
    return onOffText(wordValue().toBool());
}

Validity Parameter_Bool::doValidate(const ParameterSet_ParameterInterface* set) const
{
    return doValidateValueHook(set, wordValue().toBool());
}

Validity Parameter_Bool::doValidateValueHook(const ParameterSet_ParameterInterface* set, bool) const
{
    return set ? Validity::Valid : Validity::Orphan;
}

QString Parameter_Bool::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("B"));
}

QString Parameter_Bool::debugInfo() const
{
    return QStringLiteral("Options:\n0: Off\n1: On");
}

} // namespace Kivo
