// Reads and writes of the page-codec layer's files.
//
// Database file, keyed: every read decodes whole pages, also when SQLite
// reads part of one (page 1's header at open, the change counter at offset
// 24); every write encodes whole pages with a fresh nonce. A page that is
// not wholly on disk reads as zeros with SQLITE_IOERR_SHORT_READ, which
// SQLite takes for a missing or damaged page, never as decoded noise. Pages
// read in sequence are read ahead and decoded together (PageReadCache);
// every write, truncation and lock change drops what was read ahead.
//
// Rollback journal: SQLite writes a record as a 4-byte page number, the page
// image and a 4-byte checksum, in that order; the image is encoded with the
// database's read key. A header (at a sector boundary; bytes 20..27 give the
// sector and page size) gets, in its unused padding (bytes 32..63), a random
// salt and 16 keystream bytes of the read key. A journal whose check does not
// match the key is not played back (SQLITE_NOTADB), so a wrong key can neither
// discard nor misapply a hot journal. A database this program does not write
// (RC4, fewer than 12 reserved bytes) fails at its first journal write.
#include "KivoCommon/files/CodecVfsIo.h"

#include "KivoCommon/ByteOrder.h"
#include "KivoCommon/files/CodecVfsFile.h"
#include "KivoCommon/files/WipedBuffer.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int keyCheckOffset = 32;
constexpr int keyCheckLength = 32; // salt (16) + check (16)

CodecVfsFile* self(sqlite3_file* file)
{
    return reinterpret_cast<CodecVfsFile*>(file);
}

int lowerRead(CodecVfsFile* f, void* buffer, int amount, sqlite3_int64 offset)
{
    return f->real->pMethods->xRead(f->real, buffer, amount, offset);
}

int lowerWrite(CodecVfsFile* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    return f->real->pMethods->xWrite(f->real, buffer, amount, offset);
}

// --- database files

// One whole page, decoded; a page not wholly on disk reads as zeros.
int readWholePage(CodecVfsFile* f, uint8_t* page, uint32_t pageNumber)
{
    PageCodec& codec = *f->codec;
    if (f->readCache.readPage(f->real, codec, pageNumber, page) == SQLITE_OK)
        return SQLITE_OK;
    const uint32_t size = codec.pageSize();
    const int rc = lowerRead(f, page, int(size), sqlite3_int64(pageNumber - 1) * size);
    if (rc == SQLITE_IOERR_SHORT_READ) {
        std::memset(page, 0, size);
        return rc;
    }
    if (rc != SQLITE_OK)
        return rc;
    return codec.decode(page, pageNumber) ? SQLITE_OK : SQLITE_IOERR_NOMEM;
}

int databaseRead(CodecVfsFile* f, void* buffer, int amount, sqlite3_int64 offset)
{
    if (!f->codec || !f->codec->transformsPages())
        return lowerRead(f, buffer, amount, offset);
    CodecVfs::learnGeometry(f);
    PageCodec& codec = *f->codec;
    if (!codec.hasGeometry())
        return lowerRead(f, buffer, amount, offset);

    const uint32_t size = codec.pageSize();
    auto* out = static_cast<uint8_t*>(buffer);
    if (uint32_t(amount) == size && offset % size == 0)
        return readWholePage(f, out, uint32_t(offset / size) + 1);

    WipedBuffer page;
    if (!page.grow(size))
        return SQLITE_IOERR_NOMEM;
    int result = SQLITE_OK;
    const sqlite3_int64 end = offset + amount;
    for (sqlite3_int64 at = offset; at < end;) {
        const uint32_t pageNumber = uint32_t(at / size) + 1;
        const sqlite3_int64 pageStart = sqlite3_int64(pageNumber - 1) * size;
        const int rc = readWholePage(f, page.data(), pageNumber);
        if (rc == SQLITE_IOERR_SHORT_READ)
            result = rc;
        else if (rc != SQLITE_OK)
            return rc;
        const sqlite3_int64 stop = std::min(end, pageStart + size);
        std::memcpy(out + (at - offset), page.data() + (at - pageStart), size_t(stop - at));
        at = stop;
    }
    return result;
}

int writeWholePage(CodecVfsFile* f, const uint8_t* page, uint32_t pageNumber)
{
    PageCodec& codec = *f->codec;
    const uint8_t* encoded = codec.encodeForFile(page, pageNumber);
    if (!encoded)
        return SQLITE_IOERR_NOMEM;
    return lowerWrite(f, encoded, int(codec.pageSize()), sqlite3_int64(pageNumber - 1) * codec.pageSize());
}

