#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include "KivoCommon/kivoparams/set/MetaDataSource.h"

#include <algorithm>

namespace Kivo::Store {

MetaDataStore::MetaDataStore(const MetaDataSource* source)
    : m_source(source)
{
}

MetaDataStore::~MetaDataStore()
{
    // The records outlive the store only through outside shared pointers;
    // they must not reach back into it then.
    const auto orphan = [](auto& list) {
        for (auto& record : list) {
            if (record)
                record->store = nullptr;
        }
    };
    orphan(vectors);
    orphan(napis);
    orphan(metaParameters);
    orphan(metaProfiles);
    if (table)
        table->store = nullptr;
}

const MetaDataSource& MetaDataStore::source() const
{
    return m_source ? *m_source : qdxSource();
}

void MetaDataStore::refreshIndex() const
{
    if (!m_indexValid || m_indexedCount > metaParameters.size()) {
        m_byId.clear();
        m_byVirtualBaseId.clear();
        m_byId.reserve(metaParameters.size());
        m_byVirtualBaseId.reserve(metaParameters.size());
        m_indexedCount = 0;
        m_indexValid = true;
    }
    // The first position of an id stays (first-match order holds).
    for (; m_indexedCount < metaParameters.size(); ++m_indexedCount) {
        const std::shared_ptr<MetaParameter>& meta = metaParameters[m_indexedCount];
        if (!meta)
            continue;
        m_byId.insertFirst(meta->id(), m_indexedCount);
        m_byVirtualBaseId.insertFirst(meta->virtualBaseId(), m_indexedCount);
    }
}

std::shared_ptr<MetaParameter> MetaDataStore::findMetaParameter(PId id) const
{
    refreshIndex();
    const std::size_t position = (id.isVirtual() ? m_byVirtualBaseId : m_byId).find(id.baseId());
    if (position >= metaParameters.size())
        return nullptr;
    const std::shared_ptr<MetaParameter>& meta = metaParameters[position];
    // An edit that bypassed the store's operations: fall back to the scan.
    if (!meta || !meta->matches(id)) {
        m_indexValid = false;
        const auto found = std::find_if(metaParameters.begin(), metaParameters.end(),
                                        [id](const std::shared_ptr<MetaParameter>& m) { return m && m->matches(id); });
        return found == metaParameters.end() ? nullptr : *found;
    }
    return meta;
}

void MetaDataStore::appendMetaParameter(std::shared_ptr<MetaParameter> meta)
{
    metaParameters.push_back(std::move(meta));
}

void MetaDataStore::eraseMetaParameter(const MetaParameter* meta)
{
    const auto end = std::remove_if(metaParameters.begin(), metaParameters.end(),
                                    [meta](const std::shared_ptr<MetaParameter>& m) { return m.get() == meta; });
    if (end != metaParameters.end()) {
        metaParameters.erase(end, metaParameters.end());
        m_indexValid = false;
    }
}

void MetaDataStore::sortMetaParameters()
{
    std::stable_sort(metaParameters.begin(), metaParameters.end(),
                     [](const std::shared_ptr<MetaParameter>& a, const std::shared_ptr<MetaParameter>& b) {
                         if (a->isVirtual() != b->isVirtual())
                             return !a->isVirtual();
                         return a->isVirtual() ? a->virtualBaseId() < b->virtualBaseId() : a->id() < b->id();
                     });
    m_indexValid = false;
}

std::unique_ptr<MetaDataStore> MetaDataStore::clone() const
{
    auto copy = std::make_unique<MetaDataStore>(m_source);
    if (table)
        NapiTable::create(*copy, table->toNapiTableData());
    // Definitions added after the table came in (none of its NAPIs needs them).
    for (const std::shared_ptr<MetaParameter>& meta : metaParameters) {
        if (!meta)
            continue;
        const PId key(meta->baseId(), 0, meta->isVirtual());
        if (!copy->findMetaParameter(key))
            copy->appendMetaParameter(std::make_shared<MetaParameter>(copy.get(), meta->definition()));
    }
    return copy;
}

std::shared_ptr<MetaParameter> defaultMetaParameter()
{
    // A fresh record each time: parameters of sets on different threads
    // must not share one instance list.
    return std::make_shared<MetaParameter>();
}

std::shared_ptr<MetaParameter> findMetaParameter(const MetaDataStore* store, PId id)
{
    return store ? store->findMetaParameter(id) : nullptr;
}

std::shared_ptr<MetaParameter> findMetaParameter(const MetaParameter& through, PId id)
{
    return findMetaParameter(through.store, id);
}

} // namespace Kivo::Store
