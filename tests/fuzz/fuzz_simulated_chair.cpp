// Fuzzes the simulated chair with whatever a tool might send it: framed
// requests of any type and payload (the handlers, the firmware window and
// the faults on their way out), and raw bytes (the frame cutting). Nothing
// may crash, hang or read out of bounds.
// Input: byte 0 bit 0 firmware-upgrade mode, bit 1 raw bytes, bit 2 faults on
// every request; then (raw) chunks of up to 64 bytes, or (framed) records
// of type, length n and n payload bytes, each sent as one valid frame.
#include "simulator/SimulatedChair.h"

#include "comms/messages/RawPacket.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace KivoChairSim;
using KivoComms::ByteVector;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    // What it refuses would be logged for every input.
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("kivo.chairsim=false"));
        return true;
    }();
    (void)quiet;
    static const CertificateCipherKey key = *CertificateCipherKey::fromHex(QString(64, QLatin1Char('1')),
                                                                           QString(32, QLatin1Char('2')));
    SimulatedChair chair;
    chair.setCertificateKey(key);
    chair.setMode(data[0] & 1 ? 0 : 1);
    if (data[0] & 4) {
        chair.addFault(ChairFault::split().times(3));
        chair.addFault(ChairFault::lengthFFFF().nth(4).times(3));
        chair.addFault(ChairFault::blobNotReady(ChairFault::AnyRequest).nth(7));
        chair.dropLinkAfterReplies(9);
    }
    std::size_t at = 1;
    if (data[0] & 2) {
        while (at < size) {
            const std::size_t chunk = std::min<std::size_t>(size - at, 1 + data[at] % 64);
            chair.receive(ByteVector(data + at, data + at + chunk));
            at += chunk;
        }
        return 0;
    }
    while (at + 2 <= size) {
        const uint8_t type = data[at];
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const ByteVector payload(data + at + 2, data + at + 2 + length);
        chair.receive(KivoComms::RawPacket(type, payload).serialise());
        at += 2 + length;
    }
    return 0;
}