int databaseWrite(CodecVfsFile* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    f->readCache.drop();
    if (!f->codec || !f->codec->transformsPages())
        return lowerWrite(f, buffer, amount, offset);
    PageCodec& codec = *f->codec;
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (offset == 0 && amount >= 24) {
        // Page 1 in clear says what the file is now: P and R.
        if (const uint32_t pageSize = CodecVfs::headerPageSize(in + 16))
            codec.setGeometry(pageSize, in[20]);
    } else {
        CodecVfs::learnGeometry(f);
        if (!codec.hasGeometry() && CodecVfs::isPageSize(amount))
            codec.setGeometry(uint32_t(amount), f->pendingReserve);
    }
    if (!codec.hasGeometry())
        return SQLITE_IOERR_WRITE;
    if (!codec.writesAllowed())
        return SQLITE_READONLY;

    const uint32_t size = codec.pageSize();
    if (uint32_t(amount) == size && offset % size == 0)
        return writeWholePage(f, in, uint32_t(offset / size) + 1);

    // SQLite writes whole pages; anything else is patched into its pages.
    WipedBuffer page;
    if (!page.grow(size))
        return SQLITE_IOERR_NOMEM;
    const sqlite3_int64 end = offset + amount;
    for (sqlite3_int64 at = offset; at < end;) {
        const uint32_t pageNumber = uint32_t(at / size) + 1;
        const sqlite3_int64 pageStart = sqlite3_int64(pageNumber - 1) * size;
        const int rc = readWholePage(f, page.data(), pageNumber);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ)
            return rc;
        const sqlite3_int64 stop = std::min(end, pageStart + size);
        std::memcpy(page.data() + (at - pageStart), in + (at - offset), size_t(stop - at));
        const int written = writeWholePage(f, page.data(), pageNumber);
        if (written != SQLITE_OK)
            return written;
        at = stop;
    }
    return SQLITE_OK;
}

// --- rollback journals

PageCodec* journalCodec(CodecVfsFile* f)
{
    CodecVfsFile* database = f->database;
    if (!database || !database->codec || !database->codec->readKey().hasKey() || !database->codec->hasGeometry())
        return nullptr;
    return database->codec.get();
}

void keyCheck(const PageCodec& codec, const uint8_t* salt, uint8_t* out)
{
    // Page number 0 never names a page, so this keystream is never a page's.
    uint8_t iv[CodecKey::aesIvLength] = {};
    std::memcpy(iv + 4, salt, 12);
    codec.readKey().keystream(iv, int(sizeof iv), out, 16);
    for (int i = 0; i < 4; ++i)
        out[i] = uint8_t(out[i] ^ salt[12 + i]);
}

uint32_t pageNumberBefore(CodecVfsFile* f, sqlite3_int64 offset)
{
    if (f->lastWordOffset == offset - 4)
        return f->lastWord;
    uint8_t word[4];
    if (lowerRead(f, word, 4, offset - 4) != SQLITE_OK)
        return 0;
    return readBigEndian32(word);
}

void rememberWord(CodecVfsFile* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (amount == 4) {
        f->lastWordOffset = offset;
        f->lastWord = readBigEndian32(static_cast<const uint8_t*>(buffer));
        f->lastWordIsChecksum = offset == f->imageEnd;
    }
}

// A header: what SQLite writes at a sector boundary; its magic may still be
// zeros (written at the sync), but it always names the sector and page size.
bool isJournalHeader(const uint8_t* bytes, int amount, uint32_t pageSize)
{
    if (amount < 64 || readBigEndian32(bytes + 24) != pageSize)
        return false;
    const uint32_t sector = readBigEndian32(bytes + 20);
    return sector >= 32 && sector <= 65536 && (sector & (sector - 1)) == 0;
}

