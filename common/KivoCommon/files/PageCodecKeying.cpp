#include "KivoCommon/files/PageCodecKeying.h"

#include "KivoCommon/files/CodecVfsFile.h"

#include <cryptopp/misc.h>

#include <cstring>
#include <strings.h>

namespace {

const char* const keyPragmas[] = {"key", "textkey", "hexkey", "rekey", "textrekey", "hexrekey"};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// A database without a file of this layer: in memory (never transformed) or
// opened through another VFS.
bool isMemoryDatabase(sqlite3* db, const char* schema)
{
    sqlite3_file* file = nullptr;
    // An unknown schema fails here and counts as no memory database, so findSchemaFile reports it
    // as an error.
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK)
        return false;
    // Without methods no file is open behind the schema, as with a plain in-memory database.
    if (!file || !file->pMethods)
        return true;
    sqlite3_vfs* vfs = nullptr;
    sqlite3_file_control(db, schema, SQLITE_FCNTL_VFS_POINTER, &vfs);
    // "memdb" is SQLite's built-in VFS for databases held in memory, for example deserialized
    // ones; it does have a file object, so the test above does not catch it.
    return vfs && vfs->zName && std::strcmp(vfs->zName, "memdb") == 0;
}

// The schema name under which the connection knows this file.
const char* schemaOf(sqlite3* db, CodecVfsFile* file)
{
    for (int i = 0;; ++i) {
        // SQLite numbers main as 0, temp as 1 and attached databases from 2; a null name past the
        // last one ends the loop.
        const char* name = sqlite3_db_name(db, i);
        if (!name)
            return nullptr;
        if (CodecVfs::fileOf(db, name) == file)
            return name;
    }
}

// The layer's file of a schema (no name: "main"). SQLITE_OK with a null file
// for a memory database, which is never transformed; the generic error for an
// unknown schema or a file of another VFS.
int findSchemaFile(sqlite3* db, const char*& schema, CodecVfsFile*& file)
{
    if (!db)
        return SQLITE_MISUSE;
    if (!schema)
        schema = "main";
    int rc = SQLITE_OK;
    file = CodecVfs::fileOf(db, schema, &rc);
    if (rc != SQLITE_OK)
        return SQLITE_ERROR;
    if (!file)
        return isMemoryDatabase(db, schema) ? SQLITE_OK : SQLITE_ERROR;
    return SQLITE_OK;
}

int keySchema(sqlite3* db, const char* schema, const void* key, int length, bool releaseCache)
{
    const char* name = schema;
    CodecVfsFile* file = nullptr;
    int rc = findSchemaFile(db, name, file);
    if (rc != SQLITE_OK || !file)
        return rc;
    rc = CodecVfs::attachCodec(db, name, file, key, length);
    if (rc == SQLITE_OK && releaseCache)
        sqlite3_db_release_memory(db);
    return rc;
}

int pageCount(sqlite3* db, const char* schema, sqlite3_int64* count)
{
    // %w doubles quotation marks inside the identifier, so a schema named a"b becomes "a""b" and
    // cannot end the quoting early.
    char* sql = sqlite3_mprintf("PRAGMA \"%w\".page_count", schema);
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    sqlite3_free(sql);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW) {
            *count = sqlite3_column_int64(statement, 0);
            rc = SQLITE_OK;
        }
    }
    sqlite3_finalize(statement);
    return rc;
}

