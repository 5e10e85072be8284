#pragma once

#include "KivoCommon/NapiTableData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {
class ParameterSet;
}

// Programs of the sample's market-release vectors (tests/fixtures/qdx/sample-upgrades.sql).
namespace KivoTest {

// Vector ids: the 4.2 program of module A (gyro) and module B (lighting),
// and the vectors each release turns them into.
namespace MigrationVectors {
constexpr int32_t a42 = 2042, b42 = 2044, a43 = 2043, b43 = 2045, a50 = 2050, b50 = 2051, a51 = 2052, b51 = 2053,
                  a5110 = 2054, b5110 = 2055, a60 = 2060, b60 = 2061, a61 = 2062, b61 = 2063, a61With28 = 2064,
                  b61With28 = 2065, a62 = 2070, b62 = 2071, a62With28 = 2072, b62With28 = 2073;
// 6.3 to 7.2 (sample-upgrades7.sql): module C (positions) from 6.2 on, its
// WUZ variant, and A and B on; from 7.1 on B and C stay 7.0 vectors.
constexpr int32_t c62 = 2074, w62 = 1415478, a63 = 2080, b63 = 2081, a63With28 = 2082, b63With28 = 2083, c63 = 2084,
                  w63 = 1485662, a70 = 2090, b70 = 2091, a70With28 = 2092, b70With28 = 2093, c70 = 2094, a71 = 2100,
                  a71With28 = 2102, a72 = 2110, b72 = 2111, a72With28 = 2112, b72With28 = 2113, c72 = 2114;
// 3.x: 3.0 and 3.1 and 3.3 vectors on the 3.4 migration's list, a 3.1 one off it; 3.4.
constexpr int32_t v30 = 806416, v31 = 820890, v33 = 934472, v31OffList = 2030, v34 = 2034, v34WithoutNapi14 = 2035;
} // namespace MigrationVectors

KivoComms::Blobs::NapiTableData tableOf(const std::vector<int32_t>& vectorIds);
// A populated set (one function) of those vectors.
std::shared_ptr<Kivo::ParameterSet> migrationSet(const std::vector<int32_t>& vectorIds);
// The set's NAPI table as catalogue vector ids, in table order (0: none).
std::vector<int32_t> vectorIdsOf(const Kivo::ParameterSet& set);

} // namespace KivoTest
