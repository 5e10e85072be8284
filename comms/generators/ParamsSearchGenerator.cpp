#include "comms/generators/ParamsSearchGenerator.h"

#include "comms/generators/StoreIds.h"
#include "comms/messages/ParameterStoreMessages.h"

#include "KivoCommon/LogCategories.h"

#include <QString>

#include <algorithm>

namespace KivoComms {

namespace {

const char* const processName = "KivoComms::ParamsSearchGenerator::processReceived";
constexpr uint8_t ReadOneBlob = 0x01;

} // namespace

bool ParamsSearchGenerator::takeDirectory()
{
    const std::unique_ptr<ReadParamsReply> reply = takeLastReply<ReadParamsReply>();
    if (!isReplyOk(reply) || !reply->blobReply || reply->blobStatus != 0
        || reply->blobId != StoreIds::CentralDirectoryId)
        return false;
    bool ok = false;
    Blobs::CentralDirectory directory = Blobs::CentralDirectory::decode(reply->blobData, &ok);
    if (!ok)
        return false;
    qCDebug(logTransport()).noquote() << kivoTag(processName, 169)
                                      << QString::fromStdString(Blobs::CentralDirectory::toString(&directory));
    for (const Blobs::IdObject& object : directory.idObjects) {
        if (object.kind == Blobs::IdObject::ChairWide) {
            m_searches.push_back({object.napi, 0});
            continue;
        }
        for (const Blobs::ValueObject& value : directory.valueObjects)
            if (uint32_t(value.napiName) == uint32_t(object.napi.name))
                m_searches.push_back({object.napi, value.function});
    }
    std::sort(m_searches.begin(), m_searches.end(), [](const SearchEntry& a, const SearchEntry& b) {
        return a.napi < b.napi || (a.napi == b.napi && a.function < b.function);
    });
    m_searches.erase(std::unique(m_searches.begin(), m_searches.end(),
                                 [](const SearchEntry& a, const SearchEntry& b) {
                                     return a.napi == b.napi && a.function == b.function;
                                 }),
                     m_searches.end());
    m_blobIds = StoreIds::blobsToRead(directory.blobs);
    m_directory = std::move(directory);
    return true;
}

int ParamsSearchGenerator::processReceived()
{
    switch (m_stage) {
    case Directory:
        return takeDirectory() ? 0 : 1;
    case Search: {
        const std::unique_ptr<ParameterSearchReply> reply = takeLastReply<ParameterSearchReply>();
        if (!isReplyOk(reply))
            return 1;
        const uint32_t prefix = m_currentFunction == 0 ? 1 : m_currentFunction;
        for (const ParameterSearchReply::Entry& entry : reply->parameters) {
            const uint32_t base = entry.index & StoreIds::BaseIdMask;
            if (m_currentFunction == 0)
                m_chairWideIds.insert(base);
            else if (m_chairWideIds.count(base) != 0)
                continue;
            m_results.addScalar(prefix << 24 | base, entry.value);
        }
        if (reply->moreToCome) {
            addRequest(std::make_unique<ParameterSearchNext>());
            return 2;
        }
        return 0;
    }
    case BlobReads: {
        const std::unique_ptr<ReadParamsReply> reply = takeLastReply<ReadParamsReply>();
        if (!isReplyOk(reply) || !reply->blobReply || reply->blobStatus != 0 || m_blobCursor == 0
            || reply->blobId != m_blobIds[m_blobCursor - 1])
            return 1;
        qCDebug(logTransport()).noquote() << kivoTag(processName, 209) << "processing blob index" << reply->blobId;
        m_results.addBlob(reply->blobId, reply->blobData);
        return 0;
    }
    default:
        return 1;
    }
}

bool ParamsSearchGenerator::sendNext()
{
    if (m_stage == Directory) {
        if (!m_directory) {
            addRequest(std::make_unique<ReadParams>(ReadOneBlob, std::vector<uint32_t>{StoreIds::CentralDirectoryId}));
            return true;
        }
        m_stage = Search;
    }
    if (m_stage == Search) {
        if (m_searchCursor < m_searches.size()) {
            const SearchEntry& entry = m_searches[m_searchCursor++];
            if (m_searchCursor == 1 || !(m_searches[m_searchCursor - 2].napi == entry.napi))
                m_chairWideIds.clear();
            auto start = std::make_unique<ParameterSearchStart>();
            start->napiName = static_cast<uint8_t>(entry.napi.name);
            start->napiVersion = entry.napi.version;
            start->function = entry.function;
            m_currentFunction = entry.function;
            addRequest(std::move(start));
            return true;
        }
        m_results.sortScalars();
        m_stage = BlobReads;
    }
    if (m_stage == BlobReads) {
        if (m_blobCursor < m_blobIds.size()) {
            addRequest(std::make_unique<ReadParams>(ReadOneBlob, std::vector<uint32_t>{m_blobIds[m_blobCursor++]}));
            return true;
        }
        m_stage = Done;
        return true;
    }
    return false;
}

bool ParamsSearchGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    if (served->replyCount() > 0) {
        switch (processReceived()) {
        case 1:
            fail(KivoTransaction::ReadGaveUp);
            return false;
        case 2:
            return true;
        default:
            break;
        }
    }
    if (!sendNext()) {
        fail(KivoTransaction::ReadGaveUp);
        return false;
    }
    return true;
}

int ParamsSearchGenerator::progress() const
{
    const std::size_t total = m_blobIds.size() + m_searches.size();
    if (total == 0)
        return 0;
    return static_cast<int>(double(m_searchCursor + m_blobCursor) * 100.0 / double(total));
}

} // namespace KivoComms
