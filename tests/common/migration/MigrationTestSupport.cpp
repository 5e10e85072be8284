/*
 * Builds NAPI tables and populated parameter sets from catalogue vector ids, and turns a set's
 * table back into such ids. migrationSet goes through tableOf, which calls sampleQdx() first, so
 * callers of either needn't do it themselves.
 */
#include "tests/common/migration/MigrationTestSupport.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

namespace KivoTest {

KivoComms::Blobs::NapiTableData tableOf(const std::vector<int32_t>& vectorIds)
{
    sampleQdx();
    return Kivo::Napis::makeNapiTable(1, vectorIds);
}

std::shared_ptr<Kivo::ParameterSet> migrationSet(const std::vector<int32_t>& vectorIds)
{
    return populatedSet(tableOf(vectorIds));
}

std::vector<int32_t> vectorIdsOf(const Kivo::ParameterSet& set)
{
    std::vector<int32_t> ids;
    for (const KivoComms::Blobs::NapiVector& vector : set.napiTable().vectors)
        ids.push_back(Kivo::Napis::marketReleaseId(vector));
    return ids;
}

} // namespace KivoTest
