/*
 * Implements an on/off switch whose value is stored as a boolean scalar and shown as text. The set
 * hook normalises what it accepts to 0 or 1, and the change hook then makes the settle time of the
 * same channel re-evaluate its visibility. Other code reaches the switch through the finder at the
 * end, which treats a missing switch as a fatal error.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

namespace Kivo::ControlIO {

namespace {
using Role = ParameterPropertyRole;
// Looked up as a stored, not a virtual, parameter under the switch's own prefix.
constexpr uint32_t settleTimeId = 163;
} // namespace

Parameter_AdvancedSettings::Parameter_AdvancedSettings(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

// The exact type of the variant decides, not whether it converts: an int or the text "true" is
// declined.
Parameter::ScalarData Parameter_AdvancedSettings::doSetWordValueHook(const QVariant& value)
{
    ScalarData data;
    if (value.userType() == QMetaType::Bool) {
        data.value = ScalarValue::fromBool(value.toBool());
    } else if (value.userType() == ScalarValue::metaTypeId()) {
        const ScalarValue scalar = value.value<ScalarValue>();
        // A null scalar holds no number to compare with 0, so it is declined rather than read as
        // off.
        if (scalar.isNull())
            return data;
        // Any non-zero raw value becomes true, so 5 is stored the same way as 1.
        data.value = ScalarValue::fromBool(scalar.raw() != 0);
    } else {
        return data;
    }
    data.validity = Validity::Valid;
    return data;
}

void Parameter_AdvancedSettings::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    putTextIfChanged(properties, Role::DisplayValue, displayValue());
    updateBoolProperty(*this, properties, Role::CanBeDefaulted, false);
}

void Parameter_AdvancedSettings::doValueChangedHook()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // The settle time hears of the rules and the input type, not of this switch.
    if (const std::shared_ptr<Parameter> settleTime = set->findParameter(PId(settleTimeId, pid().prefix(), false)))
        settleTime->updateVisibility();
    // Reached only while the set exists; after the set is gone the hook has returned without
    // marking anything.
    markWritten();
}

QString Parameter_AdvancedSettings::displayValue() const
{
    return isOn() ? QStringLiteral("true") : QStringLiteral("false");
}

QString Parameter_AdvancedSettings::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("B"));
}

QString Parameter_AdvancedSettings::debugInfo() const
{
    return QStringLiteral("Options:\n0: Off\n1: On");
}

std::shared_ptr<Parameter_AdvancedSettings> findAdvancedSettingsParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix)
{
    constexpr uint32_t advancedSettingsId = 100075;
    // The cast gives null both for a missing parameter and for one of another class, so notNull
    // catches the two cases together.
    return Kivo::notNull(std::dynamic_pointer_cast<Parameter_AdvancedSettings>(
                             set.findParameter(Kivo::PId(advancedSettingsId, prefix, true))),
                         "advanced settings parameter");
}

} // namespace Kivo::ControlIO
