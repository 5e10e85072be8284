#pragma once

#include "KivoCommon/kivoparams/Parameter_Enum.h"

namespace Kivo {

// The primary input of a user function (derived 100004, 100005, 100008, 100009, 100013, 100015,
// 100018), mirrored from the user profile table blob.
// Until its own hooks exist it behaves as Parameter_Enum.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_FunctionPrimaryInput : public Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_FunctionPrimaryInput(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
