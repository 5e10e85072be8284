#pragma once

#include "KivoCommon/NapiTableData.h"

#include <QString>

#include <memory>
#include <vector>

namespace Kivo::Store {

class MetaDataStore;
class NapiVector;

// A parameter set's NAPI table: its vectors in table order. Removing the
// last entry of a vector cascades down to the NAPIs, the definitions and the
// parameters that nothing else requires.
//
// Thread affinity: that of its parameter set; edited under the set's mutex.
class NapiTable : public std::enable_shared_from_this<NapiTable>
{
public:
    explicit NapiTable(MetaDataStore* owner);
    ~NapiTable();

    // Installs the table in a store that has none (null when it has one):
    // vectors, NAPIs and definitions; MetaDataNotFoundException when the
    // database lacks a definition.
    static std::shared_ptr<NapiTable> create(MetaDataStore& store, const KivoComms::Blobs::NapiTableData& value);

    MetaDataStore* store = nullptr;
    std::vector<std::shared_ptr<NapiVector>> vectors;

    void addVector(const KivoComms::Blobs::NapiVector& value);
    void addVector(const std::shared_ptr<NapiVector>& vector);
    // The position of the new entry (clamped to the end).
    std::size_t insertVector(std::size_t position, const KivoComms::Blobs::NapiVector& value);
    void removeVectorAt(std::size_t index);
    void removeDuplicateVectors();
    void retainMarketRelease(const QString& marketReleaseName);
    std::size_t remove_all();
    // Leading byte 1, each entry's value in table order.
    KivoComms::Blobs::NapiTableData toNapiTableData() const;
};

bool operator==(const std::shared_ptr<NapiTable>& record, const KivoComms::Blobs::NapiTableData& value);
bool operator!=(const std::shared_ptr<NapiTable>& record, const KivoComms::Blobs::NapiTableData& value);
bool operator==(const NapiTable& a, const NapiTable& b);
bool operator!=(const NapiTable& a, const NapiTable& b);

} // namespace Kivo::Store
