#pragma once

#include <cstdint>

namespace KivoComms {

// A signed Q15.16 word of the chair (16 integer bits, 16 fraction bits) as a
// real number: raw * 2^-16. Exact for every raw value.
constexpr double q1516ToDouble(int32_t raw)
{
    return raw / 65536.0;
}

} // namespace KivoComms
