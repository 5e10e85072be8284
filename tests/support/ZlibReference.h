#pragma once

#include <QByteArray>

// Stock zlib at its default level, the reference reader and writer of the
// image streams, for the tests and the benchmarks. Reentrant.
namespace KivoTest {

// The stream zlib writes at level 6.
QByteArray zlibDeflate(const QByteArray& bytes);
// The bytes of a stream of at most `size` bytes, or "zlib refused the stream".
QByteArray zlibInflate(const QByteArray& stream, int size);

} // namespace KivoTest
