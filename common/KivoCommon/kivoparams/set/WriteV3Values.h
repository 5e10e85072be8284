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

// One stored parameter as a V3 write may send it, taken from the set at one
// moment, so that what is chosen later is what the set held then.
//
// Value type, reentrant.
struct WriteV3Candidate
{
    PId pid;
    bool blob = false;
    bool modified = false;
    int32_t word = 0;
    std::vector<uint8_t> bytes;
    // Scalars: the NAPI names of the value objects that hold it (ascending,
    // no repeats), and the prefix and kind those objects are keyed by.
    std::vector<int32_t> napiNames;
    uint8_t keyPrefix = 0;
    int32_t kind = KivoComms::Blobs::IdObject::ChairWide;
};

// The stored values the write must send: all of them when present is empty,
// else the modified ones and those whose value object the plan removes or
// the chair lacks. A parameter listed twice is sent once. Runs on the set's
// thread; the caller holds the set's mutex. The same as choosing among the
// candidates taken now.
WriteV3Values collectParameterSetObjects(const std::vector<std::shared_ptr<Parameter>>& parameters,
                                         const WriteV3Plan& plan, const KivoComms::Blobs::CentralDirectory& present);
// Every stored value a write could send (the store's own bookkeeping blobs
// left out), each scalar id once. Same thread and lock as above.
std::vector<WriteV3Candidate> takeWriteV3Candidates(const std::vector<std::shared_ptr<Parameter>>& parameters);
// The choice of collectParameterSetObjects among taken candidates; any thread.
WriteV3Values chooseWriteV3Values(const std::vector<WriteV3Candidate>& candidates, const WriteV3Plan& plan,
                                  const KivoComms::Blobs::CentralDirectory& present);

} // namespace Kivo
