#pragma once

#include "KivoCommon/kivoparams/kinds/DerivedParameter.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/validation/Validation.h"

#include <cstdint>
#include <optional>

namespace Kivo {

class Parameter_Blob_UserProfileTable;

// The primary input of a user function (derived 100004, 100005, 100008,
// 100009, 100013, 100015, 100018): the input code (1 to 15) that drives the
// function. The chair keeps it in the function's record of the user profile
// table as a 6-bit entry value and flag 2, which tells the function to use
// its profile's input instead. Item 0 stands for that profile input and is
// labelled with the profile's current choice, the function-type enum (2008)
// at the profile's id; every other item is an input code.
//
// Once bound (attachToFunction, by the parameter set) value and table
// follow each other: a table change (the table parameter's DisplayValue) is
// copied into the value, a change of the value, or of the profile's choice,
// is written into the table. Its validation comes from the table's
// user-profile validation (issue list 5); the value itself is not checked
// against the items.
//
// Unbound after construction: it validates as Valid, keeps its value and
// never touches the table.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_FunctionPrimaryInput : public Parameter_Enum, public DerivedParameter
{
    Q_OBJECT

public:
    // The pending difference between the parameter and the table.
    struct PrimaryInputState
    {
        uint8_t functionId = 0;
        bool usesProfileInput = false; // the value is item 0
        uint8_t effectiveCode = 0;     // the value, or the profile's choice for item 0
        bool tableFlag = false;        // flag 2 of the function's entry
        uint8_t tableCode = 0;         // the entry's 6-bit value
    };

    explicit Parameter_Enum_FunctionPrimaryInput(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    // Unbinds, then binds to the function when the set has the user profile
    // table parameter and the profile's function-type enum (2008 at the
    // profile id): installs the items of a primary input, relabels item 0,
    // takes the table's code and the validation. A null set is a FailFast.
    void attachToFunction(ParameterSet_ParameterInterface* set, uint8_t functionId, uint8_t profileId);

    bool isAttached() const override { return m_binding.has_value(); }
    // The bound function; 0 while unbound.
    uint8_t attachedFunctionId() const { return m_binding ? m_binding->functionId : 0; }

    // None while unbound, without a set or decoded table, when item 0 is
    // chosen and the function's profile has no function-type enum, or when
    // the value agrees with the table.
    std::optional<PrimaryInputState> desiredPrimaryInputState() const;
    // Takes the table's code (0 when flag 2 is set) when the two differ and
    // the table holds a valid code; true when a value was set.
    bool syncFromTable();
    // Writes flag 2 and the effective code into the function's entry when
    // they differ from it and the code is valid; true when written.
    bool writePrimaryInputToTable();
    // Item 0's label from the profile's current choice ("?" without one).
    void relabelProfileInputItem(const Parameter_Enum& profileInput);
    // The first failed rule when its issue list 5 names the function.
    std::optional<int32_t> issueOfPrimaryInput(const Parameter_Blob_UserProfileTable* table) const;
    Validation validationOfPrimaryInput(const Parameter_Blob_UserProfileTable* table) const;

    // Reacts to the profile's function-type enum (its shown value) and to
    // the table (its blob and its validation); nothing while unbound.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    // Unbound: Valid. Bound: None without the table parameter or with an
    // issue, else Valid.
    Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;

private:
    struct Binding
    {
        uint8_t functionId = 0;
        uint8_t profileId = 0;
    };

    std::optional<Binding> m_binding;
};

// 1 to 15: a code that names an input.
constexpr bool isValidInputCode(uint32_t code)
{
    return code >= 1 && code <= 15;
}

} // namespace Kivo
