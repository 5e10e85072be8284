#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

namespace Kivo::ControlIO {

// The settle time of a control input (stored 163); the input type shows or hides it.
// Until its own hooks exist it behaves as Parameter_Q1516.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Q1516_SettleTime : public Kivo::Parameter_Q1516
{
    Q_OBJECT

public:
    explicit Parameter_Q1516_SettleTime(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Q1516(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
