#include "KivoCommon/kivoparams/set/MetaProfile.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MetaDataStore.h"

#include <algorithm>

namespace Kivo::Store {

std::shared_ptr<MetaProfile> MetaProfile::forParameter(MetaDataStore& store, const std::shared_ptr<Parameter>& parameter)
{
    const ParameterDefinition& definition = parameter->metaData();
    const uint8_t prefix = parameter->pid().prefix();
    // A store holds one record per (profile id, prefix), made when missing;
    // a fill adds the parameters of one record together, so the search
    // starts at the newest.
    const auto& records = store.metaProfiles;
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        const std::shared_ptr<MetaProfile>& profile = *it;
        if (profile && profile->prefix == prefix && profile->profileId == definition.profileId)
            return profile;
    }
    auto made = std::make_shared<MetaProfile>();
    made->store = &store;
    made->sortOrder = definition.profileSortOrder;
    made->name = definition.profileName;
    made->profileId = definition.profileId;
    made->prefix = prefix;
    store.metaProfiles.push_back(made);
    return made;
}

void MetaProfile::removeInstance(const Parameter* parameter)
{
    Kivo::removeInstance(instances, parameter);
    if (!instances.empty() || !store)
        return;
    auto& list = store->metaProfiles;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const std::shared_ptr<MetaProfile>& p) { return p.get() == this; }),
               list.end());
}

} // namespace Kivo::Store
