#pragma once

#include "KivoCommon/qdx/ParameterDefinition.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class KivoQDX;

namespace Kivo::Store {

// Where a metadata store takes its definitions from: the parameter ids of a
// NAPI version and the definitions by id, with the lookups indexed so that a
// store of a few thousand records is built without scanning the lists.
//
// The process-wide source (qdxSource) reads KivoQDX::instance() and the
// process-wide definition lists; a source over another reader (tests,
// benchmarks) reads that reader's lists once when it is made. After
// construction a source is read-only and may be read from any thread.
class MetaDataSource
{
public:
    // Reads both definition lists of the reader now.
    explicit MetaDataSource(KivoQDX& qdx);
    // Over lists that outlive the source.
    MetaDataSource(KivoQDX& qdx, const ParameterDefinitions& stored, const ParameterDefinitions& derived);
    MetaDataSource(const MetaDataSource&) = delete;
    MetaDataSource& operator=(const MetaDataSource&) = delete;

    std::vector<int32_t> storedParameterIds(uint8_t napiName, uint8_t version) const;
    std::vector<int32_t> derivedParameterIds(uint8_t napiName, uint8_t version) const;
    // The first definition of the list with that id (virtual base id for the
    // derived list); null when there is none.
    const ParameterDefinition* storedDefinition(uint32_t id) const;
    const ParameterDefinition* derivedDefinition(uint32_t virtualBaseId) const;
    // The same definitions as immutable records that the stores' records
    // share instead of copying (they may outlive the source).
    std::shared_ptr<const ParameterDefinition> sharedStoredDefinition(uint32_t id) const;
    std::shared_ptr<const ParameterDefinition> sharedDerivedDefinition(uint32_t virtualBaseId) const;
    // The reader behind the lists, for the queries a set runs on its metadata.
    KivoQDX& qdx() const { return m_qdx; }

private:
    void index();

    KivoQDX& m_qdx;
    ParameterDefinitions m_ownStored;
    ParameterDefinitions m_ownDerived;
    const ParameterDefinitions* m_stored = nullptr;
    const ParameterDefinitions* m_derived = nullptr;
    struct Indexed
    {
        const ParameterDefinition* definition;
        std::shared_ptr<const ParameterDefinition> shared;
    };
    std::unordered_map<uint32_t, Indexed> m_storedById;
    std::unordered_map<uint32_t, Indexed> m_derivedById;
};

// The program's source: KivoQDX::instance() and its cached definition lists,
// made on first use (thread-safe).
const MetaDataSource& qdxSource();

} // namespace Kivo::Store
