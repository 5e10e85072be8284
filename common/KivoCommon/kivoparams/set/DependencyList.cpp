#include "KivoCommon/kivoparams/set/DependencyList.h"

#include <algorithm>

namespace Kivo {

void DependencyList::addDependency(PId dependent, PId source)
{
    const auto found = m_index.find(key(source));
    if (found == m_index.end()) {
        m_index.emplace(key(source), m_entries.size());
        m_entries.push_back(Entry{source, {dependent}});
        return;
    }
    std::vector<PId>& dependents = m_entries[found->second].dependents;
    if (std::find(dependents.begin(), dependents.end(), dependent) == dependents.end())
        dependents.push_back(dependent);
}

const std::vector<PId>* DependencyList::dependentsOf(PId source) const
{
    const auto found = m_index.find(key(source));
    return found == m_index.end() ? nullptr : &m_entries[found->second].dependents;
}

bool DependencyList::dependsOn(PId dependent, PId source) const
{
    const std::vector<PId>* dependents = dependentsOf(source);
    return dependents && std::find(dependents->begin(), dependents->end(), dependent) != dependents->end();
}

void DependencyList::remove(PId id)
{
    const auto sameId = [id](const Entry& entry) { return entry.source == id; };
    const bool hadEntry = m_index.count(key(id)) != 0;
    if (hadEntry)
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(), sameId), m_entries.end());
    for (Entry& entry : m_entries)
        entry.dependents.erase(std::remove(entry.dependents.begin(), entry.dependents.end(), id),
                               entry.dependents.end());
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
                                              [dependentPattern](PId id) { return id.matches(dependentPattern); }),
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
        m_index.emplace(key(m_entries[i].source), i);
}

} // namespace Kivo
