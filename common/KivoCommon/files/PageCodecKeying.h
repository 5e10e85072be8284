#pragma once

#include "KivoCommon/files/CodecKey.h"

#include <cryptopp/secblock.h>

#include <cstdint>

struct sqlite3;

// Keying SQLite connections with the page codec.
//
// registerPageCodec() puts the codec's file-system layer in front of SQLite's
// default VFS and makes it the default; connections opened afterwards can be
// keyed. The program itself calls only sqlite3_key, right after opening and
// before the first read, then probes with "SELECT count(*) FROM sqlite_master;"
// (keying never checks the key).
//
// Keys also arrive through
//   - the pragmas key, textkey (stretched), hexkey and rekey, textrekey,
//     hexrekey; a non-empty key answers one row "ok";
//   - URI parameters of the file name: hexkey, else key, else textkey;
//   - ATTACH: a database attached without key parameters takes the main
//     database's key (nothing when the main one has neither key nor reserved
//     bytes); VACUUM INTO copies so inherit it. Stock SQLite parses
//     "ATTACH ... KEY x" but drops the value before it can reach a VFS:
//     "file:x.db?key=..." (or hexkey, textkey) keys an attached file instead.
// A new database keyed with an AES key reserves 12 bytes per page (4 for RC4,
// and for an empty key, which passes pages through). Memory databases are
// never transformed. A re-key rewrites every page in one transaction (through
// an in-memory image and SQLite's backup), so a failure, or a crash, leaves
// the old key in force; it needs a connection without an open transaction.
// A file without pages takes the new cipher's reserved bytes instead; a key
// it could then never be written with (RC4) is refused as read-only.
// Keyed files keep a rollback journal (no write-ahead log) and are read
// without memory mapping.
//
// Thread-safe where SQLite is: keying runs under the connection's locking.
namespace PageCodecKeying {

// Installs the layer once; SQLite's result code (0 when it is in place).
int registerPageCodec();
const char* vfsName();

// sqlite3_key with a key string held in wiped memory.
int key(sqlite3* db, const CryptoPP::SecByteBlock& keyString, const char* schema = nullptr);

// "hexkey" decoding: at most 80 digits, stopping at the first non-digit; an
// odd last digit is dropped.
CryptoPP::SecByteBlock hexKeyBytes(const char* hex);

// What is installed on a schema's file.
struct CodecState
{
    bool installed = false;    // a codec sits on the file
    bool keyed = false;        // its write key holds a key
    CodecKey::Cipher cipher = CodecKey::Cipher::Rc4;
    int keyLength = 0;
    int reserved = 0;
    uint32_t pageSize = 0;
};
CodecState codecState(sqlite3* db, const char* schema = nullptr);

// For connections on documents: statements that could key, re-key or attach
// are refused when they are prepared (an authorizer; the key pragmas act at
// preparation, before any statement runs).
void guardConnection(sqlite3* db);

// Whether a pragma name is one of the six key pragmas.
bool isKeyPragma(const char* name);

} // namespace PageCodecKeying

extern "C" {
int sqlite3_key(sqlite3* db, const void* key, int length);
int sqlite3_key_v2(sqlite3* db, const char* schema, const void* key, int length);
int sqlite3_rekey(sqlite3* db, const void* key, int length);
int sqlite3_rekey_v2(sqlite3* db, const char* schema, const void* key, int length);
}
