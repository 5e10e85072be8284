// Fuzzes the rule-metadata decoder: it never reads past the end and finds no
// more entries than the bytes can hold.
#include "sqlext/RuleMetadataCodec.h"

#include <cstdlib>

using namespace KivoSql;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CodecResult<std::vector<RuleMetadataEntry>> decoded = RuleMetadataCodec::decode(ByteSpan(data, size));
    constexpr size_t kEntryBytes = 11;
    if (decoded.value.size() * kEntryBytes > size)
        std::abort();
    if (decoded.ok() != decoded.error.isEmpty())
        std::abort();
    return 0;
}
