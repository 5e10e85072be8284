#include "KivoCommon/NapiTableData.h"

#include "sqlext/NapiTableCodec.h"

namespace KivoComms::Blobs {

QByteArray NapiTableData::encode() const
{
    KivoSql::NapiTable table;
    table.format = version;
    table.vectors.reserve(vectors.size());
    for (const std::vector<NapiData>& vector : vectors) {
        std::vector<KivoSql::NapiEntry> entries;
        entries.reserve(vector.size());
        for (const NapiData& napi : vector)
            entries.push_back({uint8_t(uint32_t(napi.name) & 0xFFu), napi.version});
        table.vectors.push_back(std::move(entries));
    }
    return KivoSql::NapiTableCodec::encode(table);
}

std::optional<NapiTableData> NapiTableData::decode(const QByteArray& bytes)
{
    const KivoSql::CodecResult<KivoSql::NapiTable> decoded = KivoSql::NapiTableCodec::decode(bytes);
    if (!decoded.ok())
        return std::nullopt;
    NapiTableData table;
    table.version = decoded.value.format;
    for (const std::vector<KivoSql::NapiEntry>& entries : decoded.value.vectors) {
        std::vector<NapiData> vector;
        vector.reserve(entries.size());
        for (const KivoSql::NapiEntry& entry : entries) {
            NapiData napi;
            napi.name = NapiName(entry.name);
            napi.version = entry.version;
            vector.push_back(napi);
        }
        table.vectors.push_back(std::move(vector));
    }
    return table;
}

} // namespace KivoComms::Blobs
