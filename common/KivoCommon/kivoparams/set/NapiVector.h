#pragma once

#include "KivoCommon/NapiTableData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Kivo::Store {

class MetaDataStore;
class Napi;
class NapiTable;

// One NAPI vector (the NAPIs of one module) of a parameter set's table. The
// store holds one record per distinct content (compared as a multiset); the
// table may list a record twice.
//
// Thread affinity: that of its parameter set; read under the set's mutex.
class NapiVector : public std::enable_shared_from_this<NapiVector>
{
public:
    // The store's record with equal content, else a new one (appended to the
    // store before its NAPIs are resolved).
    static std::shared_ptr<NapiVector> forNapiVector(MetaDataStore& store, const KivoComms::Blobs::NapiVector& value);

    MetaDataStore* store = nullptr;
    int32_t marketReleaseId = 0; // catalogue id of a vector with this content; 0 none
    std::vector<std::shared_ptr<Napi>> napis; // by identity; carries no meaning
    std::weak_ptr<NapiTable> table;

    void addNapi(KivoComms::Blobs::NapiData napi);
    void addNapi(const std::shared_ptr<Napi>& napi);
    // False for a name the vector does not list and for the version it has;
    // otherwise the new version comes in before the old one goes, so the
    // definitions of both stay.
    bool setNapiVersion(KivoComms::Blobs::NapiName name, uint8_t version);
    void removeNapi(KivoComms::Blobs::NapiData napi);
    void removeNapiByName(KivoComms::Blobs::NapiName name);
    void removeNapiAt(std::size_t index);
    // Sorted by NapiData order.
    KivoComms::Blobs::NapiVector toNapiVector() const;

    // Cascade: the table no longer lists the record.
    void detach();
    void remove_all();

private:
    void insertByIdentity(const std::shared_ptr<Napi>& napi);
};

bool operator==(const std::shared_ptr<NapiVector>& record, const KivoComms::Blobs::NapiVector& value);
bool operator!=(const std::shared_ptr<NapiVector>& record, const KivoComms::Blobs::NapiVector& value);
bool operator==(const NapiVector& a, const NapiVector& b);
bool operator!=(const NapiVector& a, const NapiVector& b);

} // namespace Kivo::Store
