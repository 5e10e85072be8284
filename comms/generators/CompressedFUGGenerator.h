#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/messages/ByteVector.h"

#include <cstdint>
#include <vector>

namespace KivoComms {

// Writes one firmware image to one node as LZ4-compressed blocks (upgrade
// type 10). The image is cut into blocks of the node's block size, each
// compressed on its own at construction (LZ4 high compression, default
// level, raw block format). Per block: a write-enable at the block's
// uncompressed address with its compressed length, memory writes of the
// compressed bytes (offsets from 0 in each block; each chunk as long as 1720
// wire bytes after escaping allow, a multiple of the granularity except the
// block's last), and a write-complete with the CRC-32 of the block's
// uncompressed bytes. Then a final write-enable over the whole image
// (uncompressed length, no memory writes), a write-complete with the image's
// CRC-32, and the time stamp.
//
// Fails (error 1) on a missing or refused enable or memory-write reply, on a
// granularity (alignment x multiple) of 0 or above 860 (no chunk could carry
// data), for an empty image, a block size of 0, an image that does not fit
// the 24-bit length or a block that does not compress; nothing is sent in the
// last four cases. The image is sent as given: only verified images may be
// handed in.
//
// progress: 0 without blocks, else completed blocks x 99 / blocks.
//
// Thread affinity: built on the engine thread (the compression runs in the
// constructor), then used only on the connection's worker thread.
class CompressedFUGGenerator : public PacketGenerator
{
public:
    struct Block
    {
        uint32_t address = 0;
        uint32_t crc = 0; // of the uncompressed bytes
        ByteVector data;  // the compressed bytes
    };

    CompressedFUGGenerator(const ByteVector& image, uint32_t node, uint32_t startAddress, int32_t upgradeType,
                           uint32_t blockSize);

    bool doNextPacket() override;
    int progress() const override;

    // Checks the last write-enable reply and takes the granularity from it.
    bool processWriteEnableReply();

    const std::vector<Block>& blocks() const { return m_blocks; }
    // The length of the chunk that starts at offset in data: as many bytes as
    // fit in 1720 wire bytes after escaping, a multiple of the granularity
    // unless it runs to the end; 0 for a granularity outside 1 to 860.
    static uint32_t chunkLength(const ByteVector& data, uint32_t offset, uint32_t granularity);
    // Compressed bytes of all blocks / image bytes (0 for an empty image).
    double compressionRatio() const;

private:
    enum Stage : int {
        BlockEnable = 0,
        CheckEnable = 1,
        NextChunk = 2,
        CheckWrite = 3,
        BlockComplete = 4,
        CheckComplete = 5,
        FinalEnable = 6,
        FinalComplete = 7,
        CheckFinal = 8,
        Stamp = 9,
        Done = 10,
    };

    // One step of the stage machine; true to run the next stage in this call.
    bool step(bool& answer);
    // The next chunk of the current block, empty when its data is used up.
    ByteVector nextChunk() const;
    bool checkAcknowledged(bool completeReply);

    std::vector<Block> m_blocks;
    uint32_t m_imageCrc = 0;
    uint32_t m_node = 0;
    uint32_t m_startAddress = 0;
    int32_t m_upgradeType = 0;
    uint32_t m_offset = 0;
    uint32_t m_blockIndex = 0;
    uint32_t m_imageSize = 0;
    uint32_t m_granularity = 0;
    int m_stage = BlockEnable;
    bool m_unusable = false; // nothing can be sent (see the class comment)
};

} // namespace KivoComms
