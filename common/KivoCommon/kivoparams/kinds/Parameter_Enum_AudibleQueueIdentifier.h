#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

#include <cstdint>
#include <optional>

namespace Kivo {

// The audible cue of a user function (derived 100087 to 100091, one per
// purpose, at the function's prefix). The cue has no parameter of its own:
// it is a 3-bit field of the function's entry in the user profile table. An
// edit writes the table; the value comes back with the table blob's change.
// It is shown while 2026 at prefix 1 is on; without 2026 every value is valid.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_AudibleQueueIdentifier : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_AudibleQueueIdentifier(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    // A change of 2026 decides the visibility again.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Writes the cue into the table; the own value is not set here.
    ScalarData doSetWordValueHook(const QVariant& value) override;
    // The table's cue after a general update or a change of the table blob.
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    Validity validityOf(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;

    // The purpose (Enums::Purpose) the base id names; none for another id.
    std::optional<int32_t> purpose() const;
};

} // namespace Kivo
