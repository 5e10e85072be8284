#include "simulator/FirmwareImageHeader.h"

#include <algorithm>
#include <cstring>

namespace KivoChairSim {

namespace {

constexpr char Magic[] = "KSIMFWv1";
constexpr std::size_t MagicSize = 8;

void put16(KivoComms::ByteVector& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

uint16_t get16(const KivoComms::ByteVector& bytes, std::size_t at)
{
    return uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

} // namespace

KivoComms::ByteVector FirmwareImageHeader::encode() const
{
    KivoComms::ByteVector out(Magic, Magic + MagicSize);
    put16(out, applicationId);
    put16(out, imageType);
    out.push_back(major);
    out.push_back(minor);
    put16(out, revision);
    put16(out, build);
    return out;
}

std::optional<FirmwareImageHeader> FirmwareImageHeader::decode(const KivoComms::ByteVector& bytes)
{
    if (bytes.size() < Size || std::memcmp(bytes.data(), Magic, MagicSize) != 0)
        return std::nullopt;
    FirmwareImageHeader header;
    header.applicationId = get16(bytes, 8);
    header.imageType = get16(bytes, 10);
    header.major = bytes[12];
    header.minor = bytes[13];
    header.revision = get16(bytes, 14);
    header.build = get16(bytes, 16);
    return header;
}

KivoComms::ByteVector FirmwareImageHeader::image(std::size_t size) const
{
    KivoComms::ByteVector out = encode();
    out.reserve(std::max(size, Size));
    // Runs of a few "instructions" that repeat with small changes, as
    // compiled code does: LZ4 finds matches, but not everywhere.
    uint32_t state = 0x2545F491u ^ (uint32_t(applicationId) << 16) ^ build;
    while (out.size() < size) {
        state = state * 1664525u + 1013904223u;
        const uint8_t opcode = uint8_t(0x40 + ((state >> 24) & 0x0F));
        const int repeats = 1 + int((state >> 20) & 0x03);
        for (int r = 0; r < repeats && out.size() < size; ++r) {
            out.push_back(opcode);
            if (out.size() < size)
                out.push_back(uint8_t((state >> (8 * (r % 3))) & 0xFF));
        }
    }
    return out;
}

} // namespace KivoChairSim
