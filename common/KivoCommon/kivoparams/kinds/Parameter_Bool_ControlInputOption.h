#pragma once

#include "KivoCommon/kivoparams/items/OptionTable.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Bool.h"

#include <cstdint>
#include <optional>

namespace Kivo::ControlIO {

// What the four switches of a control input share (enable, fail-safe,
// stability checking, normally closed; derived 100037 to 100040 at the
// channel's prefix). They do not exist on the chair: their values come from
// the channel's input port mode and go back into it.
//
//  - At finalisation (an update without a changed parameter, and not while a
//    migration runs) a switch takes its value from the channel, clean; after
//    a change of something it depends on it is only validated again.
//  - A user's change works out the port mode the input type and the current
//    switches call for. An enabled input gets that mode and loses its parked
//    entry in the rule metadata; a disabled one parks (mode, input type)
//    there and gets mode 0. Inside an update cascade nothing is written, so
//    the port mode's change reaching the switches ends there.
//  - All four are read-only while a rule cell of the input holds a term the
//    views cannot change, or while the input type is not one it offers, and
//    hidden where the channel's input options are.
//
// The channel's input type (100036), port mode (virtual 2) and the rule
// metadata (0x800009) must exist where a value or validity hook needs them:
// FailFast. Without the input type the shown properties are read-only.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Bool_ControlInputOption : public Kivo::Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_Bool_ControlInputOption(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Bool(std::move(metaParameter))
    {
    }

    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    void doExtraPropertiesHook(Kivo::ParameterProperties& properties) const override;
    // Orphan without a set, else validateInSet.
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, bool value) const override;

protected:
    // The value taken at finalisation; none leaves the parameter as it is.
    // An option: the first option-table row of the input type's default
    // port mode (of the channel's port mode while the set is populated).
    virtual std::optional<bool> derivedValue(const ParameterSet_ParameterInterface& set) const;
    // An option: Valid when some row of the channel's port mode offers the
    // value, else None.
    virtual Validity validateInSet(const ParameterSet_ParameterInterface& set, bool value) const;

    // The option's column of the option table; the enable switch has none.
    virtual Option optionDefault(int32_t inputPortMode) const;
    virtual bool offersOption(int32_t inputPortMode, uint8_t value) const;
};

} // namespace Kivo::ControlIO
