/*
 * Collects received bytes and cuts them into frames at the flag bytes. Both the static calls and
 * the buffered takeFrame() rest on splitFirstFrame(), which finds the first opening flag with a
 * closing one. Callers append() first, then call takeFrame() until it returns nothing.
 */
#include "comms/link/FrameReader.h"

#include <algorithm>

namespace KivoComms {

bool FrameReader::splitFirstFrame(const ByteVector& bytes, ByteVector& frame, ByteVector& rest)
{
    // Built apart first: bytes may be frame or rest itself.
    for (std::size_t open = 0; open + 1 < bytes.size(); ++open) {
        // Of two adjacent flags the second is taken as the opening one: in F0 F0 10 22 F0 the
        // frame starts at index 1.
        if (bytes[open] != RawPacket::Flag || bytes[open + 1] == RawPacket::Flag)
            continue;
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(open);
        const auto close = std::find(start + 2, bytes.end(), RawPacket::Flag);
        // Without a flag from here on, no later start can succeed either.
        if (close == bytes.end())
            break;
        ByteVector first(start, close + 1);
        ByteVector after(close + 1, bytes.end());
        frame = std::move(first);
        rest = std::move(after);
        return true;
    }
    ByteVector all = bytes;
    rest.clear();
    frame = std::move(all);
    return false;
}

ByteVector FrameReader::takeFirstFrame(const ByteVector& bytes, ByteVector& rest)
{
    ByteVector frame;
    splitFirstFrame(bytes, frame, rest);
    return frame;
}

void FrameReader::append(const ByteVector& bytes)
{
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
}

std::optional<RawPacket> FrameReader::takeFrame()
{
    ByteVector frame;
    ByteVector rest;
    if (!splitFirstFrame(m_pending, frame, rest)) {
        // No closing flag yet: keep what may still become a frame.
        const auto open = std::find(m_pending.begin(), m_pending.end(), RawPacket::Flag);
        // Pending 01 F0 10 becomes F0 10; with no flag at all, everything is dropped.
        m_pending.erase(m_pending.begin(), open);
        return std::nullopt;
    }
    m_pending = std::move(rest);
    return RawPacket(frame);
}

} // namespace KivoComms
