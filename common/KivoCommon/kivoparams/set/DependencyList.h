#pragma once

#include "KivoCommon/kivoparams/set/DependencyPairSet.h"
#include "KivoCommon/kivoparams/set/IdPositions.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>
#include <vector>

namespace Kivo {

// Which parameters re-evaluate when a parameter changes: one entry per
// source id with its dependents, in the order they were added. Ids compare
// by full id and virtual flag and may name parameters that do not exist.
//
// Not thread-safe: the parameter set's thread only.
class DependencyList
{
public:
    struct Entry
    {
        PId source;
        std::vector<PId> dependents;
    };

    // Appends dependent to source's entry (made when missing) unless listed.
    void addDependency(PId dependent, PId source);
    // Null when source has no entry.
    const std::vector<PId>* dependentsOf(PId source) const;
    bool dependsOn(PId dependent, PId source) const;
    // The id's entry as source, and the id in every dependents list.
    void remove(PId id);
    // From every entry whose source matches sourcePattern, the dependents
    // that match dependentPattern (PId::matches); entries left without
    // dependents go.
    void removeMatching(PId dependentPattern, PId sourcePattern);
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    static uint64_t key(PId id) { return uint64_t(id.fullId()) | uint64_t(id.isVirtual()) << 32; }
    void reindex();

    std::vector<Entry> m_entries;
    Store::IdPositions m_index; // source key -> entry
    // Every (source, dependent) listed: a source with many dependents adds
    // each without searching its list.
    DependencyPairSet m_pairs;
};

} // namespace Kivo
