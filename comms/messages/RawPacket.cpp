/*
 * Builds, parses and prints the frames of the chair link. Received bytes are searched for a frame
 * start, collected in m_pending and parsed again on each append until the last byte is a flag; the
 * buffer is then unstuffed, cut into fields and checked against a recomputed CRC. A frame to send
 * gets its CRC in the constructor and its stuffing in serialise(). m_pending holds bytes only
 * while the status is Incomplete, and append() changes nothing in any other status.
 */
#include "comms/messages/RawPacket.h"

#include "comms/messages/ByteScanner.h"
#include "comms/messages/Crc32.h"
#include "comms/messages/PayloadText.h"

#include <algorithm>

namespace KivoComms {

namespace {

constexpr uint16_t unknownLength = 0xFFFF;

void appendStuffed(ByteVector& out, uint8_t byte)
{
    if (byte == RawPacket::Flag) {
        out.push_back(RawPacket::Escape);
        out.push_back(RawPacket::EscapedFlag);
    } else if (byte == RawPacket::Escape) {
        out.push_back(RawPacket::Escape);
        out.push_back(RawPacket::EscapedEscape);
    } else {
        out.push_back(byte);
    }
}

void appendHexByte(std::string& text, uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
}

// Removes the stuffing from a whole raw frame; false on a bad escape.
bool unstuff(const ByteVector& raw, ByteVector& frame)
{
    frame.clear();
    frame.reserve(raw.size());
    bool escapePending = false;
    for (const uint8_t byte : raw) {
        if (escapePending) {
            if (byte == RawPacket::EscapedFlag)
                frame.push_back(RawPacket::Flag);
            else if (byte == RawPacket::EscapedEscape)
                frame.push_back(RawPacket::Escape);
            else
                return false;
            escapePending = false;
        } else if (byte == RawPacket::Escape) {
            escapePending = true;
        } else {
            // Unescaped flags, the opening and closing ones included, are copied as they are, so
            // the offsets of the unescaped layout hold in the result.
            frame.push_back(byte);
        }
    }
    return !escapePending;
}

} // namespace

// Members are initialised in declaration order, so m_length reads the payload's size before the
// payload is moved away; declaring m_payload ahead of m_length would break this.
RawPacket::RawPacket(uint8_t type, ByteVector payload)
    : m_type(type)
    , m_length(payload.size() >= unknownLength ? unknownLength : static_cast<uint16_t>(payload.size()))
    , m_payload(std::move(payload))
    , m_status(Ok)
{
    m_crc = computeCrc();
}

RawPacket::RawPacket(const ByteVector& received)
    : RawPacket(received.data(), received.size())
{
}

RawPacket::RawPacket(const uint8_t* received, std::size_t size)
{
    if (!received)
        return;
    // Comparing i + 1 with size keeps the look-ahead inside the bytes and does not wrap for size
    // 0. In F0 F0 10 the frame starts at index 1.
    for (std::size_t i = 0; i + 1 < size; ++i) {
        if (received[i] == Flag && received[i + 1] != Flag) {
            m_pending.assign(received + i, received + size);
            parsePending();
            return;
        }
    }
}

void RawPacket::append(const ByteVector& bytes)
{
    append(bytes.data(), bytes.size());
}

void RawPacket::append(const uint8_t* bytes, std::size_t size)
{
    if (m_status != Incomplete || !bytes || size == 0)
        return;
    m_pending.insert(m_pending.end(), bytes, bytes + size);
    parsePending();
}

void RawPacket::parsePending()
{
    // A flag can only end a frame, so while the last byte is no flag this
    // costs nothing and appending stays linear.
    if (m_pending.size() < MinimumSize || m_pending.front() != Flag || m_pending.back() != Flag) {
        m_status = Incomplete;
        return;
    }
    m_status = Ok;
    // Taken from the raw bytes, since the type is not stuffed; a frame that ends as BadEscape
    // therefore still reports its type.
    m_type = m_pending[1];
    ByteVector frame;
    const bool unstuffed = unstuff(m_pending, frame);
    m_pending.clear();
    m_pending.shrink_to_fit();
    if (!unstuffed) {
        m_status = BadEscape;
        return;
    }
    // Escape pairs can shrink a 9-byte raw frame below its fixed fields.
    if (frame.size() < MinimumSize) {
        m_status = LengthMismatch;
        return;
    }
    ByteScanner scanner(frame);
    scanner.skip(2);
    m_length = scanner.readUInt16();
    // The payload size follows from the frame, not from the length field: 12 unescaped bytes leave
    // 12 - 9 = 3. The size check above keeps this subtraction from wrapping.
    m_payload = scanner.readBytes(frame.size() - MinimumSize);
    m_crc = scanner.readBytes(4);
    if (m_length != unknownLength && m_length != m_payload.size())
        m_status = LengthMismatch;
    else if (computeCrc() != m_crc)
        m_status = CrcMismatch;
}

ByteVector RawPacket::computeCrc() const
{
    // Type 0x10 with length 3 gives the seed 0x030010F0. The seed covers the header, so a changed
    // type or length alters the CRC even when the payload is the same.
    const uint32_t seed = uint32_t(Flag) | (uint32_t(m_type) << 8) | (uint32_t(m_length >> 8) << 16)
        | (uint32_t(m_length & 0xFF) << 24);
    const uint32_t value = crc32(m_payload, seed);
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

ByteVector RawPacket::serialise() const
{
    ByteVector wire;
    // Room for the worst case, in which the payload, the two length bytes and the four CRC bytes
    // all double.
    wire.reserve(MinimumSize + 2 * (m_payload.size() + 6));
    wire.push_back(Flag);
    wire.push_back(m_type);
    appendStuffed(wire, uint8_t(m_length >> 8));
    appendStuffed(wire, uint8_t(m_length & 0xFF));
    for (const uint8_t byte : m_payload)
        appendStuffed(wire, byte);
    // The stored CRC is written, not a new one, so a frame with CrcMismatch shows the bytes it
    // came with.
    for (const uint8_t byte : m_crc)
        appendStuffed(wire, byte);
    wire.push_back(Flag);
    return wire;
}

std::string RawPacket::toString() const
{
    if (m_status == NoFrame)
        return "[]";
    const ByteVector wire = serialise();
    const std::size_t shown = std::min(wire.size(), TextBytes);
    std::string text = "[";
    text.reserve(3 * TextBytes + 16);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0)
            text.push_back(' ');
        appendHexByte(text, wire[i]);
    }
    if (wire.size() > TextBytes)
        text += " ... (" + PayloadText::hex(wire.size() - TextBytes) + ")";

