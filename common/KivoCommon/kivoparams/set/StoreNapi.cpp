#include "KivoCommon/kivoparams/set/StoreNapi.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include <algorithm>

namespace Kivo::Store {

std::shared_ptr<Napi> Napi::forNapiData(MetaDataStore& store, KivoComms::Blobs::NapiData value)
{
    for (const std::shared_ptr<Napi>& known : store.napis) {
        if (known && known->napi == value)
            return known;
    }
    auto made = std::make_shared<Napi>();
    made->store = &store;
    made->napi = value;
    store.napis.push_back(made);

    const auto link = [&made](const std::shared_ptr<MetaParameter>& meta) {
        meta->napis.push_back(made);
        made->metaParameters.push_back(meta);
    };
    const uint8_t name = uint8_t(uint32_t(value.name) & 0xFFu);
    for (int32_t id : store.source().storedParameterIds(name, value.version))
        link(MetaParameter::forBaseId(store, id));
    for (int32_t id : store.source().derivedParameterIds(name, value.version))
        link(MetaParameter::forVirtualBaseId(store, id));
    return made;
}

void Napi::removeVector(const NapiVector* vector)
{
    vectors.erase(std::remove_if(vectors.begin(), vectors.end(),
                                 [vector](const std::weak_ptr<NapiVector>& entry) {
                                     return entry.lock().get() == vector;
                                 }),
                  vectors.end());
    if (!vectors.empty())
        return;
    const std::shared_ptr<Napi> self = shared_from_this();
    if (store) {
        auto& list = store->napis;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const std::shared_ptr<Napi>& n) { return n.get() == this; }),
                   list.end());
    }
    remove_all();
}

void Napi::remove_all()
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::Napi::remove_all", 334) << uint32_t(napi.name)
                                       << napi.version;
    const std::vector<std::shared_ptr<MetaParameter>> current = std::move(metaParameters);
    metaParameters.clear();
    for (const std::shared_ptr<MetaParameter>& meta : current) {
        if (meta)
            meta->removeNapi(this);
    }
}

bool operator==(const std::shared_ptr<Napi>& record, const KivoComms::Blobs::NapiData& value)
{
    return record && record->napi == value;
}

bool operator!=(const std::shared_ptr<Napi>& record, const KivoComms::Blobs::NapiData& value)
{
    return !(record == value);
}

} // namespace Kivo::Store
