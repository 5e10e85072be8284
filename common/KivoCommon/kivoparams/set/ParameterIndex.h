#pragma once

#include "KivoCommon/kivoparams/set/IdPositions.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {

class Parameter;

// The position of the first parameter of a list with each (full id, virtual
// flag), so that lookups keep first-match order in O(1) on average. Appends
// extend it; any other change to the list marks it stale and the next lookup
// rebuilds it.
//
// Not thread-safe: its owner guards it together with the list.
class ParameterIndex
{
public:
    std::optional<std::size_t> find(const std::vector<std::shared_ptr<Parameter>>& list, PId id) const;
    void invalidate() { m_valid = false; }
    // Indexes the whole list now, so that a new list and its index can be
    // prepared outside the owner's lock and swapped in under it.
    void build(const std::vector<std::shared_ptr<Parameter>>& list)
    {
        m_valid = false;
        refresh(list);
    }

private:
    static uint64_t keyOf(PId id) { return uint64_t(id.fullId()) | (uint64_t(id.isVirtual()) << 32); }
    void refresh(const std::vector<std::shared_ptr<Parameter>>& list) const;

    mutable Store::IdPositions m_first;
    mutable std::size_t m_indexed = 0;
    mutable bool m_valid = false;
};

} // namespace Kivo
