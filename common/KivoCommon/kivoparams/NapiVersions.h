#pragma once

#include "KivoCommon/NapiTableData.h"

#include <cstdint>
#include <vector>

namespace Kivo::Napis {

// The distinct versions of a NAPI name in any vector of the table,
// ascending; empty when the table has none. Free function, reentrant.
std::vector<uint8_t> napiVersions(const KivoComms::Blobs::NapiTableData& table, KivoComms::Blobs::NapiName name);

} // namespace Kivo::Napis
