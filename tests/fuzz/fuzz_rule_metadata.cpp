// Fuzzes the rule-metadata decoder and its edits: nothing reads past the end,
// no more entries are found than the bytes can hold, a refused edit leaves the
// blob as it was, and an accepted one decodes to the entry it was asked for.
#include "sqlext/RuleMetadataCodec.h"

#include <cstdlib>

using namespace KivoSql;

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

const RuleMetadataEntry* entryOf(const std::vector<RuleMetadataEntry>& entries, uint8_t prefix)
{
    for (const RuleMetadataEntry& entry : entries)
        if (entry.prefix == prefix)
            return &entry;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The last byte picks the prefix the edits touch; the rest is the blob.
    if (size == 0)
        return 0;
    const uint8_t prefix = data[size - 1];
    const QByteArray blob(reinterpret_cast<const char*>(data), int(size - 1));

    const CodecResult<std::vector<RuleMetadataEntry>> decoded = RuleMetadataCodec::decode(blob);
    constexpr size_t kEntryBytes = 11;
    require(decoded.value.size() * kEntryBytes <= size_t(blob.size()));
    require(decoded.ok() == decoded.error.isEmpty());

    const RuleMetadataEntry wanted{prefix, 0x00010000, 0x00020000};
    const CodecResult<QByteArray> added = RuleMetadataCodec::withEntry(blob, wanted);
    const CodecResult<QByteArray> removed = RuleMetadataCodec::withoutEntry(blob, prefix);
    if (!decoded.ok()) {
        require(!added.ok() && added.value == blob);
        require(!removed.ok() && removed.value == blob);
        return 0;
    }
    if (added.ok()) {
        const auto after = RuleMetadataCodec::decode(added.value);
        require(after.ok());
        const RuleMetadataEntry* entry = entryOf(after.value, prefix);
        require(entry && entry->inputType == wanted.inputType && entry->portMode == wanted.portMode);
    } else {
        require(added.value == blob);
    }
    require(removed.ok());
    const auto after = RuleMetadataCodec::decode(removed.value);
    require(after.ok());
    require(after.value.size() + (entryOf(decoded.value, prefix) ? 1 : 0) == decoded.value.size());
    return 0;
}
