#pragma once

#include "KivoCommon/files/WipedBuffer.h"

#include <sqlite3.h>

#include <cstdint>

class PageCodec;

// Read-ahead of a keyed database file: when SQLite reads pages one after the
// other, the next ones (up to 16) come in two reads of eight and are decoded
// together (PageCodec::decodePages, in lanes); SQLite's following reads are
// served from this window of decoded pages.
//
// The window holds what the file held under the key in force when it was
// read, so it is dropped at every write, truncation and lock change (another
// connection may write only between our locks), and is not used once the
// codec, its keys (keyGeneration) or its geometry differ, nor while a re-key
// runs. The decoded pages are wiped when dropped.
//
// Belongs to one CodecVfsFile; called under its connection's locking.
class PageReadCache
{
public:
    static constexpr int windowPages = 16;
    static constexpr int halfWindow = windowPages / 2;

    PageReadCache() = default;
    PageReadCache(const PageReadCache&) = delete;
    PageReadCache& operator=(const PageReadCache&) = delete;

    // Page pageNumber decoded into out (a whole page) from the window, or
    // from a read-ahead when the reads run in sequence. SQLITE_OK when done;
    // SQLITE_NOTFOUND when the page is to be read the ordinary way (an
    // isolated read, a page not wholly on disk, any failure here).
    int readPage(sqlite3_file* lower, PageCodec& codec, uint32_t pageNumber, uint8_t* out);

    void drop();

private:
    bool holds(uint32_t pageNumber) const;
    uint8_t* pageAt(int index) const;
    int readAhead(sqlite3_file* lower, PageCodec& codec, uint32_t pageNumber);

    WipedBuffer m_buffer;
    uint32_t m_first = 0;
    int m_count = 0;
    // What the window was decoded under.
    const PageCodec* m_codec = nullptr;
    uint64_t m_generation = 0;
    uint32_t m_pageSize = 0;
    int m_reserved = 0;
    // The last page read the ordinary way; the next one starts a read-ahead.
    uint32_t m_lastMiss = 0;
};