// Every page of the schema written again under the new key, in one write
// transaction: the in-memory image is copied back with SQLite's backup, which
// journals each old page (under the read key) before it writes the new one.
int rewriteUnderNewKey(sqlite3* db, const char* schema, PageCodec& codec, const void* key, int length)
{
    sqlite3_int64 size = 0;
    // Read through the connection, so the pages arrive decoded under the old key and the image
    // holds the whole database in clear.
    unsigned char* image = sqlite3_serialize(db, schema, &size, 0);
    if (!image)
        return sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_NOMEM;

    sqlite3* copy = nullptr;
    int rc = sqlite3_open_v2(":memory:", &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // Without the free-on-close flag the image stays owned by this function, and it must outlive
    // the connection that reads from it.
    if (rc == SQLITE_OK)
        rc = sqlite3_deserialize(copy, "main", image, size, size, SQLITE_DESERIALIZE_READONLY);
    if (rc == SQLITE_OK) {
        // Only after the image is complete: from here every page written to the file goes out
        // under the new key. The backup cannot start while the destination has a transaction open,
        // and then the abort below finds nothing written.
        codec.beginRekey(key, length);
        sqlite3_backup* backup = sqlite3_backup_init(db, schema, copy, "main");
        if (!backup) {
            rc = sqlite3_errcode(db) != SQLITE_OK ? sqlite3_errcode(db) : SQLITE_ERROR;
            codec.abortRekey();
        } else {
            // -1 copies all pages in one step, and SQLITE_DONE comes only after the destination's
            // transaction has been committed. That is why the read key may change before the
            // backup is finished.
            rc = sqlite3_backup_step(backup, -1);
            if (rc == SQLITE_DONE) {
                codec.commitRekey();
                rc = sqlite3_backup_finish(backup);
            } else {
                // The old key first: the roll-back writes the journalled pages back under it.
                codec.abortRekey();
                sqlite3_backup_finish(backup);
                if (rc == SQLITE_OK)
                    rc = SQLITE_ERROR;
            }
        }
    }
    // Closed before the image is wiped and freed, because the copy still points into it.
    sqlite3_close(copy);
    CryptoPP::SecureWipeBuffer(image, size_t(size));
    sqlite3_free(image);
    return rc;
}

// A file without pages has no reserved bytes yet: the new key takes over,
// and with it the new cipher's reserved bytes (the old key may have asked for
// fewer). A key under which the file could never be written is refused.
int takeOverEmptyFile(sqlite3* db, const char* schema, CodecVfsFile* file, const void* key, int length)
{
    PageCodec& codec = *file->codec;
    // The old key stays in the read key meanwhile, so a refusal can put it back.
    codec.beginRekey(key, length);
    const CodecKey& next = codec.writeKey();
    const int reserve = CodecVfs::requestReservedBytes(db, schema, next.cipher());
    // An empty key is acceptable with any reserve. An AES key with 12 reserved bytes passes, with
    // 4 it is refused, and RC4 is refused whatever the reserve.
    const bool writable = !next.hasKey()
        || (next.cipher() != CodecKey::Cipher::Rc4 && reserve >= PageCodec::minimumWrittenNonce);
    if (!writable) {
        codec.abortRekey();
        // After the abort the write key is the old one again, so this asks for the old cipher's
        // reserve and undoes the request made above.
        file->pendingReserve = CodecVfs::requestReservedBytes(db, schema, codec.writeKey().cipher());
        return SQLITE_READONLY;
    }
    file->pendingReserve = reserve;
    codec.commitRekey();
    return SQLITE_OK;
}

int rekeySchema(sqlite3* db, const char* schema, const void* key, int length)
{
    const char* name = schema;
    CodecVfsFile* file = nullptr;
    int rc = findSchemaFile(db, name, file);
    if (rc != SQLITE_OK || !file)
        return rc;
    if (sqlite3_db_readonly(db, name) == 1)
        return SQLITE_READONLY;
    if (!file->codec) {
        // A file in clear: a pass-through codec reads it as it is.
        rc = CodecVfs::attachCodec(db, name, file, "", 0);
        if (rc != SQLITE_OK)
            return rc;
    }
    sqlite3_int64 pages = 0;
    // Counting pages makes SQLite read the file's first page, so a failure to read it ends the
    // re-key before anything is changed.
    rc = pageCount(db, name, &pages);
    if (rc != SQLITE_OK)
        return rc;
    PageCodec& codec = *file->codec;
    if (pages == 0)
        return takeOverEmptyFile(db, name, file, key, length);
    return rewriteUnderNewKey(db, name, codec, key, length);
}

int authorize(void*, int action, const char* first, const char*, const char*, const char*)
{
    if (action == SQLITE_ATTACH || action == SQLITE_DETACH)
        return SQLITE_DENY;
    if (action == SQLITE_PRAGMA && PageCodecKeying::isKeyPragma(first))
        return SQLITE_DENY;
    return SQLITE_OK;
}

} // namespace

