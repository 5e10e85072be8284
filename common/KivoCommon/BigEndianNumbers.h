#pragma once

#include "sqlext/ByteReader.h"

#include <cstdint>
#include <optional>

// The leading unsigned big-endian number of bytes that came from outside (a
// chair reply, a stored blob, a file), byte 0 most significant. The bytes are
// read through the shared bounds-checked reader, so input shorter than the
// number is refused (none) and never read past; bytes after the number are
// ignored. A QByteArray converts to the span implicitly.
//
// Free functions, reentrant.

std::optional<uint16_t> readBigEndianUInt16(KivoSql::ByteSpan bytes);
std::optional<uint32_t> readBigEndianUInt32(KivoSql::ByteSpan bytes);
