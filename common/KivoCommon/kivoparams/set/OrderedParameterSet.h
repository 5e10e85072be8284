#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Kivo {

class Parameter;

// A set of parameters by identity that keeps insertion order, so that what
// is read out of it (the modified parameters a live update sends) does not
// depend on hashing.
//
// Not thread-safe, reads included (a read may close gaps): owned by the
// parameter set's thread.
class OrderedParameterSet
{
public:
    bool insert(const std::shared_ptr<Parameter>& parameter)
    {
        if (!parameter || !m_positions.emplace(parameter.get(), m_slots.size()).second)
            return false;
        m_slots.push_back(parameter);
        return true;
    }
    // Leaves a gap, closed at the next read of the order: a set marked saved
    // erases every member in turn, which a shifting list made quadratic.
    bool erase(const Parameter* parameter)
    {
        const auto found = m_positions.find(parameter);
        if (found == m_positions.end())
            return false;
        m_slots[found->second].reset();
        m_positions.erase(found);
        m_compact = false;
        // Gaps never outnumber the members for long.
        if (m_slots.size() > 2 * m_positions.size() + 16)
            compact();
        return true;
    }
    bool contains(const Parameter* parameter) const { return m_positions.count(parameter) != 0; }
    bool empty() const { return m_positions.empty(); }
    std::size_t size() const { return m_positions.size(); }
    void clear()
    {
        m_positions.clear();
        m_slots.clear();
        m_compact = true;
    }
    const std::vector<std::shared_ptr<Parameter>>& inOrder() const
    {
        if (!m_compact)
            compact();
        return m_slots;
    }

private:
    void compact() const
    {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i])
                continue;
            m_positions[m_slots[i].get()] = kept;
            if (kept != i)
                m_slots[kept] = std::move(m_slots[i]);
            ++kept;
        }
        m_slots.resize(kept);
        m_compact = true;
    }

    // Member -> its slot; the slots keep insertion order, with gaps while
    // not compact.
    mutable std::unordered_map<const Parameter*, std::size_t> m_positions;
    mutable std::vector<std::shared_ptr<Parameter>> m_slots;
    mutable bool m_compact = true;
};

} // namespace Kivo
