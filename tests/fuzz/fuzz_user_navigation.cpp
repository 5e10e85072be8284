// Fuzzes the user navigation decoder: it never reads past the end, and a blob
// it accepts encodes back byte for byte.
#include "sqlext/UserNavigationCodec.h"

#include <cstdlib>

using namespace KivoSql;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CodecResult<UserNavigationTable> decoded = UserNavigationCodec::decode(ByteSpan(data, size));
    if (!decoded.ok())
        return 0;
    const QByteArray encoded = UserNavigationCodec::encode(decoded.value);
    if (encoded != QByteArray(reinterpret_cast<const char*>(data), int(size)))
        std::abort();
    return 0;
}
