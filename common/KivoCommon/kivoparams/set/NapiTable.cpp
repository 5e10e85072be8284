#include "KivoCommon/kivoparams/set/NapiTable.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include <algorithm>

namespace Kivo::Store {

NapiTable::NapiTable(MetaDataStore* owner)
    : store(owner)
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::NapiTable::NapiTable", 68);
}

NapiTable::~NapiTable()
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::NapiTable::~NapiTable", 71);
}

std::shared_ptr<NapiTable> NapiTable::create(MetaDataStore& store, const KivoComms::Blobs::NapiTableData& value)
{
    if (store.table)
        return nullptr;
    store.table = std::make_shared<NapiTable>(&store);
    for (const KivoComms::Blobs::NapiVector& vector : value.vectors) {
        const std::shared_ptr<NapiVector> record = NapiVector::forNapiVector(store, vector);
        record->table = store.table;
        store.table->vectors.push_back(record);
    }
    store.sortMetaParameters();
    return store.table;
}

void NapiTable::addVector(const KivoComms::Blobs::NapiVector& value)
{
    insertVector(vectors.size(), value);
}

void NapiTable::addVector(const std::shared_ptr<NapiVector>& vector)
{
    if (vector)
        addVector(vector->toNapiVector());
}

std::size_t NapiTable::insertVector(std::size_t position, const KivoComms::Blobs::NapiVector& value)
{
    if (!store)
        return vectors.size();
    const std::shared_ptr<NapiVector> record = NapiVector::forNapiVector(*store, value);
    record->table = shared_from_this();
    position = std::min(position, vectors.size());
    vectors.insert(vectors.begin() + std::ptrdiff_t(position), record);
    return position;
}

void NapiTable::removeVectorAt(std::size_t index)
{
    if (index >= vectors.size())
        return;
    const std::shared_ptr<NapiVector> record = vectors[index];
    const bool last = std::count(vectors.begin(), vectors.end(), record) == 1;
    vectors.erase(vectors.begin() + std::ptrdiff_t(index));
    if (last && record)
        record->detach();
}

void NapiTable::removeDuplicateVectors()
{
    for (std::size_t i = 0; i < vectors.size(); ++i) {
        const KivoComms::Blobs::NapiVector value = vectors[i] ? vectors[i]->toNapiVector() : KivoComms::Blobs::NapiVector();
        for (std::size_t j = i + 1; j < vectors.size();) {
            if (vectors[j] && KivoComms::Blobs::napiVectorsEqual(vectors[j]->toNapiVector(), value))
                removeVectorAt(j);
            else
                ++j;
        }
    }
}

void NapiTable::retainMarketRelease(const QString& marketReleaseName)
{
    for (std::size_t i = 0; i < vectors.size();) {
        if (!vectors[i] || !Napis::isMarketRelease(vectors[i]->toNapiVector(), marketReleaseName))
            removeVectorAt(i);
        else
            ++i;
    }
}

std::size_t NapiTable::remove_all()
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::Store::NapiTable::remove_all", 126);
    while (!vectors.empty())
        removeVectorAt(vectors.size() - 1);
    return vectors.size();
}

KivoComms::Blobs::NapiTableData NapiTable::toNapiTableData() const
{
    KivoComms::Blobs::NapiTableData value;
    value.version = 1;
    value.vectors.reserve(vectors.size());
    for (const std::shared_ptr<NapiVector>& vector : vectors)
        value.vectors.push_back(vector ? vector->toNapiVector() : KivoComms::Blobs::NapiVector());
    return value;
}

bool operator==(const std::shared_ptr<NapiTable>& record, const KivoComms::Blobs::NapiTableData& value)
{
    return record && record->toNapiTableData() == value;
}

bool operator!=(const std::shared_ptr<NapiTable>& record, const KivoComms::Blobs::NapiTableData& value)
{
    return !(record == value);
}

bool operator==(const NapiTable& a, const NapiTable& b)
{
    return a.toNapiTableData() == b.toNapiTableData();
}

bool operator!=(const NapiTable& a, const NapiTable& b)
{
    return !(a == b);
}

} // namespace Kivo::Store
