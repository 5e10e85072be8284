#include "KivoCommon/kivoparams/set/MetaDataSource.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"

namespace Kivo::Store {

MetaDataSource::MetaDataSource(KivoQDX& qdx)
    : m_qdx(qdx)
{
    KivoQDX::StoredAndDerived read = qdx.storedAndDerivedParameterDefinitions();
    m_ownStored = std::move(read.stored);
    m_ownDerived = buildDerivedParameterDefinitions(std::move(read.derived), m_ownStored);
    m_stored = &m_ownStored;
    m_derived = &m_ownDerived;
    index();
}

MetaDataSource::MetaDataSource(KivoQDX& qdx, const ParameterDefinitions& stored, const ParameterDefinitions& derived)
    : m_qdx(qdx)
    , m_stored(&stored)
    , m_derived(&derived)
{
    index();
}

void MetaDataSource::index()
{
    // emplace keeps the first of equal ids: lookups answer the first in list
    // order. Each answer gets its shared copy once, here, while the source
    // is still private to its maker.
    const auto add = [](std::unordered_map<uint32_t, Indexed>& index, uint32_t id, const ParameterDefinition& definition) {
        const auto [it, added] = index.emplace(id, Indexed{&definition, nullptr});
        if (added)
            it->second.shared = std::make_shared<const ParameterDefinition>(definition);
    };
    for (const ParameterDefinition& definition : *m_stored)
        add(m_storedById, definition.id, definition);
    for (const ParameterDefinition& definition : *m_derived)
        add(m_derivedById, definition.virtualBaseId, definition);
}

std::vector<int32_t> MetaDataSource::storedParameterIds(uint8_t napiName, uint8_t version) const
{
    return m_qdx.storedParameterIds(napiName, version);
}

std::vector<int32_t> MetaDataSource::derivedParameterIds(uint8_t napiName, uint8_t version) const
{
    return m_qdx.derivedParameterIds(napiName, version);
}

const ParameterDefinition* MetaDataSource::storedDefinition(uint32_t id) const
{
    const auto it = m_storedById.find(id);
    return it == m_storedById.end() ? nullptr : it->second.definition;
}

const ParameterDefinition* MetaDataSource::derivedDefinition(uint32_t virtualBaseId) const
{
    const auto it = m_derivedById.find(virtualBaseId);
    return it == m_derivedById.end() ? nullptr : it->second.definition;
}

std::shared_ptr<const ParameterDefinition> MetaDataSource::sharedStoredDefinition(uint32_t id) const
{
    const auto it = m_storedById.find(id);
    return it == m_storedById.end() ? nullptr : it->second.shared;
}

std::shared_ptr<const ParameterDefinition> MetaDataSource::sharedDerivedDefinition(uint32_t virtualBaseId) const
{
    const auto it = m_derivedById.find(virtualBaseId);
    return it == m_derivedById.end() ? nullptr : it->second.shared;
}

const MetaDataSource& qdxSource()
{
    static const MetaDataSource source(KivoQDX::instance(), parameterDefinitionCache(),
                                       derivedParameterDefinitionCache());
    return source;
}

} // namespace Kivo::Store
