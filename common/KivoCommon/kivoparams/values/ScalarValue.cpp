#include "KivoCommon/kivoparams/values/ScalarValue.h"

#include <cmath>
#include <limits>

namespace Kivo {

ScalarValue ScalarValue::fromDouble(double x)
{
    if (std::isnan(x))
        return ScalarValue();
    return ScalarValue(rawFromDouble(x));
}

int32_t ScalarValue::rawFromDouble(double x)
{
    if (std::isnan(x))
        return 0;
    // Converting an out-of-range double to an integer is undefined, and
    // values reach here from QML input: clamp first.
    const double y = std::floor(x * 65536.0 + 0.5);
    constexpr double lowest = double(std::numeric_limits<int32_t>::min());
    constexpr double highest = double(std::numeric_limits<int32_t>::max());
    if (y <= lowest)
        return std::numeric_limits<int32_t>::min();
    if (y >= highest)
        return std::numeric_limits<int32_t>::max();
    return int32_t(y);
}

bool ScalarValue::geWithinOneLsb(const ScalarValue& other) const
{
    // In 64 bits, so the limit INT32_MIN does not wrap.
    return int64_t(m_raw) >= int64_t(other.m_raw) - 1;
}

bool ScalarValue::leWithinOneLsb(const ScalarValue& other) const
{
    return int64_t(m_raw) <= int64_t(other.m_raw) + 1;
}

int ScalarValue::metaTypeId()
{
    static const int id = qRegisterMetaType<ScalarValue>("Kivo::ScalarValue");
    return id;
}

} // namespace Kivo
