/*
 * Follows an upgrade from an opened window through checked, gapless writes to a verified image.
 * enable() opens the window, write() appends to it, and complete() closes it and passes the bytes
 * to completeBlock() or completeImage(). Decompressed blocks gather by address across several
 * windows until a window without writes joins them. A finished image then waits, per node, for
 * timeStamp() to claim it.
 */
#include "simulator/FirmwareWindow.h"

#include "comms/messages/Crc32.h"

#include <lz4.h>

namespace KivoChairSim {

using KivoComms::ByteVector;

namespace {

FirmwareWindow::Verdict refused(std::string reason)
{
    return FirmwareWindow::Verdict{1, std::move(reason)};
}

std::string number(uint64_t value)
{
    return std::to_string(value);
}

} // namespace

// Example: the bytes F0 10 F1 need 2 + 1 + 2 = 5 on the wire.
std::size_t FirmwareWindow::wireSize(const ByteVector& bytes)
{
    std::size_t size = 0;
    for (uint8_t byte : bytes)
        size += (byte == 0xF0 || byte == 0xF1) ? 2 : 1;
    return size;
}

FirmwareWindow::Verdict FirmwareWindow::enable(const KivoComms::FUGWriteEnable& request, uint16_t alignment,
                                               uint16_t multiple, uint32_t blockSize)
{
    Window window;
    window.node = request.node;
    window.type = request.imageType;
    window.address = request.address;
    window.length = request.length;
    // Zero becomes 1 because write() takes remainders by both values; with 1 each offset and
    // length passes.
    window.alignment = alignment == 0 ? 1 : alignment;
    window.multiple = multiple == 0 ? 1 : multiple;
    window.blockSize = blockSize;
    // Drops a window that is still open together with its bytes. Blocks already completed are
    // kept, since a compressed upgrade opens a new window for each one.
    m_window = window;
    return {};
}

FirmwareWindow::Verdict FirmwareWindow::write(const KivoComms::FUGWriteMemory& request)
{
    Verdict verdict;
    const std::size_t size = request.data.size();
    // The first failing test gives the reason. The window test must stay first because the others
    // dereference m_window. The end of the chunk is computed in 64 bits so that a large offset
    // cannot wrap past the length test. With length 1000 and multiple 16, a chunk of 8 bytes at
    // 992 passes because it ends exactly at 1000.
    if (!m_window || m_window->node != request.node)
        verdict = refused("no write window open for node " + number(request.node));
    else if (request.offset != m_window->received.size())
        verdict = refused("offset " + number(request.offset) + " where " + number(m_window->received.size())
                          + " was expected");
    else if (request.offset % m_window->alignment != 0)
        verdict = refused("offset " + number(request.offset) + " not aligned to " + number(m_window->alignment));
    else if (uint64_t(request.offset) + size > m_window->length)
        verdict = refused("chunk of " + number(size) + " bytes at " + number(request.offset) + " runs past "
                          + number(m_window->length));
    else if (size % m_window->multiple != 0 && request.offset + size != m_window->length)
        verdict = refused("chunk of " + number(size) + " bytes is not a multiple of " + number(m_window->multiple));
    else if (wireSize(request.data) > MaxWireChunk)
        verdict = refused("chunk needs " + number(wireSize(request.data)) + " bytes on the wire");
    else if (KivoComms::crc32(request.data, 0) != request.checksum)
        verdict = refused("chunk CRC does not match");
    if (verdict.acknowledge != 0) {
        // Nothing was appended, so the window still expects the same offset and the tool can send
        // the chunk again.
        ++m_writesRefused;
        return verdict;
    }
    m_window->received.insert(m_window->received.end(), request.data.begin(), request.data.end());
    // Counted apart from the bytes because complete() uses it to tell a block window from one that
    // names the whole image.
    ++m_window->writes;
    return verdict;
}

FirmwareWindow::Verdict FirmwareWindow::complete(const KivoComms::FUGWriteComplete& request)
{
    if (!m_window || m_window->node != request.node)
        return refused("no write window open for node " + number(request.node));
    // The window closes before any check, so a refused completion cannot be retried on it; the
    // tool has to enable a new one.
    const Window window = std::move(*m_window);
    m_window.reset();
    if (window.type == CompressedType && window.writes > 0)
        return completeBlock(window, request.checksum);
    if (window.type == CompressedType) {
        ByteVector joined;
        // Each block's decompressed size leads to the next address: a block of 4096 bytes at 0 is
        // followed by the one at 4096. An empty block is refused since it would never advance the
        // address and the loop would not end.
        for (uint32_t address = window.address; joined.size() < window.length;) {
            const auto block = m_blocks.find(address);
            if (block == m_blocks.end() || block->second.empty())
                return refused("no block at address " + number(address));
            joined.insert(joined.end(), block->second.begin(), block->second.end());
            address += uint32_t(block->second.size());
        }
        // The last block may run beyond the length, so the loop ending does not yet mean an exact
        // fit.
        if (joined.size() != window.length)
            return refused("blocks join to " + number(joined.size()) + " bytes, not " + number(window.length));
        return completeImage(window, joined, request.checksum);
    }
    if (window.received.size() != window.length)
        return refused("window holds " + number(window.received.size()) + " of " + number(window.length) + " bytes");
    return completeImage(window, window.received, request.checksum);
}

FirmwareWindow::Verdict FirmwareWindow::completeBlock(const Window& window, uint32_t checksum)
{
    if (window.received.size() != window.length)
        return refused("block holds " + number(window.received.size()) + " of " + number(window.length) + " bytes");
    if (window.blockSize == 0)
        return refused("node reports no block size");
    ByteVector plain(window.blockSize);
    // The output size bounds what LZ4 writes; a malformed block or one that would exceed the
    // node's block size returns a negative value.
    const int size = LZ4_decompress_safe(reinterpret_cast<const char*>(window.received.data()),
                                         reinterpret_cast<char*>(plain.data()), int(window.received.size()),
                                         int(plain.size()));
    if (size < 0)
        return refused("block does not decompress");
    // A block may be shorter than the block size, and the CRC and the joining must see just the
    // real bytes.
    plain.resize(std::size_t(size));
    if (KivoComms::crc32(plain, 0) != checksum)
        return refused("block CRC does not match");
    // A block sent again for the same address replaces the earlier one.
    m_blocks[window.address] = std::move(plain);
    return {};
}

FirmwareWindow::Verdict FirmwareWindow::completeImage(const Window& window, const ByteVector& bytes,
                                                      uint32_t checksum)
{
    if (KivoComms::crc32(bytes, 0) != checksum)
        return refused("image CRC does not match");
    // Cleared only after the CRC matched: after a mismatch the blocks remain and a new window
    // without writes can name them again. A plain image clears them as well.
    m_blocks.clear();
    m_images.push_back(Image{window.node, window.type, window.address, bytes, std::nullopt});
    // An index stays valid when m_images grows and moves its elements. A second image for the node
    // takes the place of one still waiting for its stamp.
    m_unstamped[window.node] = m_images.size() - 1;
    return {};
}

const FirmwareWindow::Image* FirmwareWindow::timeStamp(const KivoComms::FUGTimeStamp& request)
{
    const auto waiting = m_unstamped.find(request.node);
    if (waiting == m_unstamped.end())
        return nullptr;
    Image& image = m_images[waiting->second];
    m_unstamped.erase(waiting);
    image.stamp = request.time;
    // Valid until the next image is added to m_images.
    return &image;
}

} // namespace KivoChairSim
