/*
 * Reads and edits the rule-metadata blob. One walk validates the entire blob and notes where each
 * kind-0 record starts; decode strips the offsets, while withEntry and withoutEntry use them to
 * patch a copy of the bytes. Both edits refuse a blob that fails the walk, so an offset they use
 * has a full record behind it.
 */
#include "sqlext/RuleMetadataCodec.h"

#include <optional>

namespace KivoSql {

namespace {

constexpr uint8_t kEntryKind = 0;
constexpr uint8_t kEntryLength = 9;
constexpr int kHeaderSize = 3;
// Kind and length bytes plus 9 data bytes make 11.
constexpr int kEntrySize = 2 + kEntryLength;
constexpr uint16_t kMaxRecords = 0xFFFF;

// A kind-0 record found by the walk, with where it starts.
struct LocatedEntry
{
    size_t offset = 0;
    RuleMetadataEntry entry;
};

struct Walk
{
    // The header's count covers records of other kinds too, so it can exceed entries.size().
    uint16_t count = 0;
    std::vector<LocatedEntry> entries;
};

// The one walk over the records that decoding and the edits share.
CodecResult<Walk> walk(ByteSpan bytes)
{
    using Result = CodecResult<Walk>;
    Walk found;
    if (bytes.size == 0)
        return Result::success(found);
    ByteReader reader(bytes);
    uint8_t first = 0;
    if (!reader.readU8(first) || !reader.readU16(found.count))
        return Result::failure(found, QStringLiteral("rule metadata needs a 3-byte header, %1 bytes present").arg(bytes.size));
    if (first != 0)
        return Result::failure(found, QStringLiteral("rule metadata starts with %1, not 0").arg(first));

    // The count drives the loop, not the end of the bytes: a count too high fails at a record
    // header, and one too low leaves bytes for the check after the loop.
    for (unsigned r = 0; r < found.count; ++r) {
        const size_t start = reader.offset();
        uint8_t kind = 0;
        uint8_t length = 0;
        if (!reader.readU8(kind) || !reader.readU8(length))
            return Result::failure(found, QStringLiteral("record %1 at offset %2: header past the end").arg(r).arg(start));
        // Fixing the length here is what lets the three field reads below go unchecked: 1 + 4 + 4
        // bytes.
        if (kind == kEntryKind && length != kEntryLength)
            return Result::failure(found, QStringLiteral("record %1 at offset %2: kind 0 needs length 9, not %3")
                                              .arg(r)
                                              .arg(start)
                                              .arg(length));
        ByteSpan data;
        if (!reader.readSpan(length, data))
            return Result::failure(found, QStringLiteral("record %1 at offset %2: %3 data bytes, %4 remain")
                                              .arg(r)
                                              .arg(start)
                                              .arg(length)
                                              .arg(reader.remaining()));
        // The data has already been consumed, so the reader stands at the next record.
        if (kind != kEntryKind)
            continue;
        ByteReader fields(data);
        LocatedEntry located;
        located.offset = start;
        uint32_t inputType = 0;
        uint32_t portMode = 0;
        fields.readU8(located.entry.prefix);
        fields.readU32(inputType);
        fields.readU32(portMode);
        // Keeps the bit pattern and only changes the sign view: 0xFFFF8000 becomes -32768, which
        // is -0.5 in Q15.16.
        located.entry.inputType = static_cast<int32_t>(inputType);
        located.entry.portMode = static_cast<int32_t>(portMode);
        found.entries.push_back(located);
    }
    if (!reader.atEnd())
        return Result::failure(found, QStringLiteral("%1 bytes after the last of %2 records")
                                          .arg(reader.remaining())
                                          .arg(found.count));
    return Result::success(std::move(found));
}

// Prefixes may repeat; edits act on the first match and leave later duplicates in place.
std::optional<size_t> firstEntryOffset(const Walk& found, uint8_t prefix)
{
    for (const LocatedEntry& located : found.entries) {
        if (located.entry.prefix == prefix)
            return located.offset;
    }
    return std::nullopt;
}

// Needs a blob that already has its 3-byte header. High byte first: 258 is stored as 01 02.
void putCount(QByteArray& blob, uint16_t count)
{
    blob[1] = static_cast<char>(count >> 8);
    blob[2] = static_cast<char>(count & 0xFF);
}

QByteArray copyOf(ByteSpan bytes)
{
    // A null span copies as an empty (not null) array.
    return bytes.size ? QByteArray(reinterpret_cast<const char*>(bytes.data), int(bytes.size)) : QByteArray("", 0);
}

} // namespace

CodecResult<std::vector<RuleMetadataEntry>> RuleMetadataCodec::decode(ByteSpan bytes)
{
    // A failed walk still yields its entries, which are passed on with the error.
    CodecResult<Walk> found = walk(bytes);
    std::vector<RuleMetadataEntry> entries;
    entries.reserve(found.value.entries.size());
    for (const LocatedEntry& located : found.value.entries)
        entries.push_back(located.entry);
    return {std::move(entries), found.error};
}

QByteArray RuleMetadataCodec::encodeEntry(const RuleMetadataEntry& entry)
{
    QByteArray record;
    record.reserve(kEntrySize);
    appendU8(record, kEntryKind);
    appendU8(record, kEntryLength);
    appendU8(record, entry.prefix);
    appendU32(record, static_cast<uint32_t>(entry.inputType));
    appendU32(record, static_cast<uint32_t>(entry.portMode));
    return record;
}

CodecResult<QByteArray> RuleMetadataCodec::withEntry(ByteSpan bytes, const RuleMetadataEntry& entry)
{
    const CodecResult<Walk> found = walk(bytes);
    // Copied before the check because a refusal returns the input bytes as its value.
    QByteArray blob = copyOf(bytes);
    if (!found.ok())
        return CodecResult<QByteArray>::failure(blob, found.error);
    const QByteArray record = encodeEntry(entry);
    if (const std::optional<size_t> offset = firstEntryOffset(found.value, entry.prefix)) {
        // Old and new records are both 11 bytes, so the count and the positions of later records
        // stay valid.
        blob.replace(int(*offset), kEntrySize, record);
        return CodecResult<QByteArray>::success(blob);
    }
    // Tested only after the overwrite case, so a full blob can still have an entry replaced.
    // Without it, 65535 + 1 would wrap to a count of 0.
    if (found.value.count == kMaxRecords)
        return CodecResult<QByteArray>::failure(blob, QStringLiteral("rule metadata already holds %1 records").arg(kMaxRecords));
    // putCount writes to bytes 1 and 2, so the header must exist first. The first entry then gives
    // a blob of 3 + 11 = 14 bytes.
    if (blob.isEmpty())
        blob = QByteArray(kHeaderSize, '\0');
    putCount(blob, uint16_t(found.value.count + 1));
    blob.append(record);
    return CodecResult<QByteArray>::success(blob);
}

CodecResult<QByteArray> RuleMetadataCodec::withoutEntry(ByteSpan bytes, uint8_t prefix)
{
    const CodecResult<Walk> found = walk(bytes);
    QByteArray blob = copyOf(bytes);
    if (!found.ok())
        return CodecResult<QByteArray>::failure(blob, found.error);
    if (const std::optional<size_t> offset = firstEntryOffset(found.value, prefix)) {
        // The record found is itself counted, so the count is at least 1 and cannot wrap. Removing
        // the last record leaves the header 00 00 00, not an empty blob.
        putCount(blob, uint16_t(found.value.count - 1));
        blob.remove(int(*offset), kEntrySize);
    }
    return CodecResult<QByteArray>::success(blob);
}

} // namespace KivoSql
