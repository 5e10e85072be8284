#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/messages/ByteVector.h"

#include <cstdint>

namespace KivoComms {

// Writes one firmware image to one node in plain chunks: a write-enable
// request for the whole image, memory writes of chunk size bytes (the
// largest multiple of the node's offset alignment x length multiple that is
// at most 860, so a chunk fits in 1720 wire bytes even fully escaped), the
// write-complete request with the image's CRC-32, and the time stamp, which
// awaits no reply. The replies to memory writes are not examined; the chair
// judges the whole image by the complete request.
//
// Fails (error 1) before any memory write when the enable reply is missing
// or refused, or its alignment x multiple is 0 or above 860 (no chunk size
// could carry data), and before sending anything when the image does not fit
// the enable request's 24-bit length. The image is sent as given: only
// verified images may be handed in (the CRC guards the transfer, not the
// content).
//
// progress: 0 for an empty image; 100 once the complete request has been
// added; otherwise min(offset x 100 / size, 99).
//
// Thread affinity: built on the engine thread, then used only on the
// connection's worker thread (PacketGenerator).
class FUGGenerator : public PacketGenerator
{
public:
    FUGGenerator(ByteVector image, uint8_t node, uint32_t startAddress, int32_t upgradeType);

    bool doNextPacket() override;
    int progress() const override;

    // Bytes per memory write, from the enable reply; 0 until then.
    uint16_t chunkSize() const { return m_chunkSize; }

private:
    enum Stage : int { Enable = 0, CheckEnable = 1, Memory = 2, Complete = 3, Stamp = 4, Done = 5 };

    bool takeEnableReply();

    ByteVector m_image;
    uint8_t m_node;
    uint32_t m_startAddress;
    int32_t m_upgradeType;
    uint16_t m_chunkSize = 0;
    uint32_t m_offset = 0;
    int m_stage = Enable;
};

} // namespace KivoComms
