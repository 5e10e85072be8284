#include "comms/generators/ReadParamsGenerator.h"

#include "comms/generators/StoreIds.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <algorithm>

namespace KivoComms {

namespace {

constexpr uint8_t ReadScalars = 0x00;
constexpr uint8_t ReadOneBlob = 0x01;

} // namespace

ReadParamsGenerator::ReadParamsGenerator(std::vector<uint32_t> fullIds)
{
    for (uint32_t id : fullIds)
        (id & StoreIds::BlobBit ? m_blobIds : m_scalarIds).push_back(id);
}

bool ReadParamsGenerator::takeScalarReply()
{
    const std::unique_ptr<ReadParamsReply> reply = takeLastReply<ReadParamsReply>();
    if (!isReplyOk(reply)) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    if (reply->blobReply)
        return false;
    if (reply->entries.size() != m_asked.size()) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    for (std::size_t i = 0; i < reply->entries.size(); ++i) {
        const ReadParamsReply::Entry& entry = reply->entries[i];
        if (entry.status != 0 || entry.id != m_asked[i]) {
            fail(KivoTransaction::ReadGaveUp);
            return false;
        }
    }
    for (const ReadParamsReply::Entry& entry : reply->entries)
        m_results.addScalar(entry.id, entry.value);
    return true;
}

bool ReadParamsGenerator::takeBlobReply()
{
    const std::unique_ptr<ReadParamsReply> reply = takeLastReply<ReadParamsReply>();
    if (!isReplyOk(reply) || !reply->blobReply || reply->blobStatus != 0 || m_asked.size() != 1
        || reply->blobId != m_asked.front()) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    m_results.addBlob(reply->blobId, reply->blobData);
    return true;
}

bool ReadParamsGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError)
        return false;
    if (served->replyCount() > 0) {
        const bool taken = m_stage == Scalars ? takeScalarReply() : m_stage == Blobs ? takeBlobReply() : true;
        if (!taken)
            return false;
    }
    if (m_stage == Scalars) {
        if (m_scalarCursor < m_scalarIds.size()) {
            const std::size_t count = std::min<std::size_t>(ScalarsPerRequest, m_scalarIds.size() - m_scalarCursor);
            const auto first = m_scalarIds.begin() + m_scalarCursor;
            m_asked.assign(first, first + std::ptrdiff_t(count));
            m_scalarCursor += static_cast<uint32_t>(count);
            addRequest(std::make_unique<ReadParams>(ReadScalars, m_asked));
            return true;
        }
        m_stage = Blobs;
    }
    if (m_stage == Blobs) {
        if (m_blobCursor < m_blobIds.size()) {
            m_asked.assign(1, m_blobIds[m_blobCursor]);
            ++m_blobCursor;
            addRequest(std::make_unique<ReadParams>(ReadOneBlob, m_asked));
            return true;
        }
        m_stage = Done;
    }
    return true;
}

int ReadParamsGenerator::progress() const
{
    const uint32_t scalars = static_cast<uint32_t>(m_scalarIds.size());
    const uint32_t total = static_cast<uint32_t>(m_blobIds.size()) + (scalars > 0 ? scalars / 15 + 1 : 0);
    if (total <= 1)
        return -1;
    const uint32_t done = (m_scalarCursor > 0 ? m_scalarCursor / 15 + 1 : 0) + m_blobCursor;
    return static_cast<int>(uint64_t(done) * 100 / total);
}

} // namespace KivoComms
