// Fuzzes the NAPI table decoder: it never reads past the end, and what it
// decodes encodes back to a table that decodes the same.
#include "sqlext/NapiTableCodec.h"

#include <cstdlib>

using namespace KivoSql;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CodecResult<NapiTable> decoded = NapiTableCodec::decode(ByteSpan(data, size));
    if (!decoded.ok())
        return 0;
    if (decoded.value.vectors.size() > 255)
        return 0; // the count byte cannot say more
    const CodecResult<NapiTable> again = NapiTableCodec::decode(NapiTableCodec::encode(decoded.value));
    if (!again.ok() || !(again.value == decoded.value))
        std::abort();
    return 0;
}
