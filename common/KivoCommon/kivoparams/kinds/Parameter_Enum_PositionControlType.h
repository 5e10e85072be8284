#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// How positions are controlled (stored 690); a change refreshes the
// position-control parameters of the channel and every position target.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_PositionControlType : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_PositionControlType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doValueChangedHook() override;
};

} // namespace Kivo
