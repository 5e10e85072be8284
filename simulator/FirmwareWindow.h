#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/FirmwareUpgradeMessages.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace KivoChairSim {

// The simulated chair's firmware-upgrade window: what a node does with the
// enable, memory-write and complete requests of an upgrade, and the images
// it ends up with.
//
// Every memory write is checked before it is taken: a window open for that
// node, the offset where the last write ended (offsets start at 0 in each
// window), a multiple of the offset alignment, inside the window's length,
// a length that is a multiple of the length multiple unless it is the
// window's last chunk, at most 1720 bytes on the wire after escaping, and
// the chunk's CRC. Any failure refuses the write (acknowledge 1) with a
// reason. The complete request is acknowledged 0 only when the window is
// full and its CRC matches:
//   plain upgrade    the CRC of the bytes written
//   upgrade type 10  a window with writes is one LZ4 block: it must
//                    decompress (at most blockSize bytes) and the CRC is
//                    that of the decompressed bytes, placed at the window's
//                    address; a window without writes names the whole image:
//                    the blocks from its address must join up to its length,
//                    and the CRC is that of the joined image
// Not thread-safe; the chair's lock guards it.
class FirmwareWindow
{
public:
    static constexpr int CompressedType = 10;
    static constexpr std::size_t MaxWireChunk = 1720;

    struct Image
    {
        uint8_t node = 0;
        int type = 0;
        uint32_t address = 0;
        KivoComms::ByteVector bytes;
        std::optional<KivoComms::TimeStamp> stamp; // set by the time-stamp packet
    };

    struct Verdict
    {
        uint8_t acknowledge = 0;
        std::string refusal; // why, when acknowledge is not 0
    };

    Verdict enable(const KivoComms::FUGWriteEnable& request, uint16_t alignment, uint16_t multiple,
                   uint32_t blockSize);
    Verdict write(const KivoComms::FUGWriteMemory& request);
    Verdict complete(const KivoComms::FUGWriteComplete& request);
    // The newest image of the node, now time-stamped; null when it has none
    // waiting for its stamp.
    const Image* timeStamp(const KivoComms::FUGTimeStamp& request);

    // Completed images, in order.
    const std::vector<Image>& images() const { return m_images; }
    // Memory writes refused so far.
    int writesRefused() const { return m_writesRefused; }

    // Escaped size of bytes in a frame (0xF0 and 0xF1 take two bytes).
    static std::size_t wireSize(const KivoComms::ByteVector& bytes);

private:
    struct Window
    {
        uint8_t node = 0;
        int type = 0;
        uint32_t address = 0;
        uint32_t length = 0;
        uint16_t alignment = 1;
        uint16_t multiple = 1;
        uint32_t blockSize = 0;
        KivoComms::ByteVector received;
        int writes = 0;
    };

    Verdict completeBlock(const Window& window, uint32_t checksum);
    Verdict completeImage(const Window& window, const KivoComms::ByteVector& bytes, uint32_t checksum);

    std::optional<Window> m_window;
    // Decompressed blocks of a compressed upgrade, by address.
    std::map<uint32_t, KivoComms::ByteVector> m_blocks;
    std::vector<Image> m_images;
    std::map<uint8_t, std::size_t> m_unstamped; // node -> index in m_images
    int m_writesRefused = 0;
};

} // namespace KivoChairSim
