#pragma once

#include "KivoCommon/kivoparams/Parameter_Enum.h"

namespace Kivo::ControlIO {

// Whether a control input stops driving and seating (derived 100074), a pattern of the rules blob.
// Until its own hooks exist it behaves as Parameter_Enum.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_StopDrivingAndSeating : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    explicit Parameter_Enum_StopDrivingAndSeating(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
