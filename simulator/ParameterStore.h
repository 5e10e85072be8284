#pragma once

#include "simulator/StoreProfile.h"

#include "comms/messages/ByteVector.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/CentralDirectory.h"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace KivoChairSim {

// The simulated chair's parameter store: ID objects (a NAPI with the base ids
// of its parameters), value objects (the values of a NAPI for one function,
// function 0 for a chair-wide NAPI), scalar values, blobs, and the ids added
// one by one by first-generation writes. The central directory is made from
// that content whenever it is read, so it always agrees with it.
//
// Scalars are found under their full id; a scalar has a place when its base
// id lies in an ID object (prefix 1 for a chair-wide one, the function's for
// a per-function one) or was added by id. Every object counts against the
// capacity; an edit that would pass it is refused with StoreFull.
// Value type; not thread-safe (the chair's lock guards it).
class ParameterStore
{
public:
    // Programming-status and write-reply codes of store edits.
    enum Status : uint8_t {
        Accepted = 0x00,
        ExistingIdObject = 0x30,
        MissingObject = 0x34,
        StoreFull = 0x36,
        WriteV2Only = 0x50,
    };

    explicit ParameterStore(const StoreProfile& profile = {});

    // Reads.
    std::optional<uint32_t> scalar(uint32_t fullId) const;
    // As scalar, but an id with channel prefix 0 matches the base id under
    // any prefix (the lowest one held).
    std::optional<uint32_t> matchingScalar(uint32_t fullId) const;
    std::optional<KivoComms::ByteVector> blob(uint32_t fullId) const;
    KivoComms::Blobs::CentralDirectory directory() const;
    // The values of one NAPI group of a bulk read: function 0 asks the
    // chair-wide NAPI (prefix 1), any other function that function's values.
    std::vector<KivoComms::ScalarParameter> groupValues(uint8_t napiName, uint8_t function) const;
    // The values of one parameter search: (base id, value) pairs; function 0
    // the chair-wide object's, any other function the chair-wide ones, then
    // that function's.
    std::vector<KivoComms::ParameterSearchReply::Entry> searchValues(uint8_t napiName, uint8_t napiVersion,
                                                                      uint8_t function) const;

    // Edits.
    // Empties the store; its version (StoreProfile::StoreVersionId) stays.
    void clear();
    // The store's version as a Q15.16 word (3.0 and later: a version-3 store).
    void setVersion(uint32_t raw);
    Status addId(uint32_t fullId);
    Status addIds(uint8_t napiName, uint8_t napiVersion, int kind, const std::vector<uint32_t>& baseIds);
    Status removeObject(uint32_t wireId);
    // A value written to the store; napiName, when given, says which NAPI the
    // value belongs to.
    Status writeScalar(uint32_t fullId, uint32_t value, std::optional<uint8_t> napiName = std::nullopt);
    Status writeBlob(uint32_t fullId, KivoComms::ByteVector bytes);

    bool writeParamsV2Only() const { return m_writeParamsV2Only; }
    std::size_t objectCount() const;
    std::size_t capacity() const { return m_capacity; }

private:
    struct IdObject
    {
        uint8_t napiName = 0;
        uint8_t napiVersion = 0;
        int kind = StoreObject::ChairWide;
        std::vector<uint32_t> baseIds;
    };

    // The ID object holding the base id (of that NAPI when given).
    const IdObject* objectOf(uint32_t baseId, std::optional<uint8_t> napiName) const;
    bool hasRoom(std::size_t more) const;

    std::vector<IdObject> m_objects;
    std::set<std::pair<uint8_t, uint8_t>> m_values; // (NAPI name, function)
    std::map<uint32_t, uint32_t> m_scalars;
    std::map<uint32_t, KivoComms::ByteVector> m_blobs;
    std::set<uint32_t> m_addedIds;
    uint8_t m_versionMajor = 0;
    uint8_t m_versionMinor = 0;
    std::size_t m_capacity = 0;
    bool m_writeParamsV2Only = false;
};

} // namespace KivoChairSim