namespace CodecVfs {

void inheritMainKey(CodecVfsFile* file)
{
    if (file->keyedByUri || file->codec)
        return;
    sqlite3* db = file->connection();
    if (!db)
        return;
    CodecVfsFile* mainFile = fileOf(db, "main"); // null while the main database itself opens
    if (!mainFile || mainFile == file || !mainFile->codec)
        return;
    const PageCodec& mainCodec = *mainFile->codec;
    // A main database in clear that has reserved bytes passes on an empty key, so the new file
    // gets a pass-through codec.
    if (mainCodec.writeKey().hasKey())
        attachCodec(nullptr, nullptr, file, mainCodec.writeKey().keyText(), mainCodec.writeKey().keyLength());
    else if (mainCodec.reserved() > 0)
        attachCodec(nullptr, nullptr, file, "", 0);
    else
        return;
    // No schema name is at hand here, and the reserve can only be requested by schema, so the
    // request waits for applyPendingReserve.
    file->reserveAtFirstLock = true;
}

void applyPendingReserve(CodecVfsFile* file)
{
    // Cleared before the checks, so an early return does not leave the request standing. A file
    // that already has content keeps the reserve stated in its header.
    file->reserveAtFirstLock = false;
    sqlite3* db = file->connection();
    sqlite3_int64 size = 0;
    if (!db || !file->codec || file->real->pMethods->xFileSize(file->real, &size) != SQLITE_OK || size != 0)
        return;
    const char* schema = schemaOf(db, file);
    if (!schema)
        return;
    file->pendingReserve = requestReservedBytes(db, schema, file->codec->writeKey().cipher());
}

int handlePragma(CodecVfsFile* file, char** args)
{
    const char* name = args[1];
    const char* value = args[2];
    if (!name)
        return SQLITE_NOTFOUND;

    if (PageCodecKeying::isKeyPragma(name)) {
        if (!value)
            return SQLITE_OK; // a key is never shown
        const bool rekey = strcasestr(name, "rekey") != nullptr;
        const char form = char(name[0] | 0x20); // k(ey), r(ekey): text; t(ext): stretched; h(ex)
        CryptoPP::SecByteBlock bytes;
        int length = 0;
        bool empty = false;
        if (form == 'h') {
            bytes = PageCodecKeying::hexKeyBytes(value);
            length = int(bytes.size());
            empty = length == 0;
        } else {
            const size_t textLength = std::strlen(value);
            // The terminator is copied too, because the stretched form passes -1 instead of a
            // length. The value abc gives length 3 for key and -1 for textkey.
            bytes.Assign(reinterpret_cast<const CryptoPP::byte*>(value), textLength + 1);
            length = form == 't' ? -1 : int(textLength);
            empty = textLength == 0;
        }
        sqlite3* db = file->connection();
        const char* schema = db ? schemaOf(db, file) : nullptr;
        int rc = SQLITE_OK;
        // A re-key has to read and write the database through its schema, so it fails without one;
        // plain keying can still attach a codec to the file alone.
        if (rekey)
            rc = schema ? rekeySchema(db, schema, bytes.data(), length) : SQLITE_ERROR;
        else if (schema)
            rc = keySchema(db, schema, bytes.data(), length, false);
        else
            rc = attachCodec(nullptr, nullptr, file, bytes.data(), length);
        if (rc != SQLITE_OK) {
            args[0] = sqlite3_mprintf("%s failed: %s", rekey ? "re-keying" : "keying", sqlite3_errstr(rc));
            return rc;
        }
        if (!empty)
            args[0] = sqlite3_mprintf("ok");
        return SQLITE_OK;
    }

    if (!file->codec || !file->codec->transformsPages() || !value)
        return SQLITE_NOTFOUND;
    // The codec encodes pages for the database file and for the rollback journal, and has no form
    // for write-ahead log frames.
    if (strcasecmp(name, "journal_mode") == 0 && strcasecmp(value, "wal") == 0) {
        args[0] = sqlite3_mprintf("an encrypted database keeps a rollback journal");
        return SQLITE_ERROR;
    }
    if (strcasecmp(name, "page_size") == 0 && file->codec->hasGeometry())
        return SQLITE_OK; // an encrypted database keeps its page size
    return SQLITE_NOTFOUND;
}

} // namespace CodecVfs

namespace PageCodecKeying {

int key(sqlite3* db, const CryptoPP::SecByteBlock& keyString, const char* schema)
{
    return sqlite3_key_v2(db, schema, keyString.data(), int(keyString.size()));
}

CryptoPP::SecByteBlock hexKeyBytes(const char* hex)
{
    CryptoPP::SecByteBlock bytes(40);
    size_t count = 0;
    // The bound matches the 40-byte block, two digits per byte. "0A1g" gives the single byte 0x0A:
    // the pair 1g stops the loop and its 1 is dropped.
    for (int i = 0; i + 1 < 80 && hex[i] && hex[i + 1]; i += 2) {
        const int high = hexDigit(hex[i]);
        const int low = hexDigit(hex[i + 1]);
        if (high < 0)
            break;
        if (low < 0)
            break; // the odd digit before it is dropped
        bytes[count++] = CryptoPP::byte(high * 16 + low);
    }
    bytes.resize(count);
    return bytes;
}

CodecState codecState(sqlite3* db, const char* schema)
{
    CodecState state;
    CodecVfsFile* file = CodecVfs::fileOf(db, schema);
    if (!file || !file->codec)
        return state;
    CodecVfs::learnGeometry(file);
    const PageCodec& codec = *file->codec;
    state.installed = true;
    state.keyed = codec.writeKey().hasKey();
    state.cipher = codec.writeKey().cipher();
    state.keyLength = codec.writeKey().keyLength();
    // Until the page size is known, the reserve requested for the still empty file is reported
    // instead of the codec's 0.
    state.reserved = codec.hasGeometry() ? codec.reserved() : file->pendingReserve;
    state.pageSize = codec.pageSize();
    return state;
}

void guardConnection(sqlite3* db)
{
    // A connection has one authorizer, so this replaces any set earlier, and a later one would
    // replace this.
    sqlite3_set_authorizer(db, authorize, nullptr);
}

bool isKeyPragma(const char* name)
{
    if (!name)
        return false;
    for (const char* pragma : keyPragmas) {
        if (strcasecmp(name, pragma) == 0)
            return true;
    }
    return false;
}

} // namespace PageCodecKeying

extern "C" {

int sqlite3_key(sqlite3* db, const void* key, int length)
{
    // The null schema means main, which findSchemaFile fills in.
    return keySchema(db, nullptr, key, length, true);
}

int sqlite3_key_v2(sqlite3* db, const char* schema, const void* key, int length)
{
    return keySchema(db, schema, key, length, true);
}

int sqlite3_rekey(sqlite3* db, const void* key, int length)
{
    return rekeySchema(db, nullptr, key, length);
}

int sqlite3_rekey_v2(sqlite3* db, const char* schema, const void* key, int length)
{
    return rekeySchema(db, schema, key, length);
}

} // extern "C"
