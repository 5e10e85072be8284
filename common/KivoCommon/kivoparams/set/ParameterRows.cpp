/*
 * Turns rows of loosely typed maps into typed parameter records, one record for each row,
 * converting ids and scalar values through wordOf and copying blob bytes.
 */
#include "KivoCommon/kivoparams/set/ParameterRows.h"

#include <QVariantMap>

namespace Kivo {

namespace {

// SQLite hands 32-bit words back as signed integers: keep their bits.
uint32_t wordOf(const QVariantMap& row, const QString& key)
{
    // A stored -1 reads as 0xFFFFFFFF. Going through 64 bits also keeps a word that arrives as a
    // positive number above 0x7FFFFFFF, which a 32-bit signed conversion could not hold.
    return uint32_t(row.value(key).toLongLong());
}

} // namespace

std::vector<KivoComms::ScalarParameter> scalarParameterValuesFromRows(const QVariantList& rows)
{
    std::vector<KivoComms::ScalarParameter> records;
    records.reserve(std::size_t(rows.size()));
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        records.push_back({wordOf(map, QStringLiteral("id")), wordOf(map, QStringLiteral("value"))});
    }
    return records;
}

std::vector<KivoComms::BlobParameter> blobParameterValuesFromRows(const QVariantList& rows)
{
    std::vector<KivoComms::BlobParameter> records;
    records.reserve(std::size_t(rows.size()));
    for (const QVariant& row : rows) {
        const QVariantMap map = row.toMap();
        const QByteArray bytes = map.value(QStringLiteral("value")).toByteArray();
        records.push_back({wordOf(map, QStringLiteral("id")), std::vector<uint8_t>(bytes.cbegin(), bytes.cend())});
    }
    return records;
}

} // namespace Kivo
