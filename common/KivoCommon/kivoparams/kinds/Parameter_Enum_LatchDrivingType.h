#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The latched driving type (stored 164): latching is offered only where
// the drive function's input allows it; elsewhere only the value 0.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_LatchDrivingType : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_LatchDrivingType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;

    // No set: false; a chair without NAPI 8 version 5 or 6: true; otherwise
    // the user input configuration of the function's input is 0, 5 or 6.
    bool isLatchAllowed(const ParameterSet_ParameterInterface* set) const;
};

} // namespace Kivo
