// The page-codec file-system layer: a VFS over SQLite's default one that
// owns the reserved bytes at the end of every page (the pattern of SQLite's
// checksum VFS). It is registered as the default, so every connection opened
// afterwards can be keyed; files that are never keyed pass through unchanged.
#include "KivoCommon/files/PageCodecKeying.h"

#include "KivoCommon/files/CodecVfsFile.h"
#include "KivoCommon/files/CodecVfsIo.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace {

constexpr const char* vfsName = "kivo-codec";

// The VFS that was the default before registration. registerOnce sets it before codecOpen and the
// forwards can be called, so they use it unchecked.
sqlite3_vfs* g_lower = nullptr;
sqlite3_vfs g_vfs;

// Database files by the address of their name, so a journal finds the
// database of its own page cache (SQLite keeps both names in one block).
std::mutex g_databasesMutex;
std::vector<CodecVfsFile*> g_databases;

void addDatabase(CodecVfsFile* file)
{
    const std::lock_guard<std::mutex> lock(g_databasesMutex);
    g_databases.push_back(file);
}

void removeDatabase(CodecVfsFile* file)
{
    const std::lock_guard<std::mutex> lock(g_databasesMutex);
    g_databases.erase(std::remove(g_databases.begin(), g_databases.end(), file), g_databases.end());
}

// Compares pointers, not text: two connections to the same path have separate name blocks, so a
// journal finds the file of its own connection. The lock covers the list only, so the file
// returned has to stay open while the journal refers to it.
CodecVfsFile* databaseNamed(const char* name)
{
    const std::lock_guard<std::mutex> lock(g_databasesMutex);
    for (CodecVfsFile* file : g_databases) {
        if (file->name == name)
            return file;
    }
    return nullptr;
}

// SQLite passes no name for a temporary file, so a null name decides before the database and
// journal flags are looked at. Super-journals match none of the tests and end as Other.
CodecVfsFile::Kind kindOf(const char* name, int flags)
{
    if (flags & (SQLITE_OPEN_TEMP_DB | SQLITE_OPEN_TEMP_JOURNAL | SQLITE_OPEN_SUBJOURNAL | SQLITE_OPEN_TRANSIENT_DB))
        return CodecVfsFile::Kind::Temporary;
    if (!name)
        return CodecVfsFile::Kind::Temporary;
    if (flags & SQLITE_OPEN_MAIN_DB)
        return CodecVfsFile::Kind::Database;
    if (flags & SQLITE_OPEN_MAIN_JOURNAL)
        return CodecVfsFile::Kind::Journal;
    if (flags & SQLITE_OPEN_WAL)
        return CodecVfsFile::Kind::Wal;
    return CodecVfsFile::Kind::Other;
}

int codecOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* target, int flags, int* outFlags)
{
    // SQLite supplies raw memory and runs no destructor, so the object is built in place and each
    // failing exit below destroys it by hand.
    auto* file = new (target) CodecVfsFile();
    file->base.pMethods = nullptr;
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(target) + CodecVfsIo::lowerFileOffset());
    file->kind = kindOf(name, flags);
    // Kept as a pointer, not copied: SQLite leaves the name unchanged until xClose, and
    // databaseNamed depends on this very address.
    file->name = name;
    // The lower pMethods must start as null: after a failed open it tells whether the lower file
    // still needs its xClose.
    std::memset(file->real, 0, size_t(g_lower->szOsFile));

    if (file->kind == CodecVfsFile::Kind::Journal || file->kind == CodecVfsFile::Kind::Wal) {
        file->database = databaseNamed(sqlite3_filename_database(name));
        // Keyed databases keep a rollback journal: write-ahead frames would be in clear.
        if (file->kind == CodecVfsFile::Kind::Wal && file->database && file->database->codec
            && file->database->codec->transformsPages() && (flags & SQLITE_OPEN_READWRITE)) {
            // Refused before the lower xOpen runs, so no write-ahead file is created.
            file->~CodecVfsFile();
            return SQLITE_CANTOPEN;
        }
    }
    if (file->kind == CodecVfsFile::Kind::Temporary) {
        // The nothrow form turns a failed allocation into a result code; an exception must not
        // travel through SQLite's C code.
        file->tempCipher.reset(new (std::nothrow) TempFileCipher());
        if (!file->tempCipher) {
            file->~CodecVfsFile();
            return SQLITE_NOMEM;
        }
    }

    const int rc = g_lower->xOpen(g_lower, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        if (file->real->pMethods)
            file->real->pMethods->xClose(file->real);
        file->~CodecVfsFile();
        target->pMethods = nullptr;
        return rc;
    }
    // Set only once the lower file is open, because SQLite calls xClose on a file whose pMethods
    // is not null. The URI key comes later still, as learnGeometry reads the header through the
    // lower file.
    file->base.pMethods = CodecVfs::methods();
    if (file->kind == CodecVfsFile::Kind::Database) {
        addDatabase(file);
        CodecVfs::applyUriKey(file);
    }
    return SQLITE_OK;
}

