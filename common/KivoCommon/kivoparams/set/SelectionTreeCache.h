#pragma once

#include <array>
#include <cstddef>
#include <memory>

namespace Kivo {

class VirtualIOSelectionNode;

// The parameter set's three output selection trees (full, event and
// falling-edge event), built on demand by their getters and released as a
// whole whenever a parameter of the set changes, so that the next request
// builds them from the current state.
//
// Not thread-safe: the parameter set's thread only.
class SelectionTreeCache
{
public:
    enum class Kind : std::size_t { Full = 0, Event = 1, FallingEdgeEvent = 2 };

    SelectionTreeCache();
    ~SelectionTreeCache();
    SelectionTreeCache(const SelectionTreeCache&) = delete;
    SelectionTreeCache& operator=(const SelectionTreeCache&) = delete;

    // Null while the slot is empty.
    const VirtualIOSelectionNode* tree(Kind kind) const { return m_slots[std::size_t(kind)].get(); }
    const VirtualIOSelectionNode* store(Kind kind, std::unique_ptr<VirtualIOSelectionNode> tree);
    void release();
    bool isEmpty() const;

private:
    std::array<std::unique_ptr<VirtualIOSelectionNode>, 3> m_slots;
};

} // namespace Kivo
