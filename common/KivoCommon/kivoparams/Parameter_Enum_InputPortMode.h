#pragma once

#include "KivoCommon/kivoparams/Parameter_Enum.h"

namespace Kivo::ControlIO {

// The input port mode of a control-I/O channel (derived 2, from the stored 160).
// Until its own hooks exist it behaves as Parameter_Enum.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_InputPortMode : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_InputPortMode(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
