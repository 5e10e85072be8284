#pragma once

#include "comms/messages/ByteVector.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace KivoComms {

// One frame of the chair link: every request and every reply travels as one.
//
// Unescaped layout (multi-byte fields big-endian):
//   offset  size  field
//   0       1     opening flag 0xF0
//   1       1     packet type (0xF0 and 0xF1 are not used as types)
//   2       2     payload length n, high byte first
//   4       n     payload
//   4+n     4     CRC-32 (see Crc32.h), most significant byte first
//   8+n     1     closing flag 0xF0
// The CRC's seed word is the header packed little-endian: 0xF0 in bits 0-7,
// the type in bits 8-15, the length's high byte in 16-23, its low byte in
// 24-31; the data are the unescaped payload.
//
// On the wire the length, payload and CRC bytes are stuffed: 0xF0 becomes
// F1 F8 and 0xF1 becomes F1 F9; the flags and the type byte go as they are.
// A length of 0xFFFF is accepted with any payload size. Payloads of 65535
// bytes and more are sent with the length 0xFFFF, since the field cannot
// hold their size.
//
// Parsing received bytes: the frame starts at the first 0xF0 followed by a
// byte other than 0xF0 (the closing flag of an earlier frame in front of an
// opening flag is skipped) and runs to the last byte received. The outcome
// is the status:
//   NoFrame         no frame start in the bytes
//   Ok              complete, length and CRC correct (also every frame built
//                   for sending)
//   LengthMismatch  length field (not 0xFFFF) differs from the payload size,
//                   or the unescaped frame is too short to hold header, CRC
//                   and flags
//   CrcMismatch     the received CRC differs from the computed one
//   BadEscape       0xF1 followed by a byte other than 0xF8 or 0xF9
//   Incomplete      fewer than 9 bytes from the opening flag, or no closing
//                   flag yet: append() more bytes
// The parser never throws, never logs and never reads outside the bytes.
//
// Value type; reentrant (one frame per thread).
class RawPacket
{
public:
    enum Status : int {
        NoFrame = 0,
        Ok = 1,
        LengthMismatch = 2,
        CrcMismatch = 3,
        BadEscape = 4,
        Incomplete = 5,
    };

    static constexpr uint8_t Flag = 0xF0;
    static constexpr uint8_t Escape = 0xF1;
    static constexpr uint8_t EscapedFlag = 0xF8;
    static constexpr uint8_t EscapedEscape = 0xF9;
    // Flags, type, length and CRC around an empty payload.
    static constexpr std::size_t MinimumSize = 9;
    // Wire bytes shown by toString().
    static constexpr std::size_t TextBytes = 32;

    // A frame that was never parsed: status NoFrame.
    RawPacket() = default;
    // A frame to send: the length is the payload size, the CRC is computed,
    // the status is Ok.
    RawPacket(uint8_t type, ByteVector payload);
    // A frame parsed from received bytes.
    explicit RawPacket(const ByteVector& received);
    RawPacket(const uint8_t* received, std::size_t size);

    // Only while Incomplete: appends the bytes and parses again. Otherwise
    // does nothing.
    void append(const ByteVector& bytes);
    void append(const uint8_t* bytes, std::size_t size);

    // The wire bytes: flag, type, stuffed length, payload and CRC, flag.
    ByteVector serialise() const;
    // The log text: the first 32 wire bytes in hex, with bars between the
    // fields, e.g. "[F0|10|00 00||5E ED BB 61|F0]".
    std::string toString() const;
    // The four CRC bytes of the current type, length and payload.
    ByteVector computeCrc() const;

    uint8_t type() const { return m_type; }
    uint16_t length() const { return m_length; }
    const ByteVector& payload() const { return m_payload; }
    // Empty while incomplete and after a bad escape.
    const ByteVector& crc() const { return m_crc; }
    // The raw bytes of a frame still incomplete, from its opening flag on.
    const ByteVector& pending() const { return m_pending; }
    Status status() const { return m_status; }

    static const char* statusName(Status status);

private:
    void parsePending();

    uint8_t m_type = 0;
    uint16_t m_length = 0;
    ByteVector m_payload;
    ByteVector m_crc;
    ByteVector m_pending;
    Status m_status = NoFrame;
};

} // namespace KivoComms
