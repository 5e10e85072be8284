#pragma once

#include "KivoCommon/kivoparams/rules/RuleTerm.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

// The tree walks behind a rule term's combo boxes: paths to a virtual I/O,
// the pruning of a term's own tree copy, list entries under display names,
// and turning a chosen node back into a virtual I/O id. Every tree starts
// at a root no list shows, so the first shown level has paths of 2 nodes.
//
// Free functions; the name lookups run on the parameter set's thread.
namespace Kivo {
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

using SelectionPath = std::vector<const VirtualIOSelectionNode*>;

// Root to the first node (pre-order) whose vio is v; empty when none.
// v = 0 finds the node that stands for no condition or no output.
SelectionPath findPathToVio(const VirtualIOSelectionNode& root, uint16_t v);

// Post-order prunes of a tree copy; the root stays.
// Nodes above the user's access level (level 0 is open to all).
void pruneAccordingToAccessLevel(VirtualIOSelectionNode& root, int userLevel);
// The same, sparing the nodes whose id is on the path.
void pruneAccordingToAccessLevelButKeepCurrentSelection(VirtualIOSelectionNode& root, const SelectionPath& path,
                                                        int userLevel);
// Childless nodes without a vio.
void pruneDeadEnds(VirtualIOSelectionNode& root);
// The node that stands for no output (vio 0).
void pruneNoneOption(VirtualIOSelectionNode& root);

// The leaf reached by always taking the first child.
const VirtualIOSelectionNode& firstLeaf(const VirtualIOSelectionNode& node);
// The node's own vio when not used, else the first free one below it
// (depth first); none when every one is used.
std::optional<uint16_t> firstFreeVio(const VirtualIOSelectionNode& node, const std::set<uint16_t>& used);
// The first node (pre-order) with that id; null when none.
const VirtualIOSelectionNode* findNodeById(const VirtualIOSelectionNode& root, int32_t id);

// The node's name, completed for a user function ("<profile> → <function>"),
// a seating motion or a position from the set's name parameters.
QString selectionNodeDisplayName(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set);
RuleTermListEntry listEntry(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set);
// Entries of the node's children, in their order.
RuleTermList childEntries(const VirtualIOSelectionNode& node, const ParameterSet_ParameterInterface* set);
// Position of the entry with that id; -2 when none.
int32_t entryIndex(const RuleTermList& list, int32_t id);

} // namespace Kivo::ControlIO