// This and the following forwards pass g_lower in place of the layer's own VFS, so the lower
// functions get the object, and the pAppData, they belong to.
int forwardDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return g_lower->xDelete(g_lower, name, syncDir);
}
int forwardAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return g_lower->xAccess(g_lower, name, flags, result);
}
int forwardFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return g_lower->xFullPathname(g_lower, name, size, out);
}
void* forwardDlOpen(sqlite3_vfs*, const char* name)
{
    return g_lower->xDlOpen(g_lower, name);
}
void forwardDlError(sqlite3_vfs*, int size, char* out)
{
    g_lower->xDlError(g_lower, size, out);
}
void (*forwardDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return g_lower->xDlSym(g_lower, handle, symbol);
}
void forwardDlClose(sqlite3_vfs*, void* handle)
{
    g_lower->xDlClose(g_lower, handle);
}
int forwardRandomness(sqlite3_vfs*, int size, char* out)
{
    return g_lower->xRandomness(g_lower, size, out);
}
int forwardSleep(sqlite3_vfs*, int micro)
{
    return g_lower->xSleep(g_lower, micro);
}
int forwardCurrentTime(sqlite3_vfs*, double* now)
{
    return g_lower->xCurrentTime(g_lower, now);
}
int forwardGetLastError(sqlite3_vfs*, int size, char* out)
{
    return g_lower->xGetLastError ? g_lower->xGetLastError(g_lower, size, out) : 0;
}
int forwardCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return g_lower->xCurrentTimeInt64(g_lower, now);
}
int forwardSetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call)
{
    return g_lower->xSetSystemCall(g_lower, name, call);
}
sqlite3_syscall_ptr forwardGetSystemCall(sqlite3_vfs*, const char* name)
{
    return g_lower->xGetSystemCall(g_lower, name);
}
const char* forwardNextSystemCall(sqlite3_vfs*, const char* name)
{
    return g_lower->xNextSystemCall(g_lower, name);
}

int registerOnce()
{
    const int rc = sqlite3_initialize();
    if (rc != SQLITE_OK)
        return rc;
    // Has to be looked up before the registration below makes g_vfs the default; afterwards the
    // search would return g_vfs itself and its calls would never reach a lower layer.
    g_lower = sqlite3_vfs_find(nullptr);
    if (!g_lower)
        return SQLITE_ERROR;
    g_vfs = *g_lower;
    // The entries filled in below go up to version 3 of the structure, so a newer lower VFS is
    // still offered as version 3.
    g_vfs.iVersion = std::min(g_lower->iVersion, 3);
    // One allocation holds the CodecVfsFile and, from lowerFileOffset() on, the lower layer's
    // file, so both sizes count.
    g_vfs.szOsFile = int(CodecVfsIo::lowerFileOffset()) + g_lower->szOsFile;
    g_vfs.zName = vfsName;
    g_vfs.pNext = nullptr;
    g_vfs.pAppData = nullptr;
    g_vfs.xOpen = codecOpen;
    g_vfs.xDelete = forwardDelete;
    g_vfs.xAccess = forwardAccess;
    g_vfs.xFullPathname = forwardFullPathname;
    g_vfs.xDlOpen = forwardDlOpen;
    g_vfs.xDlError = forwardDlError;
    g_vfs.xDlSym = forwardDlSym;
    g_vfs.xDlClose = forwardDlClose;
    g_vfs.xRandomness = forwardRandomness;
    g_vfs.xSleep = forwardSleep;
    g_vfs.xCurrentTime = forwardCurrentTime;
    g_vfs.xGetLastError = forwardGetLastError;
    // These entries exist only from version 2 or 3 on. Their forwards do not test for null, so the
    // version decides here whether they are installed.
    g_vfs.xCurrentTimeInt64 = g_lower->iVersion >= 2 ? forwardCurrentTimeInt64 : nullptr;
    g_vfs.xSetSystemCall = g_lower->iVersion >= 3 ? forwardSetSystemCall : nullptr;
    g_vfs.xGetSystemCall = g_lower->iVersion >= 3 ? forwardGetSystemCall : nullptr;
    g_vfs.xNextSystemCall = g_lower->iVersion >= 3 ? forwardNextSystemCall : nullptr;
    return sqlite3_vfs_register(&g_vfs, 1);
}

} // namespace

