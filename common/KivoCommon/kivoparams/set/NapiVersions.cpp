/*
 * Answers questions about a NAPI table by walking its vectors entry by entry, and keeps no state
 * between calls. One query collects the versions listed for a name. The feature predicates reduce
 * to anyNapiMatches, which stops at the first entry its predicate accepts, by way of three local
 * helpers that compare a numeric name and, for two of them, a version bound.
 */
#include "KivoCommon/kivoparams/set/NapiVersions.h"

#include <algorithm>

namespace Kivo::Napis {

std::vector<uint8_t> napiVersions(const KivoComms::Blobs::NapiTableData& table, KivoComms::Blobs::NapiName name)
{
    std::vector<uint8_t> versions;
    for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
        for (const KivoComms::Blobs::NapiData& napi : vector) {
            if (napi.name == name)
                versions.push_back(napi.version);
        }
    }
    // std::unique drops only neighbouring equals, so the sort has to come first: 3, 1, 3 becomes
    // 1, 3, 3 and then 1, 3.
    std::sort(versions.begin(), versions.end());
    versions.erase(std::unique(versions.begin(), versions.end()), versions.end());
    return versions;
}

bool anyNapiMatches(const KivoComms::Blobs::NapiTableData& table,
                    const std::function<bool(const KivoComms::Blobs::NapiData&)>& predicate)
{
    return std::any_of(table.vectors.begin(), table.vectors.end(), [&predicate](const KivoComms::Blobs::NapiVector& v) {
        return std::any_of(v.begin(), v.end(), predicate);
    });
}

bool anyNapiInVectorMatches(const KivoComms::Blobs::NapiVector& vector,
                            const std::function<bool(const KivoComms::Blobs::NapiData&)>& predicate)
{
    return std::any_of(vector.begin(), vector.end(), predicate);
}

namespace {

bool hasNapi(const KivoComms::Blobs::NapiTableData& table, uint32_t name)
{
    return anyNapiMatches(table, [name](const KivoComms::Blobs::NapiData& napi) { return uint32_t(napi.name) == name; });
}

bool hasNapiUpToVersion(const KivoComms::Blobs::NapiTableData& table, uint32_t name, uint8_t version)
{
    // Name and version are tested on the same entry: a low version of some other NAPI does not
    // count.
    return anyNapiMatches(table, [name, version](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == name && napi.version <= version;
    });
}

bool hasNapiFromVersion(const KivoComms::Blobs::NapiTableData& table, uint32_t name, uint8_t version)
{
    return anyNapiMatches(table, [name, version](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == name && napi.version >= version;
    });
}

} // namespace

bool doesConfigurationSupportStabilityCheck(const KivoComms::Blobs::NapiTableData& table)
{
    return hasNapiFromVersion(table, 7, 7);
}

bool doesConfigurationSupportStopDrivingAndSeating(const KivoComms::Blobs::NapiTableData& table)
{
    return hasNapiFromVersion(table, 8, 5);
}

bool doesConfigurationSupportActuators(const KivoComms::Blobs::NapiTableData& table)
{
    return hasNapi(table, 14);
}

bool isConstrainedNavigationSystem(const KivoComms::Blobs::NapiTableData& table)
{
    return hasNapiUpToVersion(table, 11, 2);
}

bool isFlexibleNavigationSystem(const KivoComms::Blobs::NapiTableData& table)
{
    // The bounds 2 and 3 meet without a gap, so a table that lists NAPI 11 is constrained,
    // flexible or both, but not neither.
    return hasNapiFromVersion(table, 11, 3);
}

bool isFixedNavigationSystem(const KivoComms::Blobs::NapiTableData& table)
{
    // Holds for a table without entries too.
    return !hasNapi(table, 11);
}

} // namespace Kivo::Napis
