#include "comms/generators/FUGGenerator.h"

#include "comms/generators/FirmwareUpgradeLimits.h"
#include "comms/messages/Crc32.h"
#include "comms/messages/FirmwareUpgradeMessages.h"

#include "KivoCommon/LogCategories.h"

#include <algorithm>

namespace KivoComms {

using namespace FirmwareUpgradeLimits;

FUGGenerator::FUGGenerator(ByteVector image, uint8_t node, uint32_t startAddress, int32_t upgradeType)
    : m_image(std::move(image))
    , m_node(node)
    , m_startAddress(startAddress)
    , m_upgradeType(upgradeType)
{
}

bool FUGGenerator::takeEnableReply()
{
    const std::unique_ptr<FUGWriteEnableReply> reply = takeLastReply<FUGWriteEnableReply>();
    if (!reply || reply->acknowledge != 0) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    const uint32_t granularity = uint32_t(reply->offsetAlignment) * reply->lengthMultiple;
    if (granularity == 0) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    if (granularity > MaxPlainChunk) {
        // No multiple of it fits a chunk: sending would only repeat empty writes.
        qCWarning(logTransport()).noquote() << "KivoComms::FUGGenerator::doNextPacket"
                                            << "offset alignment" << reply->offsetAlignment << "x length multiple"
                                            << reply->lengthMultiple << "leaves no chunk of at most" << MaxPlainChunk
                                            << "bytes";
        fail(KivoTransaction::RunFailed);
        return false;
    }
    m_chunkSize = static_cast<uint16_t>(granularity * (MaxPlainChunk / granularity));
    m_offset = 0;
    return true;
}

bool FUGGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError)
        return false;
    switch (m_stage) {
    case Enable: {
        if (m_image.size() > MaxImageSize) {
            qCWarning(logTransport()).noquote() << "KivoComms::FUGGenerator::doNextPacket"
                                                << "image of" << m_image.size()
                                                << "bytes does not fit the write-enable length";
            fail(KivoTransaction::RunFailed);
            return false;
        }
        auto enable = std::make_unique<FUGWriteEnable>();
        enable->node = m_node;
        enable->address = m_startAddress;
        enable->imageType = static_cast<uint8_t>(m_upgradeType);
        enable->length = static_cast<uint32_t>(m_image.size());
        addRequest(std::move(enable));
        m_stage = CheckEnable;
        return true;
    }
    case CheckEnable:
        if (!takeEnableReply())
            return false;
        m_stage = Memory;
        [[fallthrough]];
    case Memory:
        if (m_offset < m_image.size()) {
            const uint32_t length = std::min<uint32_t>(m_chunkSize, uint32_t(m_image.size()) - m_offset);
            auto write = std::make_unique<FUGWriteMemory>();
            write->node = m_node;
            write->offset = m_offset;
            write->data.assign(m_image.begin() + m_offset, m_image.begin() + m_offset + length);
            write->checksum = crc32(write->data, 0);
            addRequest(std::move(write));
            m_offset += length;
            return true;
        }
        m_stage = Complete;
        [[fallthrough]];
    case Complete: {
        auto complete = std::make_unique<FUGWriteComplete>();
        complete->node = m_node;
        complete->checksum = crc32(m_image, 0);
        addRequest(std::move(complete));
        m_stage = Stamp;
        return true;
    }
    case Stamp: {
        auto stamp = std::make_unique<FUGTimeStamp>();
        stamp->node = m_node;
        stamp->time = TimeStamp::now();
        addRequest(std::move(stamp));
        m_stage = Done;
        return true;
    }
    default:
        return true; // nothing added: the transaction ends
    }
}

int FUGGenerator::progress() const
{
    if (m_image.empty())
        return 0;
    if (m_stage == Stamp)
        return 100;
    return static_cast<int>(std::min<uint64_t>(uint64_t(m_offset) * 100 / m_image.size(), 99));
}

} // namespace KivoComms
