// Enum items and parameter lookups.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>

namespace {

// Items of the parameter supported by the most NAPIs of the table: every
// item whose count of supported (item, NAPI) pairs is the largest.
const char* const enumItemsForNapiTableQuery =
    "WITH napi_set AS (SELECT DISTINCT napi.id, napi.type, napi.version FROM napi_versions(?1) AS nv "
    "JOIN napi ON napi.type = nv.napi AND napi.version = nv.version), "
    "supported AS (SELECT enum_item.id AS id, tr(label_key) AS labelKey, value, access_level, sort_order, "
    "napi_set.version AS version FROM enum_item "
    "JOIN enum_item__parameter ON enum_item.id = enum_item__parameter.enum_item_id "
    "JOIN enum_item__napi ON enum_item__napi.enum_item_id = enum_item.id "
    "JOIN napi_set ON napi_set.id = enum_item__napi.napi_id WHERE parameter_id = ?2), "
    "counted AS (SELECT id, labelKey, value, access_level, min(sort_order) AS sort_order, count(*) AS pairs "
    "FROM supported GROUP BY id) "
    "SELECT id, labelKey, value, access_level FROM counted WHERE pairs = (SELECT max(pairs) FROM counted) "
    "ORDER BY sort_order, id";

using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

} // namespace

Kivo::EnumItem KivoQDX::enumItemFromRow(const QVariantHash& row) const
{
    Kivo::EnumItem item;
    item.label = row.value(QStringLiteral("labelKey")).toString();
    item.value = row.value(QStringLiteral("value")).toUInt();
    item.accessLevel = accessLevelFromName(row.value(QStringLiteral("accessLevel")).toString());
    return item;
}

std::vector<KivoComms::Blobs::NapiData> KivoQDX::enumItemNapis(uint32_t itemId)
{
    std::vector<KivoComms::Blobs::NapiData> napis;
    QMutexLocker locker(&m_lock);
    Rows rows;
    preparedQuery(StmtEnumItemNapis, [itemId](sqlite3_stmt* s) { return bindInts(s, 1, {itemId}); }, rows);
    for (const QVariantHash& row : rows) {
        KivoComms::Blobs::NapiData napi;
        napi.name = KivoComms::Blobs::NapiName(row.value(QStringLiteral("type")).toUInt());
        napi.version = uint8_t(row.value(QStringLiteral("version")).toUInt());
        napis.push_back(napi);
    }
    return napis;
}

Kivo::EnumItems KivoQDX::enumItems(int parameterId)
{
    Rows rows;
    {
        QMutexLocker locker(&m_lock);
        // Whatever rows were read are used.
        preparedQuery(StmtEnumItems, [parameterId](sqlite3_stmt* s) { return bindInts(s, 1, {parameterId}); }, rows);
    }
    Kivo::EnumItems items;
    items.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows) {
        Kivo::EnumItem item = enumItemFromRow(row);
        item.napis = enumItemNapis(row.value(QStringLiteral("id")).toUInt());
        items.push_back(std::move(item));
    }
    return items;
}

Kivo::EnumItems KivoQDX::enumItemsForNapiTable(int parameterId, const QByteArray& napiTable)
{
    Rows rows;
    boundQuery(enumItemsForNapiTableQuery,
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, napiTable) && bindInts(s, 2, {parameterId}); }, rows);
    Kivo::EnumItems items;
    items.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        items.push_back(enumItemFromRow(row));
    return items;
}

QString KivoQDX::parameterName(int parameterId)
{
    Rows rows;
    const QString sql = QStringLiteral("SELECT tr(name) as name FROM metaparameter WHERE parameter_id == %1")
                            .arg(QString::number(parameterId));
    if (sqlQuery(sql, rows) != OK || rows.isEmpty())
        return QString();
    return rows.first().value(QStringLiteral("name")).toString();
}

KivoQDX::ParameterNapiVersions KivoQDX::parameterNapiVersions(int parameterId)
{
    Rows rows;
    const QString sql = QStringLiteral("SELECT type, GROUP_CONCAT(DISTINCT version) AS versionList FROM param_napi "
                                       "JOIN napi ON napi.id = param_napi.napi_id WHERE parameter_id == %1 "
                                       "GROUP BY type ")
                            .arg(QString::number(parameterId));
    ParameterNapiVersions answer;
    if (sqlQuery(sql, rows) != OK || rows.size() != 1)
        return answer;
    answer.type = rows.first().value(QStringLiteral("type")).toInt();
    const QStringList parts = rows.first().value(QStringLiteral("versionList")).toString().split(QLatin1Char(','));
    for (const QString& part : parts)
        answer.versions.push_back(uint8_t(part.toUInt()));
    return answer;
}
