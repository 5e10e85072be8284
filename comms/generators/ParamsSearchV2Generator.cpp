#include "comms/generators/ParamsSearchV2Generator.h"

#include "comms/generators/StoreIds.h"

#include <algorithm>

namespace KivoComms {

namespace {

bool groupBefore(const ReadParamsV2::NapiGroup& a, const ReadParamsV2::NapiGroup& b)
{
    return a.napiName < b.napiName || (a.napiName == b.napiName && a.function < b.function);
}

bool sameGroup(const ReadParamsV2::NapiGroup& a, const ReadParamsV2::NapiGroup& b)
{
    return a.napiName == b.napiName && a.function == b.function;
}

} // namespace

ParamsSearchV2Generator::ParamsSearchV2Generator(const Blobs::CentralDirectory& directory)
    : m_directory(directory)
{
    for (const Blobs::IdObject& object : directory.idObjects) {
        const uint8_t name = static_cast<uint8_t>(object.napi.name);
        if (object.kind == Blobs::IdObject::ChairWide) {
            m_groups.push_back({0, name});
            continue;
        }
        for (const Blobs::ValueObject& value : directory.valueObjects)
            if (uint32_t(value.napiName) == uint32_t(object.napi.name))
                m_groups.push_back({value.function, name});
    }
    std::sort(m_groups.begin(), m_groups.end(), groupBefore);
    m_groups.erase(std::unique(m_groups.begin(), m_groups.end(), sameGroup), m_groups.end());
    m_ids = StoreIds::blobsToRead(directory.blobs);
}

ParamsSearchV2Generator::ParamsSearchV2Generator(std::vector<uint32_t> fullIds)
    : m_ids(std::move(fullIds))
{
}

bool ParamsSearchV2Generator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    if (served->replyCount() > 0 && !processReply()) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    if (m_ids.empty() && m_groups.empty())
        return true;
    auto request = std::make_unique<ReadParamsV2>(std::move(m_ids));
    request->napiGroups = std::move(m_groups);
    m_ids.clear();
    m_groups.clear();
    m_requestedIds = request->ids;
    std::sort(m_requestedIds.begin(), m_requestedIds.end());
    addRequest(std::move(request));
    return true;
}

bool ParamsSearchV2Generator::processReply()
{
    const std::unique_ptr<ReadParamsReplyV2> reply = takeLastReply<ReadParamsReplyV2>();
    if (!isReplyOk(reply))
        return false;
    bool unasked = false;
    for (const BlobParameter& blob : reply->blobs) {
        unasked = unasked || !std::binary_search(m_requestedIds.begin(), m_requestedIds.end(), blob.id);
        m_results.addBlob(blob.id, blob.data);
    }
    m_results.scalars.reserve(m_results.scalars.size() + reply->scalars.size());
    for (const ScalarParameter& scalar : reply->scalars)
        m_results.addScalar(scalar.id, scalar.value);
    if (unasked || !reply->failedObjects.empty() || !reply->failedNapiGroups.empty())
        return false;
    m_results.sortScalars();
    return true;
}

} // namespace KivoComms
