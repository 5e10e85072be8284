#pragma once

#include "KivoCommon/NapiData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The central directory of a chair's parameter store (the blob 0x0180002F):
// which blob parameters exist, which NAPIs the store holds (ID objects), for
// which functions a NAPI holds values (value objects) and its version.
//
// Blob: 6-byte entries and nothing else. Bytes 0-3 of an entry are a word W,
// least significant byte first; bytes 4-5 are not read. W bits 31-16 are the
// type indicator:
//   0x0101  ID object, kind 1 (chair-wide)    NAPI name W 15-8, version W 7-0
//   0x0102  ID object, kind 2 (per function)  NAPI name W 15-8, version W 7-0
//   0x0103  value object                      NAPI name W 15-8, function W 7-0
//   0x0110  directory version                 major W 15-8, minor W 7-0 (last wins)
//   other, W bit 23 set                       blob: its full id is W
//   other, W bit 23 clear                     unrecognised: the blob does not decode
// Decoding outcomes:
//   empty, or a length that is not a multiple of 6  -> not ok, empty directory
//   an unrecognised entry   -> not ok; warning on "log.packet"; the lists hold
//                              the entries before it, unsorted
//   otherwise               -> ok; lists sorted (blobs ascending; ID objects
//                              by NAPI, then kind; value objects by the name's
//                              low byte, then function)
//
// Value type; reentrant.
namespace KivoComms::Blobs {

struct IdObject
{
    static constexpr int32_t ChairWide = 1;
    static constexpr int32_t PerFunction = 2;

    NapiData napi;
    int32_t kind = ChairWide;
};

struct ValueObject
{
    int32_t napiName = 0;
    uint8_t function = 0;
};

bool operator==(const IdObject& a, const IdObject& b);
bool operator==(const ValueObject& a, const ValueObject& b);

struct CentralDirectory
{
    // The full id of the directory in a chair's parameter store.
    static constexpr uint32_t ParameterId = 0x0180002F;
    static constexpr std::size_t EntrySize = 6;

    std::vector<uint32_t> blobs;
    std::vector<IdObject> idObjects;
    std::vector<ValueObject> valueObjects;
    uint8_t versionMajor = 0;
    uint8_t versionMinor = 0;

    // A directory that failed (ok cleared) is to be discarded by its users.
    static CentralDirectory decode(const uint8_t* bytes, std::size_t size, bool* ok = nullptr);
    static CentralDirectory decode(const std::vector<uint8_t>& bytes, bool* ok = nullptr);

    // No blobs, ID objects or value objects; the version is not looked at.
    bool isEmpty() const;
    // Empties the lists and sets the version to 0.0.
    void clear();

    // The log text: headings "CentralDirectory:", "Blobs:", "ID objs:",
    // "Val objs:", one line per entry and "Version: major.minor"; empty for
    // no directory.
    static std::string toString(const CentralDirectory* directory);
};

bool operator==(const CentralDirectory& a, const CentralDirectory& b);
bool operator!=(const CentralDirectory& a, const CentralDirectory& b);

} // namespace KivoComms::Blobs
