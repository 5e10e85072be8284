#pragma once

#include "comms/messages/ByteVector.h"

#include <cstddef>
#include <cstdint>
#include <locale>
#include <sstream>
#include <string>

// Building blocks of the payload log texts. Every text is built in a fresh
// Stream: the stream's default state (decimal, no width, blank fill) in the
// classic locale, so numbers never carry digit grouping. Byte-wide fields go
// in through number() so that they print as numbers, never as characters.
// Reentrant.
namespace KivoComms::PayloadText {

class Stream : public std::ostringstream
{
public:
    Stream() { imbue(std::locale::classic()); }
};

constexpr unsigned number(uint8_t value)
{
    return value;
}

// Upper-case hexadecimal without prefix or leading zeros ("0", "A", "FF").
std::string hex(uint64_t value);

// Bytes from a chair or a file made safe for one log line: printable ASCII
// as it is, every other byte and the backslash as \xNN (upper-case digits),
// so no control character, line break or zero byte reaches the log.
std::string escaped(const uint8_t* bytes, std::size_t size);
std::string escaped(const std::string& text);
std::string escaped(const ByteVector& bytes);

} // namespace KivoComms::PayloadText
