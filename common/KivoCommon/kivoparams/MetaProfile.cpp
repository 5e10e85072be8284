#include "KivoCommon/kivoparams/MetaProfile.h"

#include <algorithm>

namespace Kivo::Store {

void MetaProfile::addInstance(const std::shared_ptr<Parameter>& parameter)
{
    instances.push_back(parameter);
}

void MetaProfile::removeInstance(const Parameter* parameter)
{
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [parameter](const std::weak_ptr<Parameter>& instance) {
                                       const std::shared_ptr<Parameter> alive = instance.lock();
                                       return !alive || alive.get() == parameter;
                                   }),
                    instances.end());
}

} // namespace Kivo::Store
