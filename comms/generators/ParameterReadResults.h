#pragma once

#include "comms/messages/ByteVector.h"

#include "KivoCommon/ParameterRecords.h"
#include "KivoCommon/kivoparams/set/ParameterValues.h"

#include <cstdint>
#include <vector>

namespace KivoComms {

// What a parameter read gathered: the scalar values (full id, raw word) and
// the blob values (full id, bytes), as the chair's replies brought them.
// Value type; owned by one generator, read by its caller after the run.
struct ParameterReadResults
{
    std::vector<Kivo::ScalarParameterValue> scalars;
    std::vector<Kivo::BlobParameterValue> blobs;

    void addScalar(uint32_t fullId, uint32_t value);
    void addBlob(uint32_t fullId, const ByteVector& bytes);
    // Scalars by full id taken as unsigned, ascending; an entry equal to its
    // predecessor in id and value is dropped, one with another value stays.
    void sortScalars();

    // The values as the records a parameter set is populated from.
    std::vector<ScalarParameter> scalarRecords() const;
    std::vector<BlobParameter> blobRecords() const;
};

} // namespace KivoComms
