/*
 * Converts between the NAPI table blob and its in-memory form, and compares and searches such
 * tables. Decoding reads the two header bytes and then takes vectors until the data ends, checking
 * each length before reading the entries; encoding writes the same layout back.
 */
#include "sqlext/NapiTableCodec.h"

namespace KivoSql {

bool operator==(const NapiEntry& a, const NapiEntry& b)
{
    return a.name == b.name && a.version == b.version;
}

bool operator==(const NapiTable& a, const NapiTable& b)
{
    return a.format == b.format && a.vectors == b.vectors;
}

// The version must match exactly; a higher version of the same name does not count.
bool NapiTable::contains(uint8_t name, uint8_t version) const
{
    for (const std::vector<NapiEntry>& vector : vectors)
        for (const NapiEntry& entry : vector)
            if (entry.name == name && entry.version == version)
                return true;
    return false;
}

CodecResult<NapiTable> NapiTableCodec::decode(ByteSpan bytes)
{
    NapiTable table;
    ByteReader reader(bytes);
    uint8_t format = 0;
    uint8_t vectorCount = 0;
    if (!reader.readU8(format) || !reader.readU8(vectorCount))
        return CodecResult<NapiTable>::failure(
            NapiTable{}, QStringLiteral("NAPI table needs at least 2 bytes, %1 present").arg(bytes.size));
    table.format = format;
    if (vectorCount == 0)
        return CodecResult<NapiTable>::success(table);

    // The count byte matters only when it is zero; from here the end of the data decides how many
    // vectors there are.
    while (!reader.atEnd()) {
        const size_t start = reader.offset();
        uint8_t n = 0;
        reader.readU8(n);
        if (n == 0)
            return CodecResult<NapiTable>::failure(
                table, QStringLiteral("NAPI vector %1 at offset %2 is empty").arg(table.vectors.size()).arg(start));
        // This check guarantees that the entry reads below cannot run out of data. The message
        // counts the length byte on both sides: with n = 3 and 4 bytes left after it, the vector
        // announces 7 bytes and 5 remain.
        if (reader.remaining() < 2u * n)
            return CodecResult<NapiTable>::failure(
                table, QStringLiteral("NAPI vector %1 at offset %2 announces %3 bytes, %4 remain")
                           .arg(table.vectors.size())
                           .arg(start)
                           .arg(2 * n + 1)
                           .arg(reader.remaining() + 1));
        std::vector<NapiEntry> vector(n);
        for (NapiEntry& entry : vector) {
            reader.readU8(entry.name);
            reader.readU8(entry.version);
        }
        table.vectors.push_back(std::move(vector));
    }
    return CodecResult<NapiTable>::success(std::move(table));
}

// Format 1 with one vector holding (2, 5) and (3, 1) becomes the bytes 1, 1, 2, 2, 5, 3, 1.
QByteArray NapiTableCodec::encode(const NapiTable& table)
{
    QByteArray out;
    appendU8(out, table.format);
    appendU8(out, static_cast<uint8_t>(table.vectors.size() & 0xFF));
    for (const std::vector<NapiEntry>& vector : table.vectors) {
        appendU8(out, static_cast<uint8_t>(vector.size() & 0xFF));
        for (const NapiEntry& entry : vector) {
            appendU8(out, entry.name);
            appendU8(out, entry.version);
        }
    }
    return out;
}

} // namespace KivoSql
