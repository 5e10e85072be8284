/*
 * Turns read-response payloads into item lists or a ReadResponse, and a ReadResponse back into
 * bytes. decodeItems does the parsing, and decode only sorts its items into lists, so both share
 * the same limits and error texts. encode writes the lists one after another, so a payload with
 * interleaved kinds comes back in a different byte order after decode and encode. A decoding
 * failure still carries a usable partial value.
 */
#include "sqlext/ReadResponseCodec.h"

namespace KivoSql {

namespace {

// The offset names the item's type byte, not the point where the bytes ran out.
QString truncated(size_t index, size_t offset, const char* what)
{
    return QStringLiteral("read response item %1 at offset %2: %3 cut short").arg(index).arg(offset).arg(QLatin1String(what));
}

} // namespace

CodecResult<std::vector<ReadResponseItem>> ReadResponseCodec::decodeItems(ByteSpan payload)
{
    using Result = CodecResult<std::vector<ReadResponseItem>>;
    std::vector<ReadResponseItem> items;
    ByteReader reader(payload);
    while (!reader.atEnd()) {
        // Taken before the type byte is consumed, so messages point at the item's start: after one
        // 9-byte scalar, the next item is index 1 at offset 9.
        const size_t start = reader.offset();
        const size_t index = items.size();
        uint8_t type = 0;
        // The result needs no check, because the loop condition has just shown that a byte
        // remains.
        reader.readU8(type);
        // A fresh item each pass keeps fields that a type does not carry at their zero defaults.
        ReadResponseItem item;
        switch (type) {
        case uint8_t(ReadResponseItemType::Scalar):
            item.type = ReadResponseItemType::Scalar;
            if (!reader.readU32(item.key) || !reader.readU32(item.value))
                return Result::failure(std::move(items), truncated(index, start, "scalar"));
            break;
        case uint8_t(ReadResponseItemType::Blob): {
            item.type = ReadResponseItemType::Blob;
            uint16_t length = 0;
            if (!reader.readU32(item.key) || !reader.readU16(length))
                return Result::failure(std::move(items), truncated(index, start, "blob header"));
            if (!reader.readSpan(length, item.data))
                return Result::failure(std::move(items),
                                       QStringLiteral("read response item %1 at offset %2: blob of %3 bytes, %4 remain")
                                           .arg(index)
                                           .arg(start)
                                           .arg(length)
                                           .arg(reader.remaining()));
            break;
        }
        case uint8_t(ReadResponseItemType::FailedObject):
            item.type = ReadResponseItemType::FailedObject;
            if (!reader.readU8(item.status) || !reader.readU32(item.key))
                return Result::failure(std::move(items), truncated(index, start, "failed object"));
            break;
        case uint8_t(ReadResponseItemType::FailedNapiGroup):
            item.type = ReadResponseItemType::FailedNapiGroup;
            if (!reader.readU8(item.status) || !reader.readU8(item.napi) || !reader.readU8(item.prefix))
                return Result::failure(std::move(items), truncated(index, start, "failed NAPI group"));
            break;
        default:
            return Result::failure(std::move(items), QStringLiteral("read response item %1 at offset %2: unknown type 0x%3")
                                                         .arg(index)
                                                         .arg(start)
                                                         .arg(type, 2, 16, QLatin1Char('0')));
        }
        // Reached only when every field was read, so a failure never hands back a half-filled
        // item.
        items.push_back(item);
    }
    return Result::success(std::move(items));
}

CodecResult<ReadResponse> ReadResponseCodec::decode(ByteSpan payload)
{
    CodecResult<std::vector<ReadResponseItem>> items = decodeItems(payload);
    ReadResponse response;
    // Runs after a failed parse too, which is how the items before the fault reach the lists.
    for (const ReadResponseItem& item : items.value) {
        switch (item.type) {
        case ReadResponseItemType::Scalar:
            response.scalars.push_back({item.key, item.value});
            break;
        case ReadResponseItemType::Blob:
            // The deep copy frees the response from the payload's lifetime. The size came from a
            // u16, so it fits an int.
            response.blobs.push_back(
                {item.key, QByteArray(reinterpret_cast<const char*>(item.data.data), static_cast<int>(item.data.size))});
            break;
        case ReadResponseItemType::FailedObject:
            response.failedObjects.push_back({item.status, item.key});
            break;
        case ReadResponseItemType::FailedNapiGroup:
            response.failedNapiGroups.push_back({item.status, item.napi, item.prefix});
            break;
        }
    }
    response.error = !items.ok();
    // Built directly rather than through success or failure, so the parser's error text passes on
    // unchanged in either case.
    return CodecResult<ReadResponse>{std::move(response), items.error};
}

// The error flag of the response is not consulted: a partly decoded response encodes as a complete
// payload of the items it holds.
CodecResult<QByteArray> ReadResponseCodec::encode(const ReadResponse& response)
{
    QByteArray out;
    for (const ReadResponse::Scalar& scalar : response.scalars) {
        appendU8(out, uint8_t(ReadResponseItemType::Scalar));
        appendU32(out, scalar.key);
        appendU32(out, scalar.value);
    }
    for (const ReadResponse::Blob& blob : response.blobs) {
        // The length field is a u16, so 65536 would be cast to 0 and the data would then be read
        // as items. The failure returns a new empty array, dropping whatever was already appended.
        if (static_cast<size_t>(blob.data.size()) > kMaxBlobBytes)
            return CodecResult<QByteArray>::failure(
                QByteArray(), QStringLiteral("blob 0x%1 has %2 bytes, at most 65535 fit").arg(blob.key, 8, 16, QLatin1Char('0')).arg(blob.data.size()));
        appendU8(out, uint8_t(ReadResponseItemType::Blob));
        appendU32(out, blob.key);
        appendU16(out, static_cast<uint16_t>(blob.data.size()));
        out.append(blob.data);
    }
    for (const ReadResponse::FailedObject& failed : response.failedObjects) {
        // Status comes before the key here, matching the read order in decodeItems.
        appendU8(out, uint8_t(ReadResponseItemType::FailedObject));
        appendU8(out, failed.status);
        appendU32(out, failed.key);
    }
    for (const ReadResponse::FailedNapiGroup& group : response.failedNapiGroups) {
        appendU8(out, uint8_t(ReadResponseItemType::FailedNapiGroup));
        appendU8(out, group.status);
        appendU8(out, group.napi);
        appendU8(out, group.prefix);
    }
    return CodecResult<QByteArray>::success(out);
}

} // namespace KivoSql
