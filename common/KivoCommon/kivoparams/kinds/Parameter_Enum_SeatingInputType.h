#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo {

// The seating input type (stored 743): which pair of stored seating
// parameters a seating function uses. Chairs with the legacy inputs (NAPI 14
// version 1) do not offer type 1. A change refreshes the stored seating
// parameters and the derived mode, motion and speed at its prefix.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_SeatingInputType : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_SeatingInputType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    void doFinaliseHook() override;
    void doValueChangedHook() override;
};

} // namespace Kivo
