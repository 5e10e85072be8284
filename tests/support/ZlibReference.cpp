#include "tests/support/ZlibReference.h"

#include <zlib.h>

#include <algorithm>

namespace KivoTest {

QByteArray zlibDeflate(const QByteArray& bytes)
{
    QByteArray out(int(compressBound(uLong(bytes.size()))), '\0');
    uLongf length = uLongf(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(bytes.constData()),
              uLong(bytes.size()), 6);
    out.truncate(int(length));
    return out;
}

QByteArray zlibInflate(const QByteArray& stream, int size)
{
    QByteArray out(std::max(size, 1), '\0');
    uLongf length = uLongf(out.size());
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(stream.constData()),
                   uLong(stream.size())) != Z_OK)
        return QByteArray("zlib refused the stream");
    out.truncate(int(length));
    return out;
}

} // namespace KivoTest
