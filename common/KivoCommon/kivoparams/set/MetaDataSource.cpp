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
    // emplace keeps the first of equal ids: lookups answer the first in list order.
    for (std::size_t i = 0; i < m_stored->size(); ++i)
        m_storedById.emplace((*m_stored)[i].id, i);
    for (std::size_t i = 0; i < m_derived->size(); ++i)
        m_derivedById.emplace((*m_derived)[i].virtualBaseId, i);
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
    return it == m_storedById.end() ? nullptr : &(*m_stored)[it->second];
}

const ParameterDefinition* MetaDataSource::derivedDefinition(uint32_t virtualBaseId) const
{
    const auto it = m_derivedById.find(virtualBaseId);
    return it == m_derivedById.end() ? nullptr : &(*m_derived)[it->second];
}

const MetaDataSource& qdxSource()
{
    static const MetaDataSource source(KivoQDX::instance(), parameterDefinitionCache(),
                                       derivedParameterDefinitionCache());
    return source;
}

} // namespace Kivo::Store