namespace CodecVfs {

void forgetDatabase(CodecVfsFile* file)
{
    removeDatabase(file);
}

// The method table is compared before the cast, since the connection may have been opened through
// another VFS whose file has a different layout. A null return with SQLITE_OK in result means the
// schema exists but its file is not one of this layer's.
CodecVfsFile* fileOf(sqlite3* db, const char* schema, int* result)
{
    sqlite3_file* file = nullptr;
    const int rc = sqlite3_file_control(db, schema ? schema : "main", SQLITE_FCNTL_FILE_POINTER, &file);
    if (result)
        *result = rc;
    if (rc != SQLITE_OK || !file || file->pMethods != methods())
        return nullptr;
    return reinterpret_cast<CodecVfsFile*>(file);
}

// A power of two shares no bit with the number below it: 4096 & 4095 is 0, while 1000 & 999 is
// 992. The lower bound also shuts out 0, which would pass the bit test.
bool isPageSize(int64_t size)
{
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

// Shifting the second byte by 16 instead of 0 covers the special value without a branch: 0x10 0x00
// gives 4096 and 0x00 0x01 gives 65536. Real sizes below that have a zero second byte, so nothing
// is lost.
uint32_t headerPageSize(const uint8_t* fields)
{
    const uint32_t pageSize = (uint32_t(fields[0]) << 8) | (uint32_t(fields[1]) << 16);
    return isPageSize(pageSize) ? pageSize : 0;
}

void learnGeometry(CodecVfsFile* file)
{
    PageCodec* codec = file->codec.get();
    if (!codec || codec->hasGeometry())
        return;
    uint8_t header[8];
    if (file->real->pMethods->xRead(file->real, header, sizeof header, 16) != SQLITE_OK)
        return; // an empty file: the first page 1 written tells
    const uint32_t pageSize = headerPageSize(header);
    if (pageSize == 0)
        return; // not a database: its bytes pass through and SQLite refuses them
    // header[4] is byte 20 of the file, the count of reserved bytes at the end of each page.
    codec->setGeometry(pageSize, header[4]);
}

int requestReservedBytes(sqlite3* db, const char* schema, CodecKey::Cipher cipher)
{
    int reserve = CodecKey::reservedBytes(cipher);
    sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    // The first call overwrote reserve with the earlier number. A negative value only queries, and
    // it is also what the caller gets if SQLite does not know the schema.
    reserve = -1;
    sqlite3_file_control(db, schema, SQLITE_FCNTL_RESERVE_BYTES, &reserve);
    return reserve;
}

int attachCodec(sqlite3* db, const char* schema, CodecVfsFile* file, const void* key, int length)
{
    // Built completely before the file is touched, so running out of memory leaves the previous
    // codec in place.
    std::unique_ptr<PageCodec> codec(new (std::nothrow) PageCodec());
    if (!codec)
        return SQLITE_NOMEM;
    codec->setKey(key, length);
    if (db) {
        // Only an empty database takes it; an existing file keeps its own.
        file->pendingReserve = requestReservedBytes(db, schema, codec->writeKey().cipher());
        // Pages cached before keying were never decoded.
        sqlite3_db_release_memory(db);
    }
    file->codec = std::move(codec); // the old codec, if any, wipes itself
    // Must follow the move, because it works on file->codec; the new codec does not yet know its
    // page size.
    learnGeometry(file);
    return SQLITE_OK;
}

bool applyUriKey(CodecVfsFile* file)
{
    const char* name = file->name;
    if (!name)
        return false;
    // The first parameter present wins: hexkey, then key, then textkey. An empty hexkey is passed
    // over, while an empty key or textkey still counts as present.
    if (const char* hex = sqlite3_uri_parameter(name, "hexkey"); hex && *hex) {
        const CryptoPP::SecByteBlock bytes = PageCodecKeying::hexKeyBytes(hex);
        attachCodec(nullptr, nullptr, file, bytes.data(), int(bytes.size()));
    } else if (const char* text = sqlite3_uri_parameter(name, "key")) {
        attachCodec(nullptr, nullptr, file, text, int(std::strlen(text)));
    } else if (const char* stretched = sqlite3_uri_parameter(name, "textkey")) {
        // The length -1 marks zero-terminated text to be stretched, which is the only difference
        // from "key".
        attachCodec(nullptr, nullptr, file, stretched, -1);
    } else {
        return false;
    }
    file->keyedByUri = true;
    file->reserveAtFirstLock = true;
    return true;
}

} // namespace CodecVfs

namespace PageCodecKeying {

// The first call decides: later calls, from other threads too, get its stored result, and a failed
// registration is not tried again.
int registerPageCodec()
{
    static int result = SQLITE_ERROR;
    static std::once_flag once;
    std::call_once(once, [] { result = registerOnce(); });
    return result;
}

const char* vfsName()
{
    // The leading :: is needed, since the plain name would mean this function and not the
    // constant.
    return ::vfsName;
}

} // namespace PageCodecKeying
