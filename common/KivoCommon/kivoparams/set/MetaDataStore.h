#pragma once

#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/MetaProfile.h"
#include "KivoCommon/kivoparams/values/PId.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"

#include <memory>
#include <vector>

namespace Kivo::Store {

// The metadata of one parameter set: its NAPIs, the definitions in use and
// the metaprofile records. Its lists own the records.
//
// Thread affinity: that of its parameter set, guarded by the set's recursive
// mutex.
class MetaDataStore
{
public:
    std::vector<std::shared_ptr<Napi>> napis;
    std::vector<std::shared_ptr<MetaParameter>> metaParameters;
    std::vector<std::shared_ptr<MetaProfile>> metaProfiles;

    // The record whose virtual base id (virtual id) or id (stored id) is the
    // id's base id; the prefix is ignored. Null when there is none.
    std::shared_ptr<MetaParameter> findMetaParameter(PId id) const;
};

// A fresh, unowned record with the default definition: what a parameter
// without metadata, or one that left its set, points to.
std::shared_ptr<MetaParameter> defaultMetaParameter();

// findMetaParameter of the store that owns the record; null for an unowned one.
std::shared_ptr<MetaParameter> findMetaParameter(const MetaParameter& through, PId id);

} // namespace Kivo::Store
