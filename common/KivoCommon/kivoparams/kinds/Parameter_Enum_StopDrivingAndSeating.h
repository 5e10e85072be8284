#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <cstdint>
#include <memory>

namespace Kivo::ControlIO {

class Parameter_Enum_InputType;

// Whether a control input stops driving and seating while it is active
// (derived 100074 at the channel's prefix). The chair knows it only from
// the stop patterns of the rules blob on the input slots of the channel's
// input type (StopDrivingAndSeatingPatterns.h):
//   0  absent, or no slot decided
//   1  every decided slot carries them
//   2  the slots disagree; never selectable, validates as None
// The value is read from the blob by the set's general update (and then is
// clean); a user's choice makes every slot cell of the channel apply (1) or
// clear (otherwise) the patterns.
//
// It is read-only while a slot cell holds a term the views cannot change
// (a restricted or a read-only term), offers 1 only while no slot cell of a
// type-9 input other than 100068 and 100071 drives a seating motion, and is
// hidden where the channel's input options are.
//
// Without its channel's input type every hook does nothing.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_StopDrivingAndSeating : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_StopDrivingAndSeating(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    // The general update (no changed parameter) reads both flags; a slot
    // cell's restriction or pattern-term change the first, its value change
    // the second.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // The general update takes the value from the blob, clean; it and a
    // slot cell's value change choose the items again.
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Items without 2.
    void doFinaliseHook() override;
    void doValueChangedHook() override;
    // 2 is None, every other value Valid.
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    // Value 2 is never selectable yet validates as None rather than OutOfRange.
    Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    // ReadOnly and Hidden.
    void doEnumPropertiesHook(ParameterProperties& properties) const override;

    bool hasRestrictedOrReadOnlyCell() const { return m_hasRestrictedOrReadOnlyCell; }
    bool hasMotionOutputCell() const { return m_hasMotionOutputCell; }

private:
    void updateRestrictedOrReadOnlyFlag(const ParameterSet_ParameterInterface& set,
                                       const Parameter_Enum_InputType& type);
    void updateMotionOutputFlag(const ParameterSet_ParameterInterface& set, const Parameter_Enum_InputType& type);
    void chooseItemsHook();

    bool m_hasRestrictedOrReadOnlyCell = false;
    bool m_hasMotionOutputCell = false;
};

// The set's (100074, prefix, virtual) parameter of this class; null otherwise.
std::shared_ptr<Parameter_Enum_StopDrivingAndSeating>
findStopDrivingAndSeatingParameter(const ParameterSet_ParameterInterface& set, uint8_t prefix);

// Changes of a rule cell (derived 100041..100073, 100100..100106) that the
// setting follows; false for a null parameter or roles.
bool isRuleCellReadOnlyTermChange(const Parameter* changed, const ParameterPropertyRoles* roles); // role 51
bool isRuleCellRestrictionChange(const Parameter* changed, const ParameterPropertyRoles* roles); // role 50
bool isRuleCellValueChange(const Parameter* changed, const ParameterPropertyRoles* roles);       // role 17

} // namespace Kivo::ControlIO
