#include "comms/generators/CompressedFUGGenerator.h"

#include "comms/generators/FirmwareUpgradeLimits.h"
#include "comms/messages/Crc32.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/RawPacket.h"

#include "KivoCommon/LogCategories.h"

#include <QString>

#include <lz4.h>
#include <lz4hc.h>

#include <limits>

namespace KivoComms {

using namespace FirmwareUpgradeLimits;

namespace {

// LZ4 takes 0 as its default high-compression level (9).
constexpr int CompressionLevel = 0;
constexpr char GeneratorName[] = "KivoComms::CompressedFUGGenerator::CompressedFUGGenerator";
constexpr char EnableReplyName[] = "KivoComms::CompressedFUGGenerator::processWriteEnableReply";

bool isEscaped(uint8_t byte)
{
    return byte == RawPacket::Flag || byte == RawPacket::Escape;
}

} // namespace

CompressedFUGGenerator::CompressedFUGGenerator(const ByteVector& image, uint32_t node, uint32_t startAddress,
                                               int32_t upgradeType, uint32_t blockSize)
    : m_imageCrc(crc32(image, 0))
    , m_node(node & 0xFF)
    , m_startAddress(startAddress)
    , m_upgradeType(upgradeType)
    , m_imageSize(static_cast<uint32_t>(std::min<std::size_t>(image.size(), std::numeric_limits<uint32_t>::max())))
{
    if (image.size() > MaxImageSize || blockSize == 0 || blockSize > uint32_t(LZ4_MAX_INPUT_SIZE)) {
        qCWarning(logEngine()).noquote() << GeneratorName << "image of" << image.size() << "bytes in blocks of"
                                         << blockSize << "cannot be sent";
        m_unusable = !image.empty();
        return;
    }
    for (uint32_t start = 0; start < m_imageSize; start += blockSize) {
        const uint32_t length = std::min(blockSize, m_imageSize - start);
        Block block;
        block.address = m_startAddress + start;
        block.crc = crc32(image.data() + start, length, 0);
        block.data.resize(std::size_t(LZ4_compressBound(int(length))));
        const int size = LZ4_compress_HC(reinterpret_cast<const char*>(image.data() + start),
                                         reinterpret_cast<char*>(block.data.data()), int(length),
                                         int(block.data.size()), CompressionLevel);
        if (size <= 0) {
            qCWarning(logEngine()).noquote() << GeneratorName << "block at" << block.address << "does not compress";
            m_blocks.clear();
            m_unusable = true;
            return;
        }
        block.data.resize(std::size_t(size));
        m_blocks.push_back(std::move(block));
        if (m_imageSize - start <= blockSize)
            break; // the last block (also keeps start from wrapping)
    }
    qCDebug(logEngine()).noquote() << kivoTag(GeneratorName, 77)
                                   << QStringLiteral("Asset upgrade compression ratio %1\n").arg(compressionRatio());
}

double CompressedFUGGenerator::compressionRatio() const
{
    if (m_imageSize == 0)
        return 0.0;
    std::size_t compressed = 0;
    for (const Block& block : m_blocks)
        compressed += block.data.size();
    return double(compressed) / double(m_imageSize);
}

bool CompressedFUGGenerator::processWriteEnableReply()
{
    const std::unique_ptr<FUGWriteEnableReply> reply = takeLastReply<FUGWriteEnableReply>();
    if (!reply || reply->acknowledge != 0) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    m_granularity = uint32_t(reply->lengthMultiple) * reply->offsetAlignment;
    if (m_granularity == 0) {
        fail(KivoTransaction::RunFailed);
        qCDebug(logEngine()).noquote() << kivoTag(EnableReplyName, 247)
                                       << QStringLiteral("Invalid offset alignment and length multiple combination "
                                                         "%1, %2\n")
                                              .arg(reply->offsetAlignment)
                                              .arg(reply->lengthMultiple);
        return false;
    }
    if (m_granularity > MaxPlainChunk) {
        // Even an empty chunk would stop the walk: no write could carry data.
        fail(KivoTransaction::RunFailed);
        qCWarning(logEngine()).noquote() << EnableReplyName << "offset alignment" << reply->offsetAlignment
                                         << "x length multiple" << reply->lengthMultiple
                                         << "leaves no chunk of at most" << MaxWireChunk << "wire bytes";
        return false;
    }
    m_offset = 0;
    return true;
}

uint32_t CompressedFUGGenerator::chunkLength(const ByteVector& data, uint32_t offset, uint32_t granularity)
{
    if (granularity == 0 || granularity > MaxPlainChunk)
        return 0;
    // Before each byte: stop once a worst-case granule more could overflow
    // and the chunk so far is whole granules (an empty one counts).
    uint32_t escaped = 0;
    uint32_t end = offset;
    for (; end < data.size(); ++end) {
        if (2 * granularity - 1 + escaped >= MaxWireChunk && (end - offset) % granularity == 0)
            break;
        escaped += isEscaped(data[end]) ? 2 : 1;
    }
    return end - offset;
}

ByteVector CompressedFUGGenerator::nextChunk() const
{
    const ByteVector& data = m_blocks[m_blockIndex].data;
    const uint32_t length = chunkLength(data, m_offset, m_granularity);
    return ByteVector(data.begin() + m_offset, data.begin() + m_offset + length);
}

bool CompressedFUGGenerator::checkAcknowledged(bool completeReply)
{
    bool accepted = false;
    if (completeReply) {
        const std::unique_ptr<FUGWriteCompleteReply> reply = takeLastReply<FUGWriteCompleteReply>();
        accepted = reply && reply->acknowledge == 0;
    } else {
        const std::unique_ptr<FUGWriteMemoryReply> reply = takeLastReply<FUGWriteMemoryReply>();
        accepted = reply && reply->acknowledge == 0;
    }
    if (!accepted)
        fail(KivoTransaction::RunFailed);
    return accepted;
}

bool CompressedFUGGenerator::step(bool& answer)
{
    answer = true;
    switch (m_stage) {
    case BlockEnable: {
        if (m_blockIndex >= m_blocks.size()) {
            answer = false; // only an image without blocks gets here
            return false;
        }
        const Block& block = m_blocks[m_blockIndex];
        auto enable = std::make_unique<FUGWriteEnable>();
        enable->node = static_cast<uint8_t>(m_node);
        enable->address = block.address;
        enable->imageType = static_cast<uint8_t>(m_upgradeType);
        enable->length = static_cast<uint32_t>(block.data.size());
        addRequest(std::move(enable));
        m_stage = CheckEnable;
        return false;
    }
    case CheckEnable:
        answer = processWriteEnableReply();
        m_stage = NextChunk;
        return answer;
    case NextChunk: {
        ByteVector chunk = nextChunk();
        if (chunk.empty()) {
            m_stage = BlockComplete;
            return true;
        }
        auto write = std::make_unique<FUGWriteMemory>();
        write->node = static_cast<uint8_t>(m_node);
        write->offset = m_offset;
        write->checksum = crc32(chunk, 0);
        m_offset += static_cast<uint32_t>(chunk.size());
        write->data = std::move(chunk);
        addRequest(std::move(write));
        m_stage = CheckWrite;
        return false;
    }
    case CheckWrite:
        answer = checkAcknowledged(false);
        m_stage = NextChunk;
        return answer;
    case BlockComplete: {
        auto complete = std::make_unique<FUGWriteComplete>();
        complete->node = static_cast<uint8_t>(m_node);
        complete->checksum = m_blocks[m_blockIndex].crc;
        addRequest(std::move(complete));
        ++m_blockIndex;
        m_stage = CheckComplete;
        return false;
    }
    case CheckComplete:
        answer = checkAcknowledged(true);
        m_stage = m_blockIndex < m_blocks.size() ? BlockEnable : FinalEnable;
        return answer;
    case FinalEnable: {
        auto enable = std::make_unique<FUGWriteEnable>();
        enable->node = static_cast<uint8_t>(m_node);
        enable->address = m_startAddress;
        enable->imageType = static_cast<uint8_t>(m_upgradeType);
        enable->length = m_imageSize;
        addRequest(std::move(enable));
        m_stage = FinalComplete;
        return false;
    }
    case FinalComplete: {
        // The final enable's reply is not looked at; the complete decides.
        auto complete = std::make_unique<FUGWriteComplete>();
        complete->node = static_cast<uint8_t>(m_node);
        complete->checksum = m_imageCrc;
        addRequest(std::move(complete));
        m_stage = CheckFinal;
        return false;
    }
    case CheckFinal:
        answer = checkAcknowledged(true);
        m_stage = Stamp;
        return answer;
    case Stamp: {
        auto stamp = std::make_unique<FUGTimeStamp>();
        stamp->node = static_cast<uint8_t>(m_node);
        stamp->time = TimeStamp::now();
        addRequest(std::move(stamp));
        m_stage = Done;
        return false;
    }
    default:
        return false; // nothing added: the transaction ends
    }
}

bool CompressedFUGGenerator::doNextPacket()
{
    const std::shared_ptr<KivoTransaction> served = transaction();
    if (!served || served->error() != KivoTransaction::NoError)
        return false;
    if (m_unusable) {
        fail(KivoTransaction::RunFailed);
        return false;
    }
    bool answer = true;
    while (step(answer)) {
    }
    return answer;
}

int CompressedFUGGenerator::progress() const
{
    if (m_blocks.empty())
        return 0;
    return static_cast<int>(uint64_t(m_blockIndex) * 99 / m_blocks.size());
}

} // namespace KivoComms
