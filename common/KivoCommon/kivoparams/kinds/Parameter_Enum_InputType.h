#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo::ControlIO {

// The input type of a control-I/O channel (derived 100036 at the channel's
// prefix): the kind of device or signal connected to it. It offers the types
// the channel's features, its hardware variants and their firmware allow,
// and it shapes the channel's part of the tree: the rule cells of the type's
// slots beside it, and the dependent switches (100037 to 100040, 100074)
// under the channel's advanced settings (100075). Changing it rebuilds that
// part, drops the old slots' inputs from the rules blob and sets the port
// mode, or, while the input is disabled, parks the port mode and the type in
// the rule metadata and shows port mode 0.
//
// The parameter's DisplayValue is a position in its shown list; the type is
// always its current item value.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_InputType : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_InputType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    // A new shown value of its own (the set's delivery) rebuilds the channel
    // for the current type; nothing while it shows no item (-1).
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // The items hook := inputTypeItems.
    void doFinaliseHook() override;
    void doValueChangedHook() override;
    // Types 3 and 4 are None; others Valid when they fit the channel.
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    // ReadOnly while a rule cell of the type's slots holds a term the views
    // cannot change (or the type is neither selectable nor within the user's level).
    void doEnumPropertiesHook(ParameterProperties& properties) const override;

    // The definition's items the channel allows, in order; remembers the
    // allowed types. A channel without an instance or without parameters
    // allows type 9 only; a legacy module (variant 63 or 64, key 0, firmware
    // 1.0.0.0) only 0, 10 and 11.
    EnumItems inputTypeItems(const EnumItems& definitionItems) const;
    // As of the last run of the items hook; {0} before the first.
    const std::vector<int32_t>& allowedInputTypes() const { return m_allowedInputTypes; }
    // Rebuilds the channel's dependent parameters and slot cells for the
    // current type, then publishes the properties again.
    void applyInputType();
    bool isInputTypeSet() const { return currentItemValue() != 0; }

private:
    void removeDependentParameters(ParameterSet_ParameterInterface& set);
    void removeSlotCells(ParameterSet_ParameterInterface& set);
    void createSlotCells(ParameterSet_ParameterInterface& set);
    void createDependentParameters(ParameterSet_ParameterInterface& set);
    void refreshDependentVisibility(const ParameterSet_ParameterInterface& set) const;

    mutable std::vector<int32_t> m_allowedInputTypes{0};
};

// The set's (100036, prefix, virtual) parameter; FailFast when it has none
// or one of another class.
std::shared_ptr<Parameter_Enum_InputType> findChannelVirtualParameter100036(const ParameterSet_ParameterInterface& set,
                                                                           uint8_t prefix);
// Whether an input of that type can stop driving and seating on the set's
// chair: always above 11 and for 3 and 4; for 1, 2, 5 and 9 when the NAPI
// table supports it; never for the others.
bool supportsStopDrivingAndSeatingFor(uint32_t inputType, const ParameterSet_ParameterInterface& set);
// Whether the channel's port mode (or, while the input is disabled, the
// mode parked for it) belongs to the type; type 0 fits only a channel with
// neither. FailFast without the port-mode or the rule-metadata parameter.
bool inputTypeFitsChannel(const ParameterSet_ParameterInterface& set, uint8_t prefix, uint32_t inputType);

} // namespace Kivo::ControlIO
