#pragma once

#include "KivoCommon/NapiData.h"

#include <memory>
#include <vector>

namespace Kivo::Store {

class MetaDataStore;
class MetaParameter;
class NapiVector;

// One NAPI (name and version) of a parameter set's table, with the
// definitions that its version brings: stored ones first, then derived ones,
// in the order the metadata database gives them.
//
// Thread affinity: that of its parameter set; read under the set's mutex.
class Napi : public std::enable_shared_from_this<Napi>
{
public:
    // The store's record with that name and version, else a new one with
    // its definitions (MetaDataNotFoundException when one is missing; the
    // new record stays in the store then).
    static std::shared_ptr<Napi> forNapiData(MetaDataStore& store, KivoComms::Blobs::NapiData napi);

    MetaDataStore* store = nullptr;
    KivoComms::Blobs::NapiData napi;
    std::vector<std::weak_ptr<NapiVector>> vectors;
    std::vector<std::shared_ptr<MetaParameter>> metaParameters;

    // Cascade: the vector no longer lists this NAPI; with no vector left the
    // record leaves the store and lets go of its definitions.
    void removeVector(const NapiVector* vector);
    void remove_all();
};

bool operator==(const std::shared_ptr<Napi>& record, const KivoComms::Blobs::NapiData& value);
bool operator!=(const std::shared_ptr<Napi>& record, const KivoComms::Blobs::NapiData& value);

} // namespace Kivo::Store
