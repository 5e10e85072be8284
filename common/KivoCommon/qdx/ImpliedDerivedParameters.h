#pragma once

#include <cstdint>
#include <vector>

// The derived parameters that a NAPI version implies without listing them:
// a control-I/O NAPI version that stores the input port mode (160) also
// brings its derived form, the input port mode of each channel (virtual 2).
// Built once per process; immutable afterwards, so any thread may read it.
const std::vector<uint32_t>& impliedDerivedParameterIds();
