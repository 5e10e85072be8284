#include "KivoCommon/kivoparams/set/DependencyList.h"

#include <algorithm>

namespace Kivo {

void DependencyList::addDependency(PId dependent, PId source)
{
    if (!m_pairs.insert(key(source), key(dependent)))
        return;
    const std::size_t found = m_index.find(key(source));
    if (found == Store::IdPositions::none) {
        m_index.insertFirst(key(source), m_entries.size());
        m_entries.push_back(Entry{source, {dependent}});
        return;
    }
    m_entries[found].dependents.push_back(dependent);
}

const std::vector<PId>* DependencyList::dependentsOf(PId source) const
{
    const std::size_t found = m_index.find(key(source));
    return found == Store::IdPositions::none ? nullptr : &m_entries[found].dependents;
}

bool DependencyList::dependsOn(PId dependent, PId source) const
{
    return m_pairs.contains(key(source), key(dependent));
}

void DependencyList::remove(PId id)
{
    const auto sameId = [id](const Entry& entry) { return entry.source == id; };
    const std::size_t entry = m_index.find(key(id));
    const bool hadEntry = entry != Store::IdPositions::none;
    if (hadEntry) {
        for (PId dependent : m_entries[entry].dependents)
            m_pairs.erase(key(id), key(dependent));
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), sameId), m_entries.end());
    }
    for (Entry& entry : m_entries) {
        if (m_pairs.erase(key(entry.source), key(id)))
            entry.dependents.erase(std::remove(entry.dependents.begin(), entry.dependents.end(), id),
                                   entry.dependents.end());
    }
    if (hadEntry)
        reindex();
}

void DependencyList::removeMatching(PId dependentPattern, PId sourcePattern)
{
    bool emptied = false;
    for (Entry& entry : m_entries) {
        if (!entry.source.matches(sourcePattern))
            continue;
        entry.dependents.erase(std::remove_if(entry.dependents.begin(), entry.dependents.end(),
                                              [&](PId id) {
                                                  if (!id.matches(dependentPattern))
                                                      return false;
                                                  m_pairs.erase(key(entry.source), key(id));
                                                  return true;
                                              }),
                               entry.dependents.end());
        emptied = emptied || entry.dependents.empty();
    }
    if (!emptied)
        return;
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [](const Entry& entry) { return entry.dependents.empty(); }),
                    m_entries.end());
    reindex();
}

void DependencyList::reindex()
{
    m_index.clear();
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index.insertFirst(key(m_entries[i].source), i);
}

} // namespace Kivo
