#pragma once

#include "KivoCommon/kivoparams/values/PId.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>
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
    struct Pair
    {
        uint64_t source;
        uint64_t dependent;
        bool operator==(const Pair& other) const { return source == other.source && dependent == other.dependent; }
    };
    struct PairHash
    {
        std::size_t operator()(const Pair& pair) const
        {
            return std::hash<uint64_t>()(pair.source * 0x9E3779B97F4A7C15ull ^ pair.dependent);
        }
    };
    static Pair pair(PId source, PId dependent) { return {key(source), key(dependent)}; }
    void reindex();

    std::vector<Entry> m_entries;
    std::unordered_map<uint64_t, std::size_t> m_index; // source key -> entry
    // Every (source, dependent) listed: a source with many dependents adds
    // each without searching its list.
    std::unordered_set<Pair, PairHash> m_pairs;
};

} // namespace Kivo
