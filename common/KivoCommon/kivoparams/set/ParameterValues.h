#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <QMetaType>

#include <cstdint>
#include <vector>

namespace Kivo {

// A value the engine wrote to the chair, reported back to the parameter set:
// the raw Q15.16 word of a scalar, or the bytes of a blob.
// Value types, reentrant.
struct ScalarParameterValue
{
    PId pid;
    int32_t value = 0;
};

struct BlobParameterValue
{
    PId pid;
    std::vector<uint8_t> value;
};

// Registers both types and their vectors once (thread-safe).
void registerParameterValueMetaTypes();

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::ScalarParameterValue)
Q_DECLARE_METATYPE(Kivo::BlobParameterValue)
Q_DECLARE_METATYPE(std::vector<Kivo::ScalarParameterValue>)
Q_DECLARE_METATYPE(std::vector<Kivo::BlobParameterValue>)
