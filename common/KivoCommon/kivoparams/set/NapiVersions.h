#pragma once

#include "KivoCommon/NapiTableData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Kivo::Napis {

// The distinct versions of a NAPI name in any vector of the table,
// ascending; empty when the table has none. Free function, reentrant.
std::vector<uint8_t> napiVersions(const KivoComms::Blobs::NapiTableData& table, KivoComms::Blobs::NapiName name);

// The predicate holds for some entry of some vector.
bool anyNapiMatches(const KivoComms::Blobs::NapiTableData& table,
                    const std::function<bool(const KivoComms::Blobs::NapiData&)>& predicate);
// Feature predicates of a chair's configuration.
// Inputs can check the chair's stability: NAPI 7 from version 7.
bool doesConfigurationSupportStabilityCheck(const KivoComms::Blobs::NapiTableData& table);
// Inputs can stop driving and seating: NAPI 8 from version 5.
bool doesConfigurationSupportStopDrivingAndSeating(const KivoComms::Blobs::NapiTableData& table);

} // namespace Kivo::Napis
