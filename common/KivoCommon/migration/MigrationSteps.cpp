#include "KivoCommon/migration/MigrationSteps.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/NapiTable.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace Kivo::MigrationSteps {

namespace {
constexpr uint32_t rulesBlobId = 0x800008;
} // namespace

std::shared_ptr<Parameter> create(ParameterSet& set, PId id)
{
    if (std::shared_ptr<Parameter> existing = set.findParameter(id))
        return existing;
    set.addParameterById(id);
    return set.findParameter(id);
}

void createAndDefault(ParameterSet& set, PId id)
{
    if (const std::shared_ptr<Parameter> parameter = create(set, id))
        parameter->setToDefault();
}

void createWithValue(ParameterSet& set, PId id, const QVariant& value)
{
    if (const std::shared_ptr<Parameter> parameter = create(set, id))
        parameter->setValue(value);
}

void setRaw(const std::shared_ptr<Parameter>& parameter, int32_t raw)
{
    if (parameter)
        parameter->setWordValue(ScalarValue::fromRaw(raw));
}

void forEachVector(ParameterSet& set, const std::function<void(Store::NapiVector&)>& edit)
{
    std::lock_guard<std::recursive_mutex> locker(set.mutex());
    if (!set.store().table)
        return;
    // A copy, as the edits may change the list. Equal vectors share one
    // record, which is edited once: a second addNapi would list a NAPI twice.
    const std::vector<std::shared_ptr<Store::NapiVector>> vectors = set.store().table->vectors;
    std::vector<const Store::NapiVector*> done;
    for (const std::shared_ptr<Store::NapiVector>& vector : vectors) {
        if (!vector || std::find(done.begin(), done.end(), vector.get()) != done.end())
            continue;
        done.push_back(vector.get());
        edit(*vector);
    }
}

bool setVersionEverywhere(ParameterSet& set, uint32_t name, uint8_t version)
{
    bool changed = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        changed = vector.setNapiVersion(KivoComms::Blobs::NapiName(name), version) || changed;
    });
    return changed;
}

bool editVectors(ParameterSet& set, VersionEdits edits)
{
    bool changed = false;
    forEachVector(set, [&](Store::NapiVector& vector) {
        for (const auto& [name, version] : edits)
            changed = vector.setNapiVersion(KivoComms::Blobs::NapiName(name), version) || changed;
    });
    return changed;
}

void retainRelease(ParameterSet& set, const QString& release)
{
    {
        std::lock_guard<std::recursive_mutex> locker(set.mutex());
        if (set.store().table) {
            set.store().table->retainMarketRelease(release);
            set.store().table->removeDuplicateVectors();
        }
    }
    set.setModified(true);
    set.refreshNapiVectors();
}

bool storeHasNapi(const ParameterSet& set, uint32_t name)
{
    return Napis::anyNapiMatches(set.napiTable(), [name](const KivoComms::Blobs::NapiData& napi) {
        return uint32_t(napi.name) == name;
    });
}

bool tableIsAtRelease(const KivoComms::Blobs::NapiTableData& table, const QString& release)
{
    const auto first = std::find_if(table.vectors.begin(), table.vectors.end(),
                                    [](const auto& vector) { return Napis::isKnownMarketReleaseVector(vector); });
    return first != table.vectors.end() && Napis::isMarketRelease(*first, release);
}

void storeRules(ParameterSet& set, const KivoQDX::RulesEditResult& edit, const char* where)
{
    const std::shared_ptr<Parameter> rules = set.findParameter(PId(rulesBlobId, 1, false));
    if (!rules)
        return;
    if (edit.result != KivoQDX::OK || edit.blob.isEmpty()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag(where, __LINE__)
                                             << "the rules edit gave no rules; the old rules are kept";
        return;
    }
    rules->setBlobValue(edit.blob);
}

void announce(const char* function, const char* text)
{
    qCDebug(logKivoCommon()).noquote() << kivoTag(function, __LINE__) << text;
}

} // namespace Kivo::MigrationSteps
