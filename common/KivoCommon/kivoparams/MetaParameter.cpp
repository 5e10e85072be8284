#include "KivoCommon/kivoparams/MetaParameter.h"

#include <algorithm>

namespace Kivo::Store {

MetaParameter::MetaParameter(MetaDataStore* owner, ParameterDefinition definitionRecord)
    : store(owner)
    , definition(std::move(definitionRecord))
{
}

void MetaParameter::addInstance(const std::shared_ptr<Parameter>& parameter)
{
    instances.push_back(parameter);
}

void MetaParameter::removeInstance(const Parameter* parameter)
{
    instances.erase(std::remove_if(instances.begin(), instances.end(),
                                   [parameter](const std::weak_ptr<Parameter>& instance) {
                                       const std::shared_ptr<Parameter> alive = instance.lock();
                                       return !alive || alive.get() == parameter;
                                   }),
                    instances.end());
}

} // namespace Kivo::Store