    // Up to 8 wire bytes: a frame without CRC bytes, shown as it is.
    if (text.size() <= 26)
        return text;
    // n shown bytes make 3n characters, so 9 bytes give 27 and pass the test above. A closing
    // parenthesis can only come from the note on cut-off bytes.
    if (text.back() != ')') {
        // The whole frame is shown: bars around the CRC, closing bracket.
        text[text.size() - 3] = '|';
        // Byte i is preceded by the separator at index 3i. In the 27 characters of a 9-byte frame
        // the bars land at 24, before the closing flag, and at 12, before the CRC.
        text[text.size() - 15] = '|';
        text.push_back(']');
    }
    // Opening flag | type | length | payload ...
    text[3] = '|';
    text[6] = '|';
    text[12] = '|';
    // Without a payload the bar after the length and the one before the CRC share index 12, so a
    // second one is inserted.
    if (m_payload.empty())
        text.insert(13, 1, '|');
    return text;
}

const char* RawPacket::statusName(Status status)
{
    switch (status) {
    case NoFrame:
        return "NoFrame";
    case Ok:
        return "Ok";
    case LengthMismatch:
        return "LengthMismatch";
    case CrcMismatch:
        return "CrcMismatch";
    case BadEscape:
        return "BadEscape";
    case Incomplete:
        return "Incomplete";
    }
    return "Unknown";
}

} // namespace KivoComms
