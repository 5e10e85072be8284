#pragma once

#include "comms/generators/PacketGenerator.h"
#include "comms/generators/ParameterReadResults.h"

#include <cstdint>
#include <vector>

namespace KivoComms {

// Reads a list of parameters with ReadParams: the scalars (id bit 23 clear)
// 15 at a time, then the blobs one at a time, each in the given order.
//
// A reply must answer the ids just asked for, entry by entry (a late reply
// to an earlier request is never stored as another chunk's values), with
// status 0; otherwise error 4. A blob reply to a scalar request ends the run
// with the transaction's general failure (1).
//
// progress: units are scalar packets (estimated as S / 15 + 1) plus blobs;
// -1 when there is only one unit.
// Thread affinity: built on the engine thread, then used only on the
// connection's worker thread (PacketGenerator).
class ReadParamsGenerator : public PacketGenerator
{
public:
    explicit ReadParamsGenerator(std::vector<uint32_t> fullIds);

    bool doNextPacket() override;
    int progress() const override;

    const ParameterReadResults& results() const { return m_results; }

private:
    enum Stage : int { Scalars = 0, Blobs = 1, Done = 2 };

    bool takeScalarReply();
    bool takeBlobReply();

    ParameterReadResults m_results;
    std::vector<uint32_t> m_scalarIds;
    std::vector<uint32_t> m_blobIds;
    uint32_t m_scalarCursor = 0;
    uint32_t m_blobCursor = 0;
    int m_stage = Scalars;
    // The ids of the request in flight, in request order.
    std::vector<uint32_t> m_asked;
};

} // namespace KivoComms
