#pragma once

#include "comms/messages/ByteVector.h"
#include "comms/messages/RawPacket.h"

#include <optional>

namespace KivoComms {

// Cuts a received byte stream into whole frames. Frames delimit themselves:
// byte stuffing keeps 0xF0 out of everything between a frame's type byte and
// its closing flag, so the first flag after an opening flag and type closes
// the frame, and bytes that follow belong to the next one. Bytes in front of
// an opening flag are no frame and are dropped.
//
// Value type; reentrant (one stream per instance).
class FrameReader
{
public:
    // The bytes up to and including the closing flag of the first frame in
    // bytes; what follows goes to rest. Without a closing flag every byte is
    // returned and rest is empty: RawPacket parses that as incomplete.
    static ByteVector takeFirstFrame(const ByteVector& bytes, ByteVector& rest);
    // As takeFirstFrame, but true only when a closed frame was found.
    static bool splitFirstFrame(const ByteVector& bytes, ByteVector& frame, ByteVector& rest);

    void append(const ByteVector& bytes);
    // The next whole frame (of any parse status), or none until its closing
    // flag has arrived.
    std::optional<RawPacket> takeFrame();
    // Bytes of a frame still open.
    const ByteVector& pending() const { return m_pending; }

private:
    ByteVector m_pending;
};

} // namespace KivoComms
