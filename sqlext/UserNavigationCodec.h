#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// User navigation blob (the user profile table, base id 0x80002A at prefix 1):
// which profiles exist, in which order, and the user functions of each. Every
// field is one unsigned byte; there is no header, padding or checksum.
//
//   offset  field
//   0       profile count N
//   1       N profile records
//
//   profile record (3 + 6M bytes): id, flags, function count M, M function records
//   function record (6 bytes):     id, input, purpose, prefix, reserved, flags
//
// Decoding outcomes (all errors carry the offset of the fault):
//   empty                                     -> error
//   a profile header with fewer than 3 bytes  -> error
//   a profile whose M functions do not fit    -> error
//   fewer than N profiles                     -> error
//   bytes left after N profiles               -> error
// On error the value holds the profiles decoded completely before the fault.
// Decoding then encoding a decodable blob gives the same bytes.
namespace KivoSql {

struct UserNavigationFunction
{
    uint8_t id = 0;
    uint8_t input = 0;
    uint8_t purpose = 0; // unsigned: Purpose_Unknown (-1) is stored as 0xFF
    uint8_t prefix = 0;
    uint8_t reserved = 0;
    uint8_t flags = 0;
};

struct UserNavigationProfile
{
    uint8_t id = 0;
    uint8_t flags = 0;
    std::vector<UserNavigationFunction> functions;
};

struct UserNavigationTable
{
    std::vector<UserNavigationProfile> profiles;
};

// Stateless; reentrant.
class UserNavigationCodec
{
public:
    static CodecResult<UserNavigationTable> decode(ByteSpan bytes);
    // Counts are written modulo 256, as the chair's table does.
    static QByteArray encode(const UserNavigationTable& table);
};

} // namespace KivoSql
