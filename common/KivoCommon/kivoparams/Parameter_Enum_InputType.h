#pragma once

#include "KivoCommon/kivoparams/Parameter_Enum.h"

namespace Kivo::ControlIO {

// The input type of a control-I/O channel (derived 100036); it creates and removes the channel's
// option parameters.
// Until its own hooks exist it behaves as Parameter_Enum.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_InputType : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_InputType(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
