#pragma once

#include "KivoCommon/kivoparams/Parameter_Enum.h"

namespace Kivo::ControlIO {

// The mode of a utility quadrant slot (derived 100020 to 100034, even ids), a pattern of the rules
// blob.
// Until its own hooks exist it behaves as Parameter_Enum.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_NewUtilityQuadrantMode : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_NewUtilityQuadrantMode(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
