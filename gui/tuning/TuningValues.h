#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions the tuning views share. Free functions, reentrant.
namespace TuningValues {

// A Q15.16 word of a status record as a number (the word is signed).
inline double q1516(uint32_t word)
{
    return static_cast<int32_t>(word) / 65536.0;
}

// floor(x + 0.5) as an int, clamped to the int range (NaN gives 0).
inline int roundHalfUp(double x)
{
    if (std::isnan(x))
        return 0;
    const double rounded = std::floor(x + 0.5);
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (rounded <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(rounded);
}

// Whether a double property changes: a NaN on either side always does.
inline bool doubleChanges(double from, double to)
{
    return std::isnan(from) || std::isnan(to) || from != to;
}

} // namespace TuningValues
