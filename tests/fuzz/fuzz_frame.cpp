// Fuzzes the frame parser: whole buffers, the same bytes fed in two pieces,
// the log text, and the round trip of every sound frame.
// Input: byte 0 chooses where the bytes are cut; the rest are received bytes.
#include "comms/messages/RawPacket.h"

#include <cstdlib>

using KivoComms::RawPacket;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t* bytes = data + 1;
    const size_t count = size - 1;
    const size_t cut = count ? data[0] % (count + 1) : 0;

    const RawPacket whole(bytes, count);
    (void)whole.toString();
    (void)whole.serialise();

    // Cut where the frame start already lies in the first piece, appending
    // the rest must end exactly like parsing everything at once.
    RawPacket pieces(bytes, cut);
    if (pieces.status() == RawPacket::Incomplete) {
        pieces.append(bytes + cut, count - cut);
        if (pieces.status() != whole.status() || pieces.payload() != whole.payload() || pieces.crc() != whole.crc())
            std::abort();
    }
    (void)pieces.toString();

    if (whole.status() == RawPacket::Ok) {
        const RawPacket again(whole.serialise());
        if (again.status() != RawPacket::Ok || again.type() != whole.type() || again.payload() != whole.payload())
            std::abort();
        const RawPacket rebuilt(whole.type(), whole.payload());
        const RawPacket back(rebuilt.serialise());
        if (back.status() != RawPacket::Ok || back.payload() != whole.payload())
            std::abort();
    }
    return 0;
}