int journalWrite(CodecVfsFile* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    // A file this program does not write fails before its first journal
    // record, so nothing needs rolling back.
    if (f->database && f->database->codec && !f->database->codec->writesAllowed())
        return SQLITE_READONLY;
    PageCodec* codec = journalCodec(f);
    const auto* in = static_cast<const uint8_t*>(buffer);
    if (!codec) {
        rememberWord(f, buffer, amount, offset);
        return lowerWrite(f, buffer, amount, offset);
    }
    // A record is a page number (4 bytes), the page image and a checksum (4
    // bytes), written in that order: an image follows a page number.
    if (uint32_t(amount) == codec->pageSize() && f->lastWordOffset == offset - 4 && !f->lastWordIsChecksum) {
        const uint8_t* encoded = codec->encodeForJournal(in, f->lastWord);
        if (!encoded)
            return SQLITE_IOERR_NOMEM;
        f->imageEnd = offset + amount;
        return lowerWrite(f, encoded, amount, offset);
    }
    if (isJournalHeader(in, amount, codec->pageSize())) {
        std::vector<uint8_t> header(in, in + amount);
        uint8_t* check = header.data() + keyCheckOffset;
        codec->drawNonce(check, 16);
        keyCheck(*codec, check, check + 16);
        return lowerWrite(f, header.data(), amount, offset);
    }
    rememberWord(f, buffer, amount, offset);
    return lowerWrite(f, buffer, amount, offset);
}

bool journalMatchesKey(CodecVfsFile* f, const PageCodec& codec)
{
    uint8_t stored[keyCheckLength];
    if (lowerRead(f, stored, keyCheckLength, keyCheckOffset) != SQLITE_OK)
        return false;
    uint8_t expected[16];
    keyCheck(codec, stored, expected);
    return std::memcmp(expected, stored + 16, sizeof expected) == 0;
}

int journalRead(CodecVfsFile* f, void* buffer, int amount, sqlite3_int64 offset)
{
    PageCodec* codec = journalCodec(f);
    if (!codec || uint32_t(amount) != codec->pageSize() || offset < 4) {
        const int rc = lowerRead(f, buffer, amount, offset);
        if (rc == SQLITE_OK)
            rememberWord(f, buffer, amount, offset);
        return rc;
    }
    if (!f->journalKeyChecked) {
        if (!journalMatchesKey(f, *codec))
            return SQLITE_NOTADB;
        f->journalKeyChecked = true;
    }
    const uint32_t pageNumber = pageNumberBefore(f, offset);
    const int rc = lowerRead(f, buffer, amount, offset);
    if (rc != SQLITE_OK)
        return rc; // a torn last record: SQLite's checksum ends the playback there
    return codec->decodeJournal(static_cast<uint8_t*>(buffer), pageNumber) ? SQLITE_OK : SQLITE_IOERR_NOMEM;
}

// --- temporary files

int temporaryRead(CodecVfsFile* f, void* buffer, int amount, sqlite3_int64 offset)
{
    const int rc = lowerRead(f, buffer, amount, offset);
    int64_t valid = amount;
    if (rc == SQLITE_IOERR_SHORT_READ) {
        sqlite3_int64 size = 0;
        f->real->pMethods->xFileSize(f->real, &size);
        valid = std::max<int64_t>(0, std::min<int64_t>(amount, size - offset));
    } else if (rc != SQLITE_OK) {
        return rc;
    }
    f->tempCipher->apply(static_cast<uint8_t*>(buffer), valid, offset);
    return rc;
}

int temporaryWrite(CodecVfsFile* f, const void* buffer, int amount, sqlite3_int64 offset)
{
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(buffer), static_cast<const uint8_t*>(buffer) + amount);
    f->tempCipher->apply(copy.data(), amount, offset);
    return lowerWrite(f, copy.data(), amount, offset);
}

// --- io methods

int ioClose(sqlite3_file* file)
{
    CodecVfsFile* f = self(file);
    if (f->kind == CodecVfsFile::Kind::Database)
        CodecVfs::forgetDatabase(f);
    const int rc = f->real->pMethods ? f->real->pMethods->xClose(f->real) : SQLITE_OK;
    f->~CodecVfsFile(); // the codec wipes its keys
    return rc;
}

int ioRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    CodecVfsFile* f = self(file);
    switch (f->kind) {
    case CodecVfsFile::Kind::Database:
        return databaseRead(f, buffer, amount, offset);
    case CodecVfsFile::Kind::Journal:
        return journalRead(f, buffer, amount, offset);
    case CodecVfsFile::Kind::Temporary:
        return temporaryRead(f, buffer, amount, offset);
    default:
        return lowerRead(f, buffer, amount, offset);
    }
}

int ioWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    CodecVfsFile* f = self(file);
    switch (f->kind) {
    case CodecVfsFile::Kind::Database:
        return databaseWrite(f, buffer, amount, offset);
    case CodecVfsFile::Kind::Journal:
        return journalWrite(f, buffer, amount, offset);
    case CodecVfsFile::Kind::Temporary:
        return temporaryWrite(f, buffer, amount, offset);
    default:
        return lowerWrite(f, buffer, amount, offset);
    }
}

int ioTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    self(file)->readCache.drop();
    return self(file)->real->pMethods->xTruncate(self(file)->real, size);
}
int ioSync(sqlite3_file* file, int flags)
{
    return self(file)->real->pMethods->xSync(self(file)->real, flags);
}
int ioFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return self(file)->real->pMethods->xFileSize(self(file)->real, size);
}
int ioLock(sqlite3_file* file, int level)
{
    CodecVfsFile* f = self(file);
    // The first shared lock comes before SQLite lays out the first page of a
    // new database: the moment to give it the codec's reserved bytes.
    if (f->reserveAtFirstLock && level == SQLITE_LOCK_SHARED)
        CodecVfs::applyPendingReserve(f);
    // Between our locks another connection may have written.
    f->readCache.drop();
    return f->real->pMethods->xLock(f->real, level);
}
int ioUnlock(sqlite3_file* file, int level)
{
    self(file)->readCache.drop();
    return self(file)->real->pMethods->xUnlock(self(file)->real, level);
}
int ioCheckReservedLock(sqlite3_file* file, int* result)
{
    return self(file)->real->pMethods->xCheckReservedLock(self(file)->real, result);
}

int ioFileControl(sqlite3_file* file, int op, void* argument)
{
    CodecVfsFile* f = self(file);
    if (f->kind == CodecVfsFile::Kind::Database) {
        if (op == SQLITE_FCNTL_PDB) {
            f->owner = static_cast<sqlite3**>(argument);
            CodecVfs::inheritMainKey(f);
        } else if (op == SQLITE_FCNTL_PRAGMA) {
            const int rc = CodecVfs::handlePragma(f, static_cast<char**>(argument));
            if (rc != SQLITE_NOTFOUND)
                return rc;
        }
    }
    return f->real->pMethods->xFileControl(f->real, op, argument);
}

int ioSectorSize(sqlite3_file* file)
{
    return self(file)->real->pMethods->xSectorSize(self(file)->real);
}
int ioDeviceCharacteristics(sqlite3_file* file)
{
    return self(file)->real->pMethods->xDeviceCharacteristics(self(file)->real);
}
int ioShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out)
{
    return self(file)->real->pMethods->xShmMap(self(file)->real, region, size, extend, out);
}
int ioShmLock(sqlite3_file* file, int offset, int count, int flags)
{
    return self(file)->real->pMethods->xShmLock(self(file)->real, offset, count, flags);
}
void ioShmBarrier(sqlite3_file* file)
{
    self(file)->real->pMethods->xShmBarrier(self(file)->real);
}
int ioShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return self(file)->real->pMethods->xShmUnmap(self(file)->real, deleteFlag);
}

int ioFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out)
{
    CodecVfsFile* f = self(file);
    // Mapped pages would bypass the transform: keyed and temporary files are read.
    if ((f->codec && f->codec->transformsPages()) || f->tempCipher || f->real->pMethods->iVersion < 3) {
        *out = nullptr;
        return SQLITE_OK;
    }
    return f->real->pMethods->xFetch(f->real, offset, amount, out);
}

int ioUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    CodecVfsFile* f = self(file);
    if (f->real->pMethods->iVersion < 3)
        return SQLITE_OK;
    return f->real->pMethods->xUnfetch(f->real, offset, pointer);
}

const sqlite3_io_methods g_methods = {
    3,
    ioClose,
    ioRead,
    ioWrite,
    ioTruncate,
    ioSync,
    ioFileSize,
    ioLock,
    ioUnlock,
    ioCheckReservedLock,
    ioFileControl,
    ioSectorSize,
    ioDeviceCharacteristics,
    ioShmMap,
    ioShmLock,
    ioShmBarrier,
    ioShmUnmap,
    ioFetch,
    ioUnfetch,
};

} // namespace

namespace CodecVfs {

const sqlite3_io_methods* methods()
{
    return &g_methods;
}

} // namespace CodecVfs

namespace CodecVfsIo {

size_t lowerFileOffset()
{
    return (sizeof(CodecVfsFile) + 15) & ~size_t(15);
}

} // namespace CodecVfsIo
