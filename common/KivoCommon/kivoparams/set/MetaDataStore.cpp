#include "KivoCommon/kivoparams/set/MetaDataStore.h"

namespace Kivo::Store {

std::shared_ptr<MetaParameter> MetaDataStore::findMetaParameter(PId id) const
{
    for (const std::shared_ptr<MetaParameter>& meta : metaParameters) {
        if (!meta)
            continue;
        if ((id.isVirtual() ? meta->virtualBaseId() : meta->id()) == id.baseId())
            return meta;
    }
    return nullptr;
}

std::shared_ptr<MetaParameter> defaultMetaParameter()
{
    // A fresh record each time: parameters of sets on different threads
    // must not share one instance list.
    return std::make_shared<MetaParameter>();
}

std::shared_ptr<MetaParameter> findMetaParameter(const MetaParameter& through, PId id)
{
    return through.store ? through.store->findMetaParameter(id) : nullptr;
}

} // namespace Kivo::Store
