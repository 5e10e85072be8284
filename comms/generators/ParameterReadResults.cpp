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

} // namespace KivoComms
