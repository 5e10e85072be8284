/*
 * Keeps the registers in two maps, scalars and blobs, and serves bulk reads and writes from them.
 * The set of ids is fixed at construction: a write changes values but adds no register. The
 * parameter table is absent from the blob map, so read and blob test for its id before they search
 * there.
 */
#include "simulator/RegisterBank.h"

#include <algorithm>

namespace KivoChairSim {

using namespace KivoComms;

RegisterBank::RegisterBank(const RegisterBankProfile& profile)
    : m_scalars(profile.scalars)
    , m_blobs(profile.blobs)
    , m_tableTail(profile.tableTail)
{
    // The table is made, never stored.
    m_blobs.erase(ParameterTableId);
}

ByteVector RegisterBank::parameterTable() const
{
    std::vector<uint32_t> ids;
    for (const auto& [id, value] : m_scalars)
        ids.push_back(id);
    for (const auto& [id, bytes] : m_blobs)
        ids.push_back(id);
    // Each map is in ascending order, but the two lists joined are not.
    std::sort(ids.begin(), ids.end());
    ByteVector table;
    table.reserve(4 * ids.size() + m_tableTail.size());
    // Lowest byte first: 0x013FF082 becomes 82 F0 3F 01.
    for (uint32_t id : ids)
        for (int shift = 0; shift < 32; shift += 8)
            table.push_back(static_cast<uint8_t>(id >> shift));
    table.insert(table.end(), m_tableTail.begin(), m_tableTail.end());
    return table;
}

// Within each list the answers keep the order of the request, and an id asked twice is answered
// twice. An id held in both maps is answered as a blob.
BulkReadLists RegisterBank::read(const std::vector<uint32_t>& ids) const
{
    BulkReadLists lists;
    for (uint32_t id : ids) {
        if (id == ParameterTableId)
            lists.blobs.push_back(BlobParameter{id, parameterTable()});
        else if (const auto found = m_blobs.find(id); found != m_blobs.end())
            lists.blobs.push_back(BlobParameter{id, found->second});
        else if (const auto value = m_scalars.find(id); value != m_scalars.end())
            lists.scalars.push_back(ScalarParameter{id, value->second});
        else
            lists.failedObjects.push_back(FailedObject{NoSuchRegister, id});
    }
    return lists;
}

QvkWriteRegistersResponse RegisterBank::write(const QvkWriteRegistersRequest& request)
{
    QvkWriteRegistersResponse reply;
    // Every item is checked before the first assignment, which is what makes the write whole or
    // nothing. The closing id must be a scalar register, though its value is not changed.
    const bool known = std::all_of(request.blobs.begin(), request.blobs.end(),
                                   [this](const BlobParameter& b) { return m_blobs.count(b.id) > 0; })
        && std::all_of(request.scalars.begin(), request.scalars.end(),
                       [this](const ScalarParameter& s) { return m_scalars.count(s.id) > 0; })
        && m_scalars.count(request.finalId) > 0;
    if (!known) {
        reply.statusCode = UnknownRegister;
        return reply;
    }
    for (const BlobParameter& blob : request.blobs)
        m_blobs[blob.id] = blob.data;
    for (const ScalarParameter& scalar : request.scalars)
        m_scalars[scalar.id] = scalar.value;
    m_lastFinalId = request.finalId;
    // The closing item counts too: two blobs and three scalars give 6.
    reply.processed = static_cast<int32_t>(request.blobs.size() + request.scalars.size() + 1);
    reply.statusCode = Accepted;
    return reply;
}

std::optional<uint32_t> RegisterBank::scalar(uint32_t fullId) const
{
    const auto found = m_scalars.find(fullId);
    return found == m_scalars.end() ? std::nullopt : std::optional<uint32_t>(found->second);
}

std::optional<ByteVector> RegisterBank::blob(uint32_t fullId) const
{
    if (fullId == ParameterTableId)
        return parameterTable();
    const auto found = m_blobs.find(fullId);
    return found == m_blobs.end() ? std::nullopt : std::optional<ByteVector>(found->second);
}

} // namespace KivoChairSim
