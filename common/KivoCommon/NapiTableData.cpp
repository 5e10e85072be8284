#include "KivoCommon/NapiTableData.h"

#include "sqlext/NapiTableCodec.h"

#include <algorithm>

namespace KivoComms::Blobs {

namespace {

constexpr std::size_t MaxCount = 0xFF;

NapiTableData fromCodecTable(const KivoSql::NapiTable& table)
{
    NapiTableData result;
    result.version = table.format;
    result.vectors.reserve(table.vectors.size());
    for (const std::vector<KivoSql::NapiEntry>& vector : table.vectors) {
        NapiVector entries;
        entries.reserve(vector.size());
        for (const KivoSql::NapiEntry& entry : vector)
            entries.push_back(NapiData{NapiName(entry.name), entry.version});
        result.vectors.push_back(std::move(entries));
    }
    return result;
}

KivoSql::NapiTable toCodecTable(const NapiTableData& table)
{
    KivoSql::NapiTable result;
    result.format = table.version;
    result.vectors.reserve(table.vectors.size());
    for (const NapiVector& vector : table.vectors) {
        std::vector<KivoSql::NapiEntry> entries;
        entries.reserve(vector.size());
        for (const NapiData& entry : vector)
            entries.push_back(KivoSql::NapiEntry{uint8_t(uint32_t(entry.name) & 0xFF), entry.version});
        result.vectors.push_back(std::move(entries));
    }
    return result;
}

} // namespace

QByteArray NapiTableData::encode() const
{
    return KivoSql::NapiTableCodec::encode(toCodecTable(*this));
}

std::optional<QByteArray> NapiTableData::writableBytes() const
{
    if (vectors.size() > MaxCount)
        return std::nullopt;
    for (const NapiVector& vector : vectors)
        if (vector.empty() || vector.size() > MaxCount)
            return std::nullopt;
    return encode();
}

std::optional<NapiTableData> NapiTableData::decode(const QByteArray& bytes)
{
    return decode(reinterpret_cast<const uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

std::optional<NapiTableData> NapiTableData::decode(const uint8_t* bytes, std::size_t size)
{
    const KivoSql::CodecResult<KivoSql::NapiTable> result = KivoSql::NapiTableCodec::decode(KivoSql::ByteSpan(bytes, size));
    if (!result.ok())
        return std::nullopt;
    return fromCodecTable(result.value);
}

bool operator==(const NapiTableData& a, const NapiTableData& b)
{
    if (a.version != b.version || a.vectors.size() != b.vectors.size())
        return false;
    for (std::size_t i = 0; i < a.vectors.size(); ++i)
        if (!napiVectorsEqual(a.vectors[i], b.vectors[i]))
            return false;
    return true;
}

bool operator!=(const NapiTableData& a, const NapiTableData& b)
{
    return !(a == b);
}

std::optional<NapiVector> decodeNapiVector(const uint8_t* bytes, std::size_t size)
{
    if (!bytes || size <= 1 || size % 2 == 0 || size != 2 * std::size_t(bytes[0]) + 1)
        return std::nullopt;
    // The vector as the only one of a table, read by the table decoder.
    std::vector<uint8_t> table(size + 2);
    table[0] = NapiTableData::UsableVersion;
    table[1] = 1;
    std::copy(bytes, bytes + size, table.begin() + 2);
    std::optional<NapiTableData> result = NapiTableData::decode(table.data(), table.size());
    if (!result || result->vectors.size() != 1)
        return std::nullopt;
    return std::move(result->vectors.front());
}

} // namespace KivoComms::Blobs
