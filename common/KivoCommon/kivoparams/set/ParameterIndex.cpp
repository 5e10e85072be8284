/*
 * Keeps a lazy map from parameter id to list position: each lookup first brings the map up to date
 * with the list, then checks the hit against the parameter itself.
 */
#include "KivoCommon/kivoparams/set/ParameterIndex.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

void ParameterIndex::refresh(const std::vector<std::shared_ptr<Parameter>>& list) const
{
    // A list shorter than the part already indexed has lost entries, so the stored positions no
    // longer hold.
    if (!m_valid || m_indexed > list.size()) {
        m_first.clear();
        m_first.reserve(list.size());
        m_indexed = 0;
        m_valid = true;
    }
    // With 5 indexed and 7 in the list, only positions 5 and 6 are read. Null entries are counted
    // but not indexed.
    for (; m_indexed < list.size(); ++m_indexed) {
        if (list[m_indexed])
            m_first.insertFirst(keyOf(list[m_indexed]->pid()), m_indexed);
    }
}

std::optional<std::size_t> ParameterIndex::find(const std::vector<std::shared_ptr<Parameter>>& list, PId id) const
{
    refresh(list);
    const std::size_t position = m_first.find(keyOf(id));
    if (position == Store::IdPositions::none)
        return std::nullopt;
    // A parameter whose id changed after it was indexed: rebuild once.
    if (position >= list.size() || !list[position] || list[position]->pid() != id) {
        m_valid = false;
        refresh(list);
        const std::size_t again = m_first.find(keyOf(id));
        if (again == Store::IdPositions::none)
            return std::nullopt;
        return again;
    }
    return position;
}

} // namespace Kivo
