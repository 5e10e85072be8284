#pragma once

#include <algorithm>
#include <memory>
#include <vector>

namespace Kivo {

class Parameter;

// The parameters built on a metadata record, held weakly.
using InstanceList = std::vector<std::weak_ptr<Parameter>>;

// Drops the parameter from the list, together with any instance that no
// longer exists.
inline void removeInstance(InstanceList& instances, const Parameter* parameter)
{
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [parameter](const std::weak_ptr<Parameter>& instance) {
                                       const std::shared_ptr<Parameter> alive = instance.lock();
                                       return !alive || alive.get() == parameter;
                                   }),
                    instances.end());
}

} // namespace Kivo
