#include "engine/edit/Utf8Cut.h"

QByteArray cutUtf8(const QByteArray& utf8, int maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    if (maxBytes < 1)
        return QByteArray();
    // Back from the first byte that does not fit to the lead byte of its
    // character: continuation bytes are 10xxxxxx.
    int end = maxBytes;
    while (end > 0 && (uchar(utf8.at(end)) & 0xC0) == 0x80)
        --end;
    return utf8.left(end);
}
