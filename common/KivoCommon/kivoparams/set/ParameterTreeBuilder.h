#pragma once

#include <memory>
#include <vector>

namespace Kivo {

class Parameter;
class TreeNodeSource;
class TreeSource;

// How a parameter set fills its tree: the set makes the TreeSource and hands
// it over with its parameters. Installed on the set (setTreeBuilder); a set
// without one keeps an empty tree.
//
// Thread affinity: the parameter set's thread.
class ParameterTreeBuilder
{
public:
    virtual ~ParameterTreeBuilder() = default;

    // The whole tree (home, chair log, modules, profiles and functions).
    virtual bool build(TreeSource& tree, const std::vector<std::shared_ptr<Parameter>>& parameters) = 0;
    // The parameter's node at its sorted place under parent.
    virtual bool insertParameterNode(TreeSource& tree, const std::shared_ptr<Parameter>& parameter,
                                     TreeNodeSource* parent) = 0;
};

} // namespace Kivo
