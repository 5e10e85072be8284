#pragma once

#include "KivoCommon/kivoparams/set/IdPositions.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/MetaProfile.h"
#include "KivoCommon/kivoparams/set/NapiTable.h"
#include "KivoCommon/kivoparams/set/NapiVector.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"
#include "KivoCommon/kivoparams/values/PId.h"

#include <memory>
#include <vector>

namespace Kivo::Store {

class MetaDataSource;

// The metadata of one parameter set: its NAPI table, vectors and NAPIs, the
// definitions in use and the metaprofile records. Its lists own the records;
// the records point back to it with plain pointers, so a store is neither
// copied nor moved (clone() makes a separate copy).
//
// Edit metaParameters through appendMetaParameter and eraseMetaParameter (or
// call metaParametersChanged after another edit) so that the id index stays
// right; plain appends are picked up too.
//
// Thread affinity: that of its parameter set, guarded by the set's recursive
// mutex.
class MetaDataStore
{
public:
    // A null source means the program's (qdxSource()).
    explicit MetaDataStore(const MetaDataSource* source = nullptr);
    ~MetaDataStore();
    MetaDataStore(const MetaDataStore&) = delete;
    MetaDataStore& operator=(const MetaDataStore&) = delete;

    std::shared_ptr<NapiTable> table;
    std::vector<std::shared_ptr<NapiVector>> vectors;
    std::vector<std::shared_ptr<Napi>> napis;
    std::vector<std::shared_ptr<MetaParameter>> metaParameters;
    std::vector<std::shared_ptr<MetaProfile>> metaProfiles;

    const MetaDataSource& source() const;
    void setSource(const MetaDataSource* source) { m_source = source; }

    // The first record that matches the id (MetaParameter::matches); null
    // when there is none. O(1) on average.
    std::shared_ptr<MetaParameter> findMetaParameter(PId id) const;

    void appendMetaParameter(std::shared_ptr<MetaParameter> meta);
    // Erases every entry that is this record.
    void eraseMetaParameter(const MetaParameter* meta);
    // Stored before virtual, stored by id, virtual by virtual base id (stable).
    void sortMetaParameters();
    void metaParametersChanged() { m_indexValid = false; }

    // A separate store with the same table and the same definitions, to be
    // edited without touching this one (a migration that fails midway leaves
    // the original intact). The copy has no parameters and no metaprofiles.
    std::unique_ptr<MetaDataStore> clone() const;

private:
    void refreshIndex() const;

    const MetaDataSource* m_source = nullptr;
    mutable IdPositions m_byId;
    mutable IdPositions m_byVirtualBaseId;
    mutable std::size_t m_indexedCount = 0;
    mutable bool m_indexValid = false;
};

// A fresh, unowned record with the default definition: what a parameter
// without metadata, or one that left its set, points to.
std::shared_ptr<MetaParameter> defaultMetaParameter();

// findMetaParameter of the store; null for a null store.
std::shared_ptr<MetaParameter> findMetaParameter(const MetaDataStore* store, PId id);
// findMetaParameter of the store that owns the record; null for an unowned one.
std::shared_ptr<MetaParameter> findMetaParameter(const MetaParameter& through, PId id);

} // namespace Kivo::Store
