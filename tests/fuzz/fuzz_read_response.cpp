// Fuzzes the read-response payload: the codec never reads past the end, what
// it decodes encodes back to the same lists, and the SQL path the chair link
// uses (read_response through the in-memory engine) agrees with it.
#include "sqlext/KivoSqlite.h"
#include "sqlext/ReadResponseCodec.h"

#include <cstdlib>

using namespace KivoSql;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray payload(reinterpret_cast<const char*>(data), int(size));
    const CodecResult<ReadResponse> decoded = ReadResponseCodec::decode(payload);
    const ReadResponse viaSql = KivoSqlite::instance().decodeReadResponse(payload);
    if (viaSql.error != !decoded.ok())
        std::abort();
    if (!decoded.ok())
        return 0;
    if (!(viaSql == decoded.value))
        std::abort();
    const CodecResult<QByteArray> encoded = ReadResponseCodec::encode(decoded.value);
    if (!encoded.ok() || encoded.value.size() != payload.size())
        std::abort();
    const CodecResult<ReadResponse> again = ReadResponseCodec::decode(encoded.value);
    if (!again.ok() || !(again.value == decoded.value))
        std::abort();
    return 0;
}
