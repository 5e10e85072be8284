#pragma once

#include "KivoCommon/CentralDirectory.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace Kivo {

namespace Store {
class MetaDataSource;
class MetaDataStore;
} // namespace Store

// One group of an id list that a V3 write adds to the chair's store: up to
// 15 parameter base ids from the first slot, the rest 0.
struct WriteV3IdGroup
{
    KivoComms::Blobs::NapiData napi;
    int32_t kind = KivoComms::Blobs::IdObject::ChairWide;
    std::array<uint32_t, 15> ids{};
};

bool operator==(const WriteV3IdGroup& a, const WriteV3IdGroup& b);
bool operator!=(const WriteV3IdGroup& a, const WriteV3IdGroup& b);

// What a V3 write changes in the chair's store: the objects to remove and the
// id lists to add, each list sorted in the directory's order.
//
// Value type, reentrant.
struct WriteV3Plan
{
    std::vector<uint32_t> blobsToRemove;
    std::vector<KivoComms::Blobs::ValueObject> valueToRemove;
    std::vector<KivoComms::Blobs::IdObject> idsToRemove;
    std::vector<WriteV3IdGroup> idsToAdd;

    // The entries of all four lists together.
    std::size_t actionCount() const;
    // Four lines, "blobsToRemove: " ... "idsToAdd: ", no line feed after the last.
    QString report() const;
};

bool operator==(const WriteV3Plan& a, const WriteV3Plan& b);
bool operator!=(const WriteV3Plan& a, const WriteV3Plan& b);

// The directory the store's definitions need (version 0.0), sorted and
// without repeats. The caller holds the set's mutex while the store is walked.
KivoComms::Blobs::CentralDirectory collectStoreObjects(const Store::MetaDataStore& store);

// present: what the chair reported (empty to rebuild its store); wanted: from
// collectStoreObjects. The id lists to add come from the source's stored ids
// and definitions (null: the program's metadata).
WriteV3Plan planWriteV3(const KivoComms::Blobs::CentralDirectory& present,
                        const KivoComms::Blobs::CentralDirectory& wanted,
                        const Store::MetaDataSource* source = nullptr);

} // namespace Kivo
