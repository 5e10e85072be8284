#include "sqlext/RuleMetadataCodec.h"

namespace KivoSql {

namespace {
constexpr uint8_t kEntryKind = 0;
constexpr uint8_t kEntryLength = 9;
} // namespace

CodecResult<std::vector<RuleMetadataEntry>> RuleMetadataCodec::decode(ByteSpan bytes)
{
    using Result = CodecResult<std::vector<RuleMetadataEntry>>;
    std::vector<RuleMetadataEntry> entries;
    if (bytes.size == 0)
        return Result::success(entries);
    ByteReader reader(bytes);
    uint8_t first = 0;
    uint16_t count = 0;
    if (!reader.readU8(first) || !reader.readU16(count))
        return Result::failure(entries, QStringLiteral("rule metadata needs a 3-byte header, %1 bytes present").arg(bytes.size));
    if (first != 0)
        return Result::failure(entries, QStringLiteral("rule metadata starts with %1, not 0").arg(first));

    for (unsigned r = 0; r < count; ++r) {
        const size_t start = reader.offset();
        uint8_t kind = 0;
        uint8_t length = 0;
        if (!reader.readU8(kind) || !reader.readU8(length))
            return Result::failure(entries, QStringLiteral("record %1 at offset %2: header past the end").arg(r).arg(start));
        if (kind == kEntryKind && length != kEntryLength)
            return Result::failure(entries, QStringLiteral("record %1 at offset %2: kind 0 needs length 9, not %3")
                                                .arg(r)
                                                .arg(start)
                                                .arg(length));
        ByteSpan data;
        if (!reader.readSpan(length, data))
            return Result::failure(entries, QStringLiteral("record %1 at offset %2: %3 data bytes, %4 remain")
                                                .arg(r)
                                                .arg(start)
                                                .arg(length)
                                                .arg(reader.remaining()));
        if (kind != kEntryKind)
            continue;
        ByteReader fields(data);
        RuleMetadataEntry entry;
        uint32_t inputType = 0;
        uint32_t portMode = 0;
        fields.readU8(entry.prefix);
        fields.readU32(inputType);
        fields.readU32(portMode);
        entry.inputType = static_cast<int32_t>(inputType);
        entry.portMode = static_cast<int32_t>(portMode);
        entries.push_back(entry);
    }
    if (!reader.atEnd())
        return Result::failure(entries, QStringLiteral("%1 bytes after the last of %2 records")
                                            .arg(reader.remaining())
                                            .arg(count));
    return Result::success(std::move(entries));
}

} // namespace KivoSql
