/*
 * Holds the editable content of the simulated store and answers reads from it. A full id carries
 * its prefix in the top byte and its base id in the lower 24 bits. ID objects say which base ids
 * exist, value objects say for which functions, and the scalar map holds just the values written
 * or given by the profile, so a parameter that has a place but no value reads as 0. Edits that
 * need a new object ask hasRoom before they insert it, and report the outcome as a status.
 */
#include "simulator/ParameterStore.h"

#include "comms/messages/ParameterStoreChairSide.h"

#include <algorithm>

namespace KivoChairSim {

using KivoComms::ByteVector;
namespace Blobs = KivoComms::Blobs;

namespace {

// Bit 23 marks a blob and lies inside the base id, so masking with BaseMask keeps it: 0x01800006
// is a blob id with or without its prefix.
constexpr uint32_t BlobBit = 0x00800000;
constexpr uint32_t BaseMask = 0x00FFFFFF;
// First and second byte of a wire id that names a value object; see removeObject.
constexpr uint8_t ObjectFamily = 0x01;
constexpr uint8_t ValueObjectCode = 0x03;

uint8_t prefixOf(uint32_t fullId)
{
    return static_cast<uint8_t>(fullId >> 24);
}

// The base id is masked first, so a stray prefix in it cannot mix with the new one: prefix 2 and
// 0x01001234 give 0x02001234.
uint32_t fullId(uint8_t prefix, uint32_t baseId)
{
    return uint32_t(prefix) << 24 | (baseId & BaseMask);
}

// Chair-wide values live under prefix 1, a function's under its number.
uint8_t valuePrefix(uint8_t function)
{
    return function == 0 ? 1 : function;
}

} // namespace

// Value objects are derived from the profile's ID objects: one for each listed function of a
// per-function object, and one under function 0 for a chair-wide object that has base ids. The
// profile's content is not measured against the capacity here; the limit applies to later edits.
ParameterStore::ParameterStore(const StoreProfile& profile)
    : m_scalars(profile.scalars)
    , m_blobs(profile.blobs)
    , m_versionMajor(profile.directoryVersionMajor)
    , m_versionMinor(profile.directoryVersionMinor)
    , m_capacity(profile.capacity)
    , m_writeParamsV2Only(profile.writeParamsV2Only)
{
    for (const StoreObject& object : profile.objects) {
        m_objects.push_back(IdObject{object.napiName, object.napiVersion, object.kind, object.baseIds});
        if (object.kind == StoreObject::PerFunction) {
            for (uint8_t function : object.functions)
                m_values.emplace(object.napiName, function);
        } else if (!object.baseIds.empty()) {
            m_values.emplace(object.napiName, 0);
        }
    }
    m_blobs.erase(StoreProfile::DirectoryId); // always made from the content
}

// The base id is compared whole, so callers strip the prefix first. The first object in insertion
// order wins when several hold the same base id; napiName narrows the choice. The pointer leads
// into m_objects and is good only until that vector changes.
const ParameterStore::IdObject* ParameterStore::objectOf(uint32_t baseId, std::optional<uint8_t> napiName) const
{
    for (const IdObject& object : m_objects) {
        if (napiName && object.napiName != *napiName)
            continue;
        if (std::find(object.baseIds.begin(), object.baseIds.end(), baseId) != object.baseIds.end())
            return &object;
    }
    return nullptr;
}

// Tries the stored value, then the ids added one by one, then a place in an ID object. The last
// two give 0, so an empty result means the store has no such parameter, not that it was never
// written.
std::optional<uint32_t> ParameterStore::scalar(uint32_t id) const
{
    const auto found = m_scalars.find(id);
    if (found != m_scalars.end())
        return found->second;
    if (m_addedIds.count(id))
        return 0;
    const IdObject* object = objectOf(id & BaseMask, std::nullopt);
    if (!object)
        return std::nullopt;
    // Chair-wide values have prefix 1 in the id but function 0 in m_values, so the two must be
    // translated. For NAPI 5, id 0x02001234 of a per-function object needs the value object {5,
    // 2}; a chair-wide id needs prefix 1 and {5, 0}.
    const uint8_t prefix = prefixOf(id);
    const uint8_t function = object->kind == StoreObject::ChairWide ? 0 : prefix;
    if ((object->kind == StoreObject::ChairWide && prefix != 1) || !m_values.count({object->napiName, function}))
        return std::nullopt;
    return 0;
}

std::optional<uint32_t> ParameterStore::matchingScalar(uint32_t id) const
{
    if (prefixOf(id) != 0)
        return scalar(id);
    // The map runs in ascending full id with the prefix in the top byte, so the first match has
    // the lowest prefix: with 0x01000010 and 0x02000010 held, id 0x00000010 gets the value of the
    // former.
    for (const auto& [held, value] : m_scalars)
        if ((held & BaseMask) == (id & BaseMask))
            return value;
    return std::nullopt;
}

// A blob id that was added but not yet written gives nothing here, although the directory lists
// it; there is no default content as there is for scalars.
std::optional<ByteVector> ParameterStore::blob(uint32_t id) const
{
    if (id == StoreProfile::DirectoryId)
        return KivoComms::encodeCentralDirectory(directory());
    const auto found = m_blobs.find(id);
    if (found == m_blobs.end())
        return std::nullopt;
    return found->second;
}

Blobs::CentralDirectory ParameterStore::directory() const
{
    Blobs::CentralDirectory directory;
    directory.blobs.push_back(StoreProfile::DirectoryId);
    for (const auto& blob : m_blobs)
        directory.blobs.push_back(blob.first);
    // Of the ids added one by one, only blob ids are listed.
    for (uint32_t id : m_addedIds)
        if (id & BlobBit)
            directory.blobs.push_back(id);
    // An id can be both a stored blob and an added id, because addId does not look in m_blobs.
    // Sorting puts such twins side by side, which std::unique needs to drop one.
    std::sort(directory.blobs.begin(), directory.blobs.end());
    directory.blobs.erase(std::unique(directory.blobs.begin(), directory.blobs.end()), directory.blobs.end());
    for (const IdObject& object : m_objects)
        directory.idObjects.push_back(
            Blobs::IdObject{Blobs::NapiData{Blobs::NapiName(object.napiName), object.napiVersion}, object.kind});
    // Equality of two NAPIs is expressed through less-than both ways; the kind then decides, so
    // the order does not depend on the order of edits.
    std::sort(directory.idObjects.begin(), directory.idObjects.end(), [](const auto& a, const auto& b) {
        return a.napi < b.napi || (!(b.napi < a.napi) && a.kind < b.kind);
    });
    for (const auto& value : m_values)
        directory.valueObjects.push_back(Blobs::ValueObject{value.first, value.second});
    directory.versionMajor = m_versionMajor;
    directory.versionMinor = m_versionMinor;
    return directory;
}

std::vector<KivoComms::ScalarParameter> ParameterStore::groupValues(uint8_t napiName, uint8_t function) const
{
    // The set gives ascending ids and folds a base id that two versions of the NAPI share into one
    // entry.
    std::set<uint32_t> ids;
    for (const IdObject& object : m_objects) {
        if (object.napiName != napiName)
            continue;
        const bool chairWide = object.kind == StoreObject::ChairWide;
        // Functions 0 and 1 both map to prefix 1, so it is the kind of the object that tells a
        // chair-wide group from that of function 1. A per-function group also needs its value
        // object, or the result is empty.
        if (chairWide != (function == 0) || (!chairWide && !m_values.count({napiName, function})))
            continue;
        for (uint32_t base : object.baseIds)
            ids.insert(fullId(valuePrefix(function), base));
    }
    std::vector<KivoComms::ScalarParameter> values;
    for (uint32_t id : ids)
        values.push_back(KivoComms::ScalarParameter{id, scalar(id).value_or(0)});
    return values;
}

std::vector<KivoComms::ParameterSearchReply::Entry> ParameterStore::searchValues(uint8_t napiName,
                                                                                  uint8_t napiVersion,
                                                                                  uint8_t function) const
{
    std::vector<KivoComms::ParameterSearchReply::Entry> entries;
    for (const IdObject& object : m_objects) {
        if (object.napiName != napiName || object.napiVersion != napiVersion)
            continue;
        // Function 0 asks the chair-wide object alone, as in a bulk read.
        if (function == 0 && object.kind != StoreObject::ChairWide)
            continue;
        // Entries carry the bare base id, so the prefix serves the lookup alone. For function 2
        // and base id 0x10, a chair-wide object is read at 0x01000010 and a per-function one at
        // 0x02000010. No value object is required: parameters without a value are listed with 0.
        const uint8_t prefix = object.kind == StoreObject::ChairWide ? 1 : valuePrefix(function);
        for (uint32_t base : object.baseIds)
            entries.push_back({base, scalar(fullId(prefix, base)).value_or(0)});
    }
    return entries;
}

void ParameterStore::clear()
{
    // The store's version is its layout, not one of its values: it stays.
    const auto version = m_scalars.find(StoreProfile::StoreVersionId);
    // The value is copied out because clearing m_scalars invalidates the iterator.
    const std::optional<uint32_t> kept
        = version == m_scalars.end() ? std::nullopt : std::optional<uint32_t>(version->second);
    m_objects.clear();
    m_values.clear();
    m_scalars.clear();
    m_blobs.clear();
    m_addedIds.clear();
    if (kept)
        m_scalars[StoreProfile::StoreVersionId] = *kept;
}

// Bypasses the place check of writeScalar, so the version can be set even when no ID object holds
// its id.
void ParameterStore::setVersion(uint32_t raw)
{
    m_scalars[StoreProfile::StoreVersionId] = raw;
}

// Scalar values cost nothing themselves; their value object or added id is what counts. Two ID
// objects, three value objects, one blob and one added id make 7, and with a capacity of 8 one
// more still fits.
std::size_t ParameterStore::objectCount() const
{
    return m_objects.size() + m_values.size() + m_blobs.size() + m_addedIds.size();
}

bool ParameterStore::hasRoom(std::size_t more) const
{
    return objectCount() + more <= m_capacity;
}

ParameterStore::Status ParameterStore::addId(uint32_t id)
{
    // Tested before the room, so repeating an addition succeeds even in a full store.
    if (m_addedIds.count(id))
        return Accepted;
    if (!hasRoom(1))
        return StoreFull;
    m_addedIds.insert(id);
    return Accepted;
}

// An object with the same name, version and kind is extended in place, which needs no room, and
// ExistingIdObject is returned although the new base ids were taken over. No value object is made
// here; the first writeScalar for a function does that.
ParameterStore::Status ParameterStore::addIds(uint8_t napiName, uint8_t napiVersion, int kind,
                                              const std::vector<uint32_t>& baseIds)
{
    for (IdObject& object : m_objects) {
        if (object.napiName != napiName || object.napiVersion != napiVersion || object.kind != kind)
            continue;
        for (uint32_t base : baseIds)
            if (std::find(object.baseIds.begin(), object.baseIds.end(), base & BaseMask) == object.baseIds.end())
                object.baseIds.push_back(base & BaseMask);
        return ExistingIdObject;
    }
    if (!hasRoom(1))
        return StoreFull;
    IdObject object{napiName, napiVersion, kind, {}};
    for (uint32_t base : baseIds)
        object.baseIds.push_back(base & BaseMask);
    m_objects.push_back(std::move(object));
    return Accepted;
}

// The wire id is read as four bytes: family, code, NAPI name, and function or version. 0x01030502
// names the value object of NAPI 5 for function 2. Anything outside the object family is tried as
// a blob id.
ParameterStore::Status ParameterStore::removeObject(uint32_t wireId)
{
    const uint8_t family = static_cast<uint8_t>(wireId >> 24);
    const uint8_t code = static_cast<uint8_t>(wireId >> 16);
    const uint8_t name = static_cast<uint8_t>(wireId >> 8);
    const uint8_t low = static_cast<uint8_t>(wireId);
    // Finds the scalars to erase through the base ids in m_objects, so it must run before the ID
    // object itself is erased.
    auto dropValues = [this](uint8_t napiName, uint8_t function) {
        for (const IdObject& object : m_objects)
            if (object.napiName == napiName)
                for (uint32_t base : object.baseIds)
                    m_scalars.erase(fullId(valuePrefix(function), base));
        m_values.erase({napiName, function});
    };
    if (family == ObjectFamily && code == ValueObjectCode) {
        if (!m_values.count({name, low}))
            return MissingObject;
        dropValues(name, low);
        return Accepted;
    }
    if (family == ObjectFamily && (code == StoreObject::ChairWide || code == StoreObject::PerFunction)) {
        const auto found = std::find_if(m_objects.begin(), m_objects.end(), [&](const IdObject& object) {
            return object.napiName == name && object.napiVersion == low && object.kind == code;
        });
        if (found == m_objects.end())
            return MissingObject;
        // Values of a NAPI no ID object holds any more go with it.
        std::vector<std::pair<uint8_t, uint8_t>> orphans;
        // Collected into a copy because dropValues erases from m_values, which must not happen
        // while the loop walks it.
        for (const auto& value : m_values)
            if (value.first == name)
                orphans.push_back(value);
        // Values belong to a NAPI name, not to a version or kind, so they stay as long as another
        // ID object of that name remains.
        const bool lastOfItsName = std::count_if(m_objects.begin(), m_objects.end(),
                                                 [name](const IdObject& o) { return o.napiName == name; })
            == 1;
        if (lastOfItsName)
            for (const auto& value : orphans)
                dropValues(value.first, value.second);
        m_objects.erase(std::find_if(m_objects.begin(), m_objects.end(), [&](const IdObject& object) {
            return object.napiName == name && object.napiVersion == low && object.kind == code;
        }));
        return Accepted;
    }
    if ((wireId & BlobBit) && wireId != StoreProfile::DirectoryId) {
        // The sum makes both erasures run; a short-circuit "or" would leave the added id behind
        // when the blob was found.
        const bool had = m_blobs.erase(wireId) + m_addedIds.erase(wireId) > 0;
        return had ? Accepted : MissingObject;
    }
    return MissingObject;
}

ParameterStore::Status ParameterStore::writeScalar(uint32_t id, uint32_t value, std::optional<uint8_t> napiName)
{
    if (id & BlobBit)
        return MissingObject;
    const uint8_t prefix = prefixOf(id);
    if (const IdObject* object = objectOf(id & BaseMask, napiName); object && prefix != 0) {
        const bool chairWide = object->kind == StoreObject::ChairWide;
        if (chairWide && prefix != 1)
            return MissingObject;
        const std::pair<uint8_t, uint8_t> valueObject{object->napiName, chairWide ? uint8_t(0) : prefix};
        if (!m_values.count(valueObject)) {
            // The first value for a function creates its value object and takes one place. Writing
            // 0x03000010 for a per-function NAPI 5 adds {5, 3}; further values for function 3 then
            // need no room.
            if (!hasRoom(1))
                return StoreFull;
            m_values.insert(valueObject);
        }
    } else if (!m_addedIds.count(id) && !m_scalars.count(id)) {
        return MissingObject;
    }
    m_scalars[id] = value;
    return Accepted;
}

ParameterStore::Status ParameterStore::writeBlob(uint32_t id, ByteVector bytes)
{
    if (!(id & BlobBit) || id == StoreProfile::DirectoryId)
        return MissingObject;
    // Room is needed just for an id new to the store. An added id that receives its content moves
    // from m_addedIds to m_blobs, so the object count stays the same.
    if (!m_blobs.count(id) && !m_addedIds.count(id) && !hasRoom(1))
        return StoreFull;
    m_addedIds.erase(id);
    m_blobs[id] = std::move(bytes);
    return Accepted;
}

} // namespace KivoChairSim
