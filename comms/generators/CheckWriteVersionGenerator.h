#pragma once

#include "comms/generators/PacketGenerator.h"

#include <memory>

namespace Kivo {
class Connection;
}

namespace KivoComms {

// Finds which write request the chair and its key accept, with one probe
// WriteParams (first and last packet, the one scalar 0x017FFFFF = 0, which
// no store holds), and records it as the connection's write version:
//   0x34 (no such parameter)  2: WriteParams
//   0x50 (V2 writes only)     3 when the key offers a programming interface,
//                             else 1 (no usable write) with a warning
//   anything else             unchanged
// Without a reply the run fails (error 1).
//
// Thread affinity: built on the engine thread, then used only on the
// connection's worker thread (PacketGenerator); the write version is
// written by atomic exchange.
class CheckWriteVersionGenerator : public PacketGenerator
{
public:
    // The full id of the probe's parameter.
    static constexpr uint32_t ProbeId = 0x017FFFFF;

    explicit CheckWriteVersionGenerator(std::shared_ptr<Kivo::Connection> connection);

    bool doNextPacket() override;

private:
    std::shared_ptr<Kivo::Connection> m_connection;
    int m_step = 0;
};

} // namespace KivoComms
