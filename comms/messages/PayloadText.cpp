#include "comms/messages/PayloadText.h"

namespace KivoComms::PayloadText {

namespace {
constexpr char digits[] = "0123456789ABCDEF";
} // namespace

std::string hex(uint64_t value)
{
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0x0F]);
        value >>= 4;
    } while (value != 0);
    return text;
}

std::string escaped(const uint8_t* bytes, std::size_t size)
{
    std::string text;
    if (!bytes)
        return text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = bytes[i];
        if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
            text.push_back(char(byte));
        } else {
            text += "\\x";
            text.push_back(digits[byte >> 4]);
            text.push_back(digits[byte & 0x0F]);
        }
    }
    return text;
}

std::string escaped(const std::string& text)
{
    return escaped(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::string escaped(const ByteVector& bytes)
{
    return escaped(bytes.data(), bytes.size());
}

} // namespace KivoComms::PayloadText
