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
// The same over one vector.
bool anyNapiInVectorMatches(const KivoComms::Blobs::NapiVector& vector,
                            const std::function<bool(const KivoComms::Blobs::NapiData&)>& predicate);

// Feature predicates of a chair's configuration; each looks at every entry
// of every vector on its own, so a table may be both constrained and flexible.
// Actuators: NAPI 14 at any version.
bool doesConfigurationSupportActuators(const KivoComms::Blobs::NapiTableData& table);
// Inputs can check the chair's stability: NAPI 7 from version 7.
bool doesConfigurationSupportStabilityCheck(const KivoComms::Blobs::NapiTableData& table);
// Inputs can stop driving and seating: NAPI 8 from version 5.
bool doesConfigurationSupportStopDrivingAndSeating(const KivoComms::Blobs::NapiTableData& table);
// Navigation: NAPI 11 up to version 2 (constrained), from version 3
// (flexible), no NAPI 11 at all (fixed).
bool isConstrainedNavigationSystem(const KivoComms::Blobs::NapiTableData& table);
bool isFlexibleNavigationSystem(const KivoComms::Blobs::NapiTableData& table);
bool isFixedNavigationSystem(const KivoComms::Blobs::NapiTableData& table);

} // namespace Kivo::Napis
