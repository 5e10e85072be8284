/*
 * Writes and reads the fixed header that lets a simulated module recognise an image, and builds
 * whole test images by appending generated filler to it. encode() and decode() have to agree on
 * every offset, and image() starts from encode(), so its result decodes again.
 */
#include "simulator/FirmwareImageHeader.h"

#include <algorithm>
#include <cstring>

namespace KivoChairSim {

namespace {

constexpr char Magic[] = "KSIMFWv1";
// Leaves out the terminating zero of the string literal, which is not part of the header.
constexpr std::size_t MagicSize = 8;

void put16(KivoComms::ByteVector& out, uint16_t value)
{
    out.push_back(uint8_t(value & 0xFF));
    out.push_back(uint8_t(value >> 8));
}

uint16_t get16(const KivoComms::ByteVector& bytes, std::size_t at)
{
    // Low byte first, matching put16: bytes 34 12 read as 0x1234. The caller must have checked the
    // length.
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
    // The size test comes first so that the comparison and the fixed offsets below stay inside the
    // bytes.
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
    // Four-byte "instructions", most from a small set and some with fresh
    // operands, as compiled code is: LZ4 finds matches, but not everywhere.
    uint32_t state = 0x2545F491u ^ (uint32_t(applicationId) << 16) ^ build;
    // A linear congruential generator on wrapping 32-bit arithmetic: the same header fields and
    // size give the same image on every run.
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state;
    };
    uint32_t common[32];
    for (uint32_t& instruction : common)
        instruction = next();
    while (out.size() < size) {
        const uint32_t pick = next();
        // The top three bits are zero for about one pick in eight, which draws a fresh word;
        // otherwise bits 8 to 12 choose one of the 32 common ones.
        const uint32_t instruction = (pick >> 29) == 0 ? next() : common[(pick >> 8) & 31];
        // Stops inside an instruction when size is reached: size 20 leaves room for just two
        // filler bytes after the 18-byte header.
        for (int i = 0; i < 4 && out.size() < size; ++i)
            out.push_back(uint8_t(instruction >> (8 * i)));
    }
    return out;
}

} // namespace KivoChairSim
