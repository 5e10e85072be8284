/*
 * Copies bytes between Qt and standard containers one to one, keeping length, order and embedded
 * zero bytes.
 */
#include "KivoCommon/kivoparams/values/ByteConversions.h"

namespace Kivo {

std::vector<uint8_t> toByteVector(const QByteArray& bytes)
{
    // The conversion from char wraps modulo 256, so a signed char of -1 arrives as 255.
    return std::vector<uint8_t>(bytes.cbegin(), bytes.cend());
}

QByteArray toQByteArray(const std::vector<uint8_t>& bytes)
{
    QByteArray result;
    result.reserve(int(bytes.size()));
    for (uint8_t byte : bytes)
        result.append(char(byte));
    return result;
}

} // namespace Kivo
