/*
 * Turns hex text into bytes and back for the tests; the input may have whitespace anywhere, even
 * inside a pair, and the output has one space between bytes.
 */
#include "HexBytes.h"

#include <cctype>
#include <stdexcept>

KivoComms::ByteVector hexBytes(const std::string& text)
{
    KivoComms::ByteVector bytes;
    std::string digits;
    for (const char c : text) {
        // A negative char passed to isspace would be undefined behaviour, hence the cast.
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw std::invalid_argument("not hex: " + text);
        digits.push_back(c);
    }
    // "F0 1" leaves three digits, and the last one has no partner.
    if (digits.size() % 2 != 0)
        throw std::invalid_argument("odd hex: " + text);
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string toHex(const KivoComms::ByteVector& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i > 0)
            text.push_back(' ');
        // 0x3C gives '3' from its high four bits, then 'C' from its low four.
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0x0F]);
    }
    return text;
}
