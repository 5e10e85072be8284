#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The motor resistance profile (stored 13); a change shows or hides 500 to
// 508 at its prefix.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_MotorResistanceProfile : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_MotorResistanceProfile(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doValueChangedHook() override;
};

} // namespace Kivo
