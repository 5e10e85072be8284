#include "simulator/WireDamage.h"

#include "comms/messages/Crc32.h"
#include "comms/messages/RawPacket.h"

namespace KivoChairSim::WireDamage {

using KivoComms::ByteVector;
using KivoComms::RawPacket;

namespace {

void putStuffed(ByteVector& out, uint8_t byte)
{
    if (byte == RawPacket::Flag || byte == RawPacket::Escape) {
        out.push_back(RawPacket::Escape);
        out.push_back(byte == RawPacket::Flag ? RawPacket::EscapedFlag : RawPacket::EscapedEscape);
    } else {
        out.push_back(byte);
    }
}

} // namespace

ByteVector flipCrcBit(ByteVector frame)
{
    // The CRC's last byte sits just before the closing flag, alone or as an
    // escape pair; flipping its lowest bit keeps the stuffing valid.
    const std::size_t size = frame.size();
    if (size < RawPacket::MinimumSize)
        return frame;
    if (frame[size - 3] == RawPacket::Escape)
        frame[size - 2] = frame[size - 2] == RawPacket::EscapedFlag ? RawPacket::EscapedEscape : RawPacket::EscapedFlag;
    else
        frame[size - 2] ^= 0x01;
    return frame;
}

ByteVector badEscape(ByteVector frame)
{
    if (frame.size() < 2)
        return frame;
    frame.insert(frame.begin() + 2, {RawPacket::Escape, 0x00});
    return frame;
}

ByteVector lengthFFFF(uint8_t type, const ByteVector& payload)
{
    const uint32_t seed = uint32_t(RawPacket::Flag) | uint32_t(type) << 8 | 0xFFu << 16 | 0xFFu << 24;
    const uint32_t crc = KivoComms::crc32(payload, seed);
    ByteVector frame{RawPacket::Flag, type, 0xFF, 0xFF};
    frame.reserve(payload.size() + 16);
    for (uint8_t byte : payload)
        putStuffed(frame, byte);
    for (int shift = 24; shift >= 0; shift -= 8)
        putStuffed(frame, static_cast<uint8_t>(crc >> shift));
    frame.push_back(RawPacket::Flag);
    return frame;
}

} // namespace KivoChairSim::WireDamage
