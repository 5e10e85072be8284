/*
 * Builds inputs shared by parameter set tests: NAPI tables, a set on the vosk2 table, test
 * parameters by id, and definition lists with one id taken out.
 */
#include "tests/common/kivoparams/set/SetTestSupport.h"

#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"
#include "tests/support/SampleQdx.h"

#include <QLocale>

#include <algorithm>

namespace KivoTest {

KivoComms::Blobs::NapiTableData tableOf(std::vector<KivoComms::Blobs::NapiVector> vectors)
{
    KivoComms::Blobs::NapiTableData table;
    table.version = 1;
    table.vectors = std::move(vectors);
    return table;
}

std::shared_ptr<Kivo::ParameterSet> vosk2Set()
{
    sampleQdx();
    // The default locale applies to the whole process and stays in force after the return, so
    // number texts do not follow the machine's settings.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    return Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
}

std::shared_ptr<TestParameter> parameterOf(Kivo::ParameterSet& set, uint32_t baseId, uint8_t prefix, bool isVirtual)
{
    // Definitions are looked up with prefix 0; the wanted prefix goes to the parameter. An unknown
    // id gives null.
    const std::shared_ptr<Kivo::Store::MetaParameter> meta =
        set.store().findMetaParameter(Kivo::PId(baseId, 0, isVirtual));
    return meta ? makeTestParameter(meta, prefix) : nullptr;
}

void cachedDefinitionsWithout(uint32_t id, bool isVirtual, Kivo::ParameterDefinitions& stored,
                              Kivo::ParameterDefinitions& derived)
{
    // Both outputs are overwritten with full copies, and one of them is then filtered. An unknown
    // id leaves both complete.
    stored = parameterDefinitionCache();
    derived = derivedParameterDefinitionCache();
    auto& list = isVirtual ? derived : stored;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [&](const Kivo::ParameterDefinition& d) {
                                  return id == (isVirtual ? d.virtualBaseId : d.id);
                              }),
               list.end());
}

} // namespace KivoTest
