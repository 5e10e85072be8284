#pragma once

#include "KivoCommon/CentralDirectory.h"
#include "KivoCommon/kivoparams/set/ParameterValues.h"

#include <memory>
#include <vector>

namespace Kivo {

class Parameter;
struct WriteV3Plan;

// Scalars for one value object: up to 15 values of one channel prefix, as
// (full id, raw Q15.16 word).
struct WriteV3ScalarGroup
{
    int32_t group = 0; // the NAPI name
    int32_t kind = KivoComms::Blobs::IdObject::ChairWide;
    std::vector<ScalarParameterValue> values;
};

// What a V3 write sends: the scalar groups, and the blobs ordered by full id
// (unsigned), then bytes, no two alike.
//
// Value type, reentrant.
struct WriteV3Values
{
    std::vector<WriteV3ScalarGroup> scalars;
    std::vector<BlobParameterValue> blobs;
};

bool operator==(const WriteV3ScalarGroup& a, const WriteV3ScalarGroup& b);
bool operator!=(const WriteV3ScalarGroup& a, const WriteV3ScalarGroup& b);
bool operator==(const WriteV3Values& a, const WriteV3Values& b);
bool operator!=(const WriteV3Values& a, const WriteV3Values& b);

// The stored values the write must send: all of them when present is empty,
// else the modified ones and those whose value object the plan removes or
// the chair lacks. A parameter listed twice is sent once. Runs on the set's
// thread; the caller holds the set's mutex.
WriteV3Values collectParameterSetObjects(const std::vector<std::shared_ptr<Parameter>>& parameters,
                                         const WriteV3Plan& plan, const KivoComms::Blobs::CentralDirectory& present);

} // namespace Kivo
