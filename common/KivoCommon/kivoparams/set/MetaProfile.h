#pragma once

#include "KivoCommon/kivoparams/set/InstanceList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo {
class Parameter;
}

namespace Kivo::Store {

class MetaDataStore;

// The profile-level record of one (metaprofile, channel prefix) in use in a
// parameter set, with the parameters that belong to it (weakly).
//
// Thread affinity: that of its parameter set.
class MetaProfile : public std::enable_shared_from_this<MetaProfile>
{
public:
    // The store's record for the parameter's profile id and prefix, else a
    // new one appended to the store.
    static std::shared_ptr<MetaProfile> forParameter(MetaDataStore& store, const std::shared_ptr<Parameter>& parameter);

    MetaDataStore* store = nullptr;
    int32_t sortOrder = 0;
    QString name;           // translated profile name
    uint32_t profileId = 0; // metaprofile id
    uint8_t prefix = 0;
    InstanceList instances;

    void addInstance(const std::shared_ptr<Parameter>& parameter) { instances.push_back(parameter); }
    // Drops the parameter, and any instance that no longer exists; the
    // record leaves its store when none is left.
    void removeInstance(const Parameter* parameter);
};

} // namespace Kivo::Store
