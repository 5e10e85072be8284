#pragma once

#include <memory>

class KivoQDX;

namespace Kivo {

class ParameterSet_ParameterInterface;
class VirtualIOSelectionNode;

// The output selection trees a parameter set offers to its rule cells, cut
// from the metadata database's tree of the set's NAPI table:
//   full:         what this configuration can use (no outputs of missing
//                 or template functions, none on channels the set lacks);
//   event:        the full tree without outputs that only know state
//                 activation;
//   falling edge: the event tree without outputs on motion channels.
// Each cut also drops the categories it leaves empty; the root stays.
//
// Free functions; the thread of the parameter set (they read it and ask
// the metadata database on that thread).
namespace OutputSelectionTrees {

std::unique_ptr<VirtualIOSelectionNode> buildFull(const ParameterSet_ParameterInterface& set, KivoQDX& qdx);
std::unique_ptr<VirtualIOSelectionNode> buildEvent(const VirtualIOSelectionNode& full, KivoQDX& qdx);
std::unique_ptr<VirtualIOSelectionNode> buildFallingEdgeEvent(const VirtualIOSelectionNode& full, KivoQDX& qdx);

// Removes every node below the root that has neither children nor a
// virtual output.
void pruneEmptyCategories(VirtualIOSelectionNode& root);

} // namespace OutputSelectionTrees

} // namespace Kivo
