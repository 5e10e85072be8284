#pragma once

#include "KivoCommon/kivoparams/Parameter_Blob.h"

namespace Kivo::ControlIO {

// The rule metadata blob (stored 0x800009): per control-I/O channel, a parked port mode and input
// type.
// Until its own hooks exist it behaves as Parameter_Blob.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_RuleMetadata : public Kivo::Parameter_Blob
{
    Q_OBJECT

public:
    explicit Parameter_Blob_RuleMetadata(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Blob(std::move(metaParameter))
    {
    }
};

} // namespace Kivo::ControlIO
