#pragma once

#include "sqlext/ByteReader.h"
#include "sqlext/CodecResult.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

// NAPI table blob: the NAPI versions a configuration was built for. The same
// bytes travel in the chair's store (full id 0x01800006), in configuration
// files, in qdx.db and as SQL blob arguments.
//
//   offset  size  meaning
//   0       1     format (a table is usable only when it is 1; not checked here)
//   1       1     number of vectors (low 8 bits; not compared with what follows)
//   2       ...   vectors, one after another, to the end of the data
//
//   vector: n (1 byte, 1..255), then n entries of 2 bytes: NAPI name (low 8
//           bits), version. A vector takes 2n + 1 bytes.
//
// Decoding outcomes:
//   fewer than 2 bytes                        -> error, format 0, no vectors
//   byte 1 = 0                                -> ok, no vectors (trailing bytes ignored)
//   a vector with n = 0                       -> error
//   a vector announcing more than what remains -> error
//   otherwise vectors run to the end of the data -> ok
// On error the value holds the vectors decoded before the bad one.
namespace KivoSql {

struct NapiEntry
{
    uint8_t name = 0;
    uint8_t version = 0;
};

bool operator==(const NapiEntry& a, const NapiEntry& b);

struct NapiTable
{
    uint8_t format = 0;
    std::vector<std::vector<NapiEntry>> vectors;

    // True when some vector holds exactly this (name, version).
    bool contains(uint8_t name, uint8_t version) const;
};

bool operator==(const NapiTable& a, const NapiTable& b);

// Stateless; reentrant.
class NapiTableCodec
{
public:
    static CodecResult<NapiTable> decode(ByteSpan bytes);
    // Writes counts as their low 8 bits, so more than 255 vectors or entries
    // do not decode back; real tables stay far below that.
    static QByteArray encode(const NapiTable& table);
};

} // namespace KivoSql
