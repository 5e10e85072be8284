#pragma once

#include "KivoCommon/NapiData.h"

#include <memory>
#include <vector>

namespace Kivo::Store {

class MetaDataStore;
class MetaParameter;

// One NAPI (name and version) of a parameter set's table, with the
// definitions that its version brings: stored ones first, then derived ones,
// in the order the metadata database gives them.
//
// Thread affinity: that of its parameter set; read under the set's mutex.
class Napi : public std::enable_shared_from_this<Napi>
{
public:
    MetaDataStore* store = nullptr;
    KivoComms::Blobs::NapiData napi;
    std::vector<std::shared_ptr<MetaParameter>> metaParameters;
};

} // namespace Kivo::Store
