/*
 * Serves SQLite's page reads from a window of pages decoded together. readPage() first drops a
 * window made under another codec, key generation or geometry, then copies the page out if the
 * window holds it. Otherwise a page that continues a sequence makes readAhead() refill the window,
 * and an isolated one is left to the caller. A first read of page 5 is only noted, page 6 fetches
 * up to 6 to 21, and page 22 fetches the next window.
 */
#include "KivoCommon/files/PageReadCache.h"

#include "KivoCommon/files/PageCodec.h"
#include "KivoCommon/files/PageKeystreamLanes.h"

#include <algorithm>
#include <cstring>

uint8_t* PageReadCache::pageAt(int index) const
{
    // The second half sits a little further on, so all sixteen pages can be
    // decoded side by side (PageKeystreamLanes::setStagger).
    const size_t stagger = index >= halfWindow ? PageKeystreamLanes::setStagger : 0;
    return m_buffer.data() + size_t(index) * m_pageSize + stagger;
}

void PageReadCache::drop()
{
    if (m_count > 0)
        m_buffer.wipe();
    m_count = 0;
    m_lastMiss = 0;
}

bool PageReadCache::holds(uint32_t pageNumber) const
{
    // The lower bound is tested first, since the unsigned subtraction would wrap for a page before
    // the window.
    return m_count > 0 && pageNumber >= m_first && pageNumber - m_first < uint32_t(m_count);
}

int PageReadCache::readPage(sqlite3_file* lower, PageCodec& codec, uint32_t pageNumber, uint8_t* out)
{
    if (m_count > 0
        && (m_codec != &codec || m_generation != codec.keyGeneration() || m_pageSize != codec.pageSize()
            || m_reserved != codec.reserved() || codec.rekeying()))
        drop();
    if (codec.rekeying() || !codec.hasGeometry())
        return SQLITE_NOTFOUND;
    if (!holds(pageNumber)) {
        // Either the page after the last miss, or the one just past the window; the second lets a
        // long scan go from window to window without a miss between.
        const bool inSequence = (m_lastMiss != 0 && pageNumber == m_lastMiss + 1)
            || (m_count > 0 && pageNumber == m_first + uint32_t(m_count));
        if (!inSequence || readAhead(lower, codec, pageNumber) != SQLITE_OK) {
            m_lastMiss = pageNumber;
            return SQLITE_NOTFOUND;
        }
    }
    std::memcpy(out, pageAt(int(pageNumber - m_first)), m_pageSize);
    return SQLITE_OK;
}

int PageReadCache::readAhead(sqlite3_file* lower, PageCodec& codec, uint32_t pageNumber)
{
    // The window is read over at once; drop() wipes it when it goes stale.
    m_count = 0;
    const uint32_t pageSize = codec.pageSize();
    sqlite3_int64 fileSize = 0;
    if (lower->pMethods->xFileSize(lower, &fileSize) != SQLITE_OK)
        return SQLITE_IOERR;
    const sqlite3_int64 wholePages = fileSize / pageSize;
    if (sqlite3_int64(pageNumber) > wholePages)
        return SQLITE_NOTFOUND; // not wholly on disk: the ordinary read says so
    // Cut at the end of the file: with 10 whole pages, a read of page 6 gives 5. A count of 1 is
    // no gain over the ordinary read.
    const int count = int(std::min<sqlite3_int64>(windowPages, wholePages - pageNumber + 1));
    if (count < 2)
        return SQLITE_NOTFOUND;

    const size_t needed = size_t(windowPages) * pageSize + PageKeystreamLanes::setStagger;
    if (!m_buffer.grow(needed))
        return SQLITE_NOMEM;
    // Set before the reads, because pageAt() computes its addresses from it.
    m_pageSize = pageSize;
    // One read per half of the window.
    uint8_t* pages[windowPages];
    int rc = SQLITE_OK;
    for (int start = 0; start < count && rc == SQLITE_OK; start += halfWindow) {
        const int pagesRead = std::min(halfWindow, count - start);
        // Pages count from 1, so page 1 is at offset 0. A read never crosses from index 7 to 8,
        // where the stagger breaks the contiguous run.
        rc = lower->pMethods->xRead(lower, pageAt(start), int(size_t(pagesRead) * pageSize),
                                    sqlite3_int64(pageNumber - 1 + uint32_t(start)) * pageSize);
    }
    for (int i = 0; i < count; ++i)
        pages[i] = pageAt(i);
    if (rc != SQLITE_OK || !codec.decodePages(pages, pageNumber, count)) {
        // Whatever came in was never decoded, or only in part.
        m_buffer.wipe();
        return rc != SQLITE_OK ? rc : SQLITE_NOMEM;
    }
    m_first = pageNumber;
    m_count = count;
    m_codec = &codec;
    m_generation = codec.keyGeneration();
    m_reserved = codec.reserved();
    return SQLITE_OK;
}
