#pragma once

#include <QByteArray>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Kivo {

class VirtualIOSelectionNode;

// The parameter set's three output selection trees (full, event and
// falling-edge event), built on demand by their getters. A tree is kept for
// the inputs it was built from: the set's user profile table and its
// parameters (counted by the generation, which the set moves on each change
// of either) and its NAPI table (compared as bytes). A request with other
// inputs builds the tree again; any other change of the set keeps it, so a
// rule edit that reaches a thousand rule cells builds each tree once.
//
// Not thread-safe: the parameter set's thread only.
class SelectionTreeCache
{
public:
    enum class Kind : std::size_t { Full = 0, Event = 1, FallingEdgeEvent = 2 };

    struct Key
    {
        uint64_t generation = 0;
        QByteArray napiTable;

        bool operator==(const Key& other) const
        {
            return generation == other.generation && napiTable == other.napiTable;
        }
    };

    SelectionTreeCache();
    ~SelectionTreeCache();
    SelectionTreeCache(const SelectionTreeCache&) = delete;
    SelectionTreeCache& operator=(const SelectionTreeCache&) = delete;

    // Null while the slot is empty or holds a tree of other inputs.
    const VirtualIOSelectionNode* tree(Kind kind, const Key& key) const;
    const VirtualIOSelectionNode* store(Kind kind, const Key& key, std::unique_ptr<VirtualIOSelectionNode> tree);
    // The user profile table or the set's parameters changed.
    void inputsChanged() { ++m_generation; }
    uint64_t generation() const { return m_generation; }
    // Trees stored since construction: how often one had to be built.
    uint64_t builds() const { return m_builds; }
    void release();
    bool isEmpty() const;

    // A rule cell's tree for a new term, made by make from base (one of this
    // cache's trees or the metadata reader's, which lives as long as the
    // process), for the user level and kind the cell asks with. Every cell
    // of the set that asks alike shares it while no tree of this cache is
    // built again: a new one may take an old one's place in memory.
    using SharedTree = std::shared_ptr<const VirtualIOSelectionNode>;
    SharedTree newTermTree(const VirtualIOSelectionNode& base, int userLevel, bool output,
                           const std::function<std::unique_ptr<VirtualIOSelectionNode>()>& make);

private:
    struct Slot
    {
        Key key;
        std::unique_ptr<VirtualIOSelectionNode> tree;
    };

    struct NewTermTree
    {
        const VirtualIOSelectionNode* base = nullptr;
        int userLevel = 0;
        bool output = false;
        SharedTree tree;
    };

    std::array<Slot, 3> m_slots;
    std::vector<NewTermTree> m_newTermTrees; // made since build m_newTermBuilds
    uint64_t m_newTermBuilds = 0;
    uint64_t m_generation = 0;
    uint64_t m_builds = 0;
};

} // namespace Kivo
