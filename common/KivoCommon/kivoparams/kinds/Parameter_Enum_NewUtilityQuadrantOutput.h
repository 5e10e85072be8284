#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"

namespace Kivo::ControlIO {

// The output of a utility quadrant slot (derived 100021 to 100035, odd ids).
// Its items follow the slot's pair (QuadrantItemProviders.h); otherwise it
// behaves as Parameter_Enum until its own hooks exist.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_NewUtilityQuadrantOutput : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_NewUtilityQuadrantOutput(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    // Installs the items of a first or a second slot's output.
    void doFinaliseHook() override;
};

} // namespace Kivo::ControlIO
