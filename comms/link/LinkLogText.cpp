/*
 * Turns packets and raw wire bytes into log text, with the contents of one message type, the
 * access certificate reply, replaced by a byte count. frame() takes a parsed packet, while bytes()
 * scans a chunk that may start or end inside a frame.
 */
#include "comms/link/LinkLogText.h"

#include "comms/messages/AccessCertificateMessages.h"

namespace KivoComms::LinkLogText {

namespace {

constexpr uint8_t maskedType = ReadAccessCertificateReply::Type;

void appendHex(std::string& text, uint8_t byte)
{
    static const char digits[] = "0123456789ABCDEF";
    // Spaces go between bytes only, so 0A then FF gives "0A FF", but nothing follows an opening
    // bracket or a bar.
    if (!text.empty() && text.back() != '[' && text.back() != '|')
        text.push_back(' ');
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0x0F]);
}

std::string maskedCount(std::size_t count, const char* what)
{
    return "<" + std::to_string(count) + " " + what + " masked>";
}

} // namespace

std::string frame(const RawPacket& packet)
{
    if (packet.type() != maskedType || packet.status() == RawPacket::NoFrame
        || packet.status() == RawPacket::Incomplete)
        return packet.toString();
    std::string text = "[";
    appendHex(text, RawPacket::Flag);
    text.push_back('|');
    appendHex(text, packet.type());
    text.push_back('|');
    // High byte first: a length of 300 prints as "01 2C".
    appendHex(text, uint8_t(packet.length() >> 8));
    appendHex(text, uint8_t(packet.length() & 0xFF));
    text += "|" + maskedCount(packet.payload().size(), "payload bytes") + "]";
    return text;
}

std::string bytes(const ByteVector& wire)
{
    std::string text;
    std::size_t i = 0;
    std::size_t tail = 0;
    // Bytes before the first flag may continue an earlier chunk's frame of unknown type, so they
    // are counted, not shown; a chunk without a flag is masked whole.
    while (tail < wire.size() && wire[tail] != RawPacket::Flag)
        ++tail;
    if (tail > 0) {
        text = maskedCount(tail, "bytes");
        i = tail;
    }
    while (i < wire.size()) {
        const uint8_t byte = wire[i];
        appendHex(text, byte);
        ++i;
        if (byte == RawPacket::Flag && i < wire.size() && wire[i] == maskedType) {
            appendHex(text, wire[i]);
            ++i;
            std::size_t end = i;
            while (end < wire.size() && wire[end] != RawPacket::Flag)
                ++end;
            if (end > i)
                text += " " + maskedCount(end - i, "bytes");
            i = end;
        }
    }
    return text;
}

} // namespace KivoComms::LinkLogText
