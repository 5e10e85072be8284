#include "KivoCommon/kivoparams/set/NapiVector.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include <algorithm>
#include <functional>

namespace Kivo::Store {

std::shared_ptr<NapiVector> NapiVector::forNapiVector(MetaDataStore& store, const KivoComms::Blobs::NapiVector& value)
{
    for (const std::shared_ptr<NapiVector>& known : store.vectors) {
        if (known == value)
            return known;
    }
    auto made = std::make_shared<NapiVector>();
    made->store = &store;
    made->marketReleaseId = Napis::marketReleaseId(value);
    store.vectors.push_back(made);
    for (const KivoComms::Blobs::NapiData& entry : value) {
        const std::shared_ptr<Napi> napi = Napi::forNapiData(store, entry);
        napi->vectors.push_back(made);
        made->napis.push_back(napi);
    }
    std::sort(made->napis.begin(), made->napis.end(), std::less<std::shared_ptr<Napi>>());
    return made;
}

void NapiVector::insertByIdentity(const std::shared_ptr<Napi>& napi)
{
    napis.insert(std::upper_bound(napis.begin(), napis.end(), napi, std::less<std::shared_ptr<Napi>>()), napi);
}

void NapiVector::addNapi(KivoComms::Blobs::NapiData value)
{
    if (!store)
        return;
    const std::shared_ptr<Napi> napi = Napi::forNapiData(*store, value);
    napi->vectors.push_back(shared_from_this());
    insertByIdentity(napi);
}

void NapiVector::addNapi(const std::shared_ptr<Napi>& napi)
{
    if (napi)
        addNapi(napi->napi);
}

bool NapiVector::setNapiVersion(KivoComms::Blobs::NapiName name, uint8_t version)
{
    const auto it = std::find_if(napis.begin(), napis.end(),
                                 [name](const std::shared_ptr<Napi>& n) { return n && n->napi.name == name; });
    if (it == napis.end() || (*it)->napi.version == version)
        return false;
    const KivoComms::Blobs::NapiData old = (*it)->napi;
    addNapi(KivoComms::Blobs::NapiData{name, version});
    removeNapi(old);
    return true;
}

void NapiVector::removeNapi(KivoComms::Blobs::NapiData value)
{
    const auto it = std::find_if(napis.begin(), napis.end(), [value](const std::shared_ptr<Napi>& n) { return n == value; });
    if (it != napis.end())
        removeNapiAt(std::size_t(it - napis.begin()));
}

void NapiVector::removeNapiByName(KivoComms::Blobs::NapiName name)
{
    const auto it = std::find_if(napis.begin(), napis.end(),
                                 [name](const std::shared_ptr<Napi>& n) { return n && n->napi.name == name; });
    if (it != napis.end())
        removeNapiAt(std::size_t(it - napis.begin()));
}

void NapiVector::removeNapiAt(std::size_t index)
{
    if (index >= napis.size())
        return;
    const std::shared_ptr<Napi> napi = napis[index];
    napis.erase(napis.begin() + std::ptrdiff_t(index));
    if (napi)
        napi->removeVector(this);
}

KivoComms::Blobs::NapiVector NapiVector::toNapiVector() const
{
    KivoComms::Blobs::NapiVector value;
    value.reserve(napis.size());
    for (const std::shared_ptr<Napi>& napi : napis) {
        if (napi)
            value.push_back(napi->napi);
    }
    std::sort(value.begin(), value.end());
    return value;
}

void NapiVector::detach()
{
    table.reset();
    const std::shared_ptr<NapiVector> self = shared_from_this();
    if (store) {
        auto& list = store->vectors;
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [this](const std::shared_ptr<NapiVector>& v) { return v.get() == this; }),
                   list.end());
    }
    remove_all();
}

void NapiVector::remove_all()
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::NapiVector::remove_all", 267);
    const std::vector<std::shared_ptr<Napi>> current = std::move(napis);
    napis.clear();
    for (const std::shared_ptr<Napi>& napi : current) {
        if (napi)
            napi->removeVector(this);
    }
}

bool operator==(const std::shared_ptr<NapiVector>& record, const KivoComms::Blobs::NapiVector& value)
{
    return record && KivoComms::Blobs::napiVectorsEqual(record->toNapiVector(), value);
}

bool operator!=(const std::shared_ptr<NapiVector>& record, const KivoComms::Blobs::NapiVector& value)
{
    return !(record == value);
}

bool operator==(const NapiVector& a, const NapiVector& b)
{
    return KivoComms::Blobs::napiVectorsEqual(a.toNapiVector(), b.toNapiVector());
}

bool operator!=(const NapiVector& a, const NapiVector& b)
{
    return !(a == b);
}

} // namespace Kivo::Store
