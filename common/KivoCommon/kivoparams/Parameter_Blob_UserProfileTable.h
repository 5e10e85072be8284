#pragma once

#include "KivoCommon/kivoparams/Parameter_Blob.h"

namespace Kivo {

// The user profile table blob (stored 0x80002A at prefix 1), kept in step with the set's user
// navigation.
// Until its own hooks exist it behaves as Parameter_Blob.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_UserProfileTable : public Parameter_Blob
{
    Q_OBJECT

public:
    explicit Parameter_Blob_UserProfileTable(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Blob(std::move(metaParameter))
    {
    }
};

} // namespace Kivo
