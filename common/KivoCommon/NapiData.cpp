#include "KivoCommon/NapiData.h"

#include <algorithm>
#include <tuple>

namespace KivoComms::Blobs {

namespace {
auto orderKey(const NapiData& entry)
{
    return std::make_tuple(uint32_t(entry.name) & 0xFFu, entry.version, uint32_t(entry.name));
}
} // namespace

bool operator==(const NapiData& a, const NapiData& b)
{
    return a.name == b.name && a.version == b.version;
}

bool operator!=(const NapiData& a, const NapiData& b)
{
    return !(a == b);
}

bool operator<(const NapiData& a, const NapiData& b)
{
    return orderKey(a) < orderKey(b);
}

bool napiDataHasName(const NapiData& entry, NapiName name)
{
    return entry.name == name;
}

bool napiVectorsEqual(const std::vector<NapiData>& a, const std::vector<NapiData>& b)
{
    if (a.size() != b.size())
        return false;
    std::vector<NapiData> sortedA = a;
    std::vector<NapiData> sortedB = b;
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    return sortedA == sortedB;
}

} // namespace KivoComms::Blobs
