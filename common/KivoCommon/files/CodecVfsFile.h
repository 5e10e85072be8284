#pragma once

#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageReadCache.h"
#include "KivoCommon/files/TempFileCipher.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>

// One file opened through the page-codec file-system layer. SQLite allocates
// it (szOsFile bytes) and the layer constructs it in place; the file of the
// layer beneath lives right behind it in the same allocation.
//
//   kind          transform
//   database      pages through its PageCodec (when keyed)
//   rollback      page images through the database's codec, read key
//   journal       (the database is found through SQLite's file-name block)
//   temporary     a random key of its own (TempFileCipher), nothing stored
//   other         passed through (super-journals hold file names only)
//
// Lives on whichever thread SQLite calls it from, under the connection's locking.
struct CodecVfsFile
{
    enum class Kind { Database, Journal, Wal, Temporary, Other };

    sqlite3_file base;       // pMethods: the layer's methods
    sqlite3_file* real;      // the file of the layer beneath
    Kind kind = Kind::Other;
    const char* name = nullptr; // SQLite's file-name block, as given to xOpen

    // Database files.
    std::unique_ptr<PageCodec> codec;
    sqlite3** owner = nullptr; // the connection using this file (from SQLite's hint)
    bool keyedByUri = false;
    int pendingReserve = 0; // reserved bytes asked for while the file is still empty
    // Keyed before its connection could be asked for reserved bytes (URI key,
    // inherited key): asked at the first shared lock, when the schema has a name.
    bool reserveAtFirstLock = false;
    PageReadCache readCache; // decoded pages read ahead

    // Rollback journals.
    CodecVfsFile* database = nullptr;
    int64_t lastWordOffset = -1; // the 4-byte page number that precedes a page image
    uint32_t lastWord = 0;
    bool lastWordIsChecksum = false; // it ended a record instead of starting one
    int64_t imageEnd = -1;           // where the last page image written ends
    bool journalKeyChecked = false;

    // Temporary files.
    std::unique_ptr<TempFileCipher> tempCipher;

    sqlite3* connection() const { return owner ? *owner : nullptr; }
};

namespace CodecVfs {

// The layer's io methods, to tell its files from others.
const sqlite3_io_methods* methods();

// The layer's file behind a connection's schema ("main", an attached name),
// or null when the database has no file or another layer opened it.
CodecVfsFile* fileOf(sqlite3* db, const char* schema, int* result = nullptr);

// Installs a codec with the key on the file; asks the connection (when given)
// for the cipher's reserved bytes on a new database. SQLite's result code.
int attachCodec(sqlite3* db, const char* schema, CodecVfsFile* file, const void* key, int length);

// Applies the "hexkey", "key" or "textkey" URI parameter of the file name;
// whether one was present.
bool applyUriKey(CodecVfsFile* file);

// Whether a size is one a database page may have: a power of two, 512..65536.
bool isPageSize(int64_t size);
// The page size that database header bytes 16..17 give (big-endian, 1 for
// 65536); 0 when they give none.
uint32_t headerPageSize(const uint8_t* fields);

// Reads P and R from the clear bytes 16..23 of the file when not known yet.
void learnGeometry(CodecVfsFile* file);

// Asks the connection for the cipher's reserved bytes on a schema's file (only
// an empty database takes them); the reserved bytes in force afterwards.
int requestReservedBytes(sqlite3* db, const char* schema, CodecKey::Cipher cipher);

// Asks the file's connection for the codec's reserved bytes while the file is
// still empty (a new database); nothing otherwise.
void applyPendingReserve(CodecVfsFile* file);

// A database file closes: journals opened later no longer find it.
void forgetDatabase(CodecVfsFile* file);

// SQLite hands the file its connection: an attached database without key
// parameters takes the main database's key.
void inheritMainKey(CodecVfsFile* file);

// The key pragmas and the pragmas a keyed file refuses; SQLITE_NOTFOUND for
// every other pragma. args as SQLITE_FCNTL_PRAGMA gives them.
int handlePragma(CodecVfsFile* file, char** args);

} // namespace CodecVfs
