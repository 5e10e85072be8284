#include "comms/generators/ParameterReadResults.h"

#include <algorithm>

namespace KivoComms {

void ParameterReadResults::addScalar(uint32_t fullId, uint32_t value)
{
    scalars.push_back(Kivo::ScalarParameterValue{Kivo::PId::fromFullId(fullId, false), static_cast<int32_t>(value)});
}

void ParameterReadResults::addBlob(uint32_t fullId, const ByteVector& bytes)
{
    blobs.push_back(Kivo::BlobParameterValue{Kivo::PId::fromFullId(fullId, false), bytes});
}

void ParameterReadResults::sortScalars()
{
    std::stable_sort(scalars.begin(), scalars.end(),
                     [](const Kivo::ScalarParameterValue& a, const Kivo::ScalarParameterValue& b) {
                         return a.pid.fullId() < b.pid.fullId();
                     });
    const auto sameEntry = [](const Kivo::ScalarParameterValue& a, const Kivo::ScalarParameterValue& b) {
        return a.pid.fullId() == b.pid.fullId() && a.value == b.value;
    };
    scalars.erase(std::unique(scalars.begin(), scalars.end(), sameEntry), scalars.end());
}

std::vector<ScalarParameter> ParameterReadResults::scalarRecords() const
{
    std::vector<ScalarParameter> records;
    records.reserve(scalars.size());
    for (const Kivo::ScalarParameterValue& value : scalars)
        records.push_back(ScalarParameter{value.pid.fullId(), static_cast<uint32_t>(value.value)});
    return records;
}

std::vector<BlobParameter> ParameterReadResults::blobRecords() const
{
    std::vector<BlobParameter> records;
    records.reserve(blobs.size());
    for (const Kivo::BlobParameterValue& value : blobs)
        records.push_back(BlobParameter{value.pid.fullId(), value.value});
    return records;
}

} // namespace KivoComms
