/*
 * Walks a database image by the page size and reserved-byte count in its own header, giving one
 * altered copy per whole page after page 1; a partial page at the end is skipped.
 */
#include "tests/common/files/PageFlips.h"

namespace KivoTest {

std::vector<QByteArray> withLastContentByteFlipped(const QByteArray& file)
{
    std::vector<QByteArray> copies;
    if (file.size() < 100)
        return copies;
    // Page size (big-endian, 1 for 65536) and reserved bytes stay in clear on page 1.
    int pageSize = (uchar(file.at(16)) << 8) | uchar(file.at(17));
    if (pageSize == 1)
        pageSize = 65536;
    const int reserved = uchar(file.at(20));
    if (pageSize < 512 || reserved >= pageSize)
        return copies;
    for (qint64 start = pageSize; start + pageSize <= file.size(); start += pageSize) {
        QByteArray copy = file;
        // With 4096-byte pages and 12 reserved bytes, page 2 starts at 4096 and the byte changed
        // is 8179.
        const qint64 at = start + pageSize - reserved - 1;
        copy[int(at)] = char(copy.at(int(at)) ^ 0x01);
        copies.push_back(copy);
    }
    return copies;
}

} // namespace KivoTest
