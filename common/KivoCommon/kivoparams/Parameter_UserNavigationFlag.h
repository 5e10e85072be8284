#pragma once

#include "KivoCommon/kivoparams/Parameter_Bool.h"

namespace Kivo {

// A flag of a profile or function entry of the user profile table (derived 100000 to 100019,
// 100078, 100079), mirrored from the table blob.
// Until its own hooks exist it behaves as Parameter_Bool.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_UserNavigationFlag : public Parameter_Bool
{
    Q_OBJECT

public:
    explicit Parameter_UserNavigationFlag(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Bool(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
