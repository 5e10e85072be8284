// NAPI tables and parameter ids: the vectors of the market releases, the
// order of a release, the stored and derived parameter ids of one NAPI
// version and the parameter keys a chair read asks for.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/ImpliedDerivedParameters.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <memory>

namespace {

using StatementPtr = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

const QString unknownReleaseName = QStringLiteral("v ?");

// The parameter ids of one NAPI version, stored ("!=") or derived ("=").
QString parameterIdsQuery(uint8_t napiType, uint8_t napiVersion, const char* comparison)
{
    return QStringLiteral("SELECT distinct parameter_id FROM param_napi JOIN napi ON napi.id = param_napi.napi_id JOIN "
                          "metaparameter USING(parameter_id) WHERE napi.type = %1 AND napi.version = %2 AND "
                          "data_type %3 'Derived' ORDER BY parameter_id")
        .arg(QString::number(napiType), QString::number(napiVersion), QLatin1String(comparison));
}

std::vector<int32_t> idsOf(const KivoQDX::Rows& rows)
{
    std::vector<int32_t> ids;
    ids.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        ids.push_back(row.value(QStringLiteral("parameterId")).toInt());
    return ids;
}

// Every key carries prefix 1: no second kind of key is produced, for any table.
const char* const parameterKeysQuery =
    "WITH napi_set AS (SELECT DISTINCT napi.id AS id, napi.type AS type, napi.version AS version "
    "FROM napi_versions(?1) AS nv JOIN napi ON napi.type = nv.napi AND napi.version = nv.version), "
    "profile_parameters AS (SELECT DISTINCT param_napi.parameter_id AS parameter_id, metaprofile.id AS "
    "metaprofile_id, metaparameter.profiled AS profiled FROM param_napi "
    "JOIN napi_set ON napi_set.id = param_napi.napi_id "
    "JOIN metaparameter ON metaparameter.parameter_id = param_napi.parameter_id "
    "JOIN section_metaparameter ON section_metaparameter.metaparameter_id = param_napi.parameter_id "
    "JOIN metaprofile_section ON metaprofile_section.section_id = section_metaparameter.section_id "
    "JOIN metaprofile ON metaprofile.id = metaprofile_section.metaprofile_id "
    "WHERE metaparameter.data_type != 'Derived') "
    "SELECT DISTINCT paramKey(1, parameter_id) AS paramkey, 1 AS prefix, parameter_id FROM profile_parameters "
    "ORDER BY parameter_id";

} // namespace

int KivoQDX::boundQuery(const char* sql, const std::function<bool(sqlite3_stmt*)>& bind, Rows& rows,
                        StepErrors stepErrors)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        return SQL_ERROR;
    }
    StatementPtr statement(raw, &sqlite3_finalize);
    if (!bind(raw))
        return SQL_ERROR;
    return fetchRows(raw, rows, stepErrors);
}

QHash<int32_t, KivoQDX::NapiVectorInfo> KivoQDX::napiVectors()
{
    QHash<int32_t, NapiVectorInfo> vectors;
    Rows rows;
    if (sqlQuery(QStringLiteral("SELECT napi.type, napi.version, napivector_napi.napi_vector_id FROM napi JOIN "
                                "napivector_napi WHERE napi.id == napivector_napi.napi_id ORDER BY napi_vector_id, "
                                "type"),
                 rows)
        != OK)
        return vectors;
    for (const QVariantHash& row : rows) {
        const int32_t vectorId = row.value(QStringLiteral("napiVectorId")).toInt();
        if (vectorId == 0)
            continue; // a row of no vector
        NapiVectorInfo& info = vectors[vectorId];
        if (info.rawVector.isEmpty()) {
            Rows names;
            const int result =
                sqlQuery(QStringLiteral("SELECT mr_name FROM napi_vector WHERE id == %1").arg(QString::number(vectorId)),
                         names);
            // A vector without a name row is named like one whose name cannot be read.
            info.mrName = result != OK || names.isEmpty() ? unknownReleaseName
                                                          : names.first().value(QStringLiteral("mrName")).toString();
            info.rawVector.append(char(0)); // the pair count, set below
        }
        info.rawVector.append(char(row.value(QStringLiteral("type")).toUInt() & 0xFFu));
        info.rawVector.append(char(row.value(QStringLiteral("version")).toUInt() & 0xFFu));
    }
    for (NapiVectorInfo& info : vectors)
        info.rawVector[0] = char(((info.rawVector.size() - 1) / 2) & 0xFF);
    return vectors;
}

int32_t KivoQDX::marketReleaseOrder(const QString& marketReleaseName)
{
    QMutexLocker locker(&m_lock);
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return KivoQdxSql::bindText(s, 1, marketReleaseName); };
    if (preparedQuery(StmtMarketReleaseOrder, bind, rows) != OK || rows.isEmpty())
        return -1;
    return rows.first().value(QStringLiteral("releaseOrder")).toInt();
}

KivoComms::Blobs::NapiVector KivoQDX::napisOfVector(int32_t vectorId)
{
    {
        QMutexLocker locker(&m_lock);
        const auto cached = m_modules.vectorNapis.find(vectorId);
        if (cached != m_modules.vectorNapis.end())
            return cached->second;
    }
    Rows rows;
    const QString sql = QStringLiteral("SELECT napi.type AS type, napi.version AS version FROM napivector_napi "
                                       "JOIN napi ON napi.id = napivector_napi.napi_id "
                                       "WHERE napivector_napi.napi_vector_id = %1 ORDER BY napi.type")
                            .arg(QString::number(vectorId));
    if (sqlQuery(sql, rows) != OK)
        return {};
    KivoComms::Blobs::NapiVector vector;
    for (const QVariantHash& row : rows) {
        vector.push_back({KivoComms::Blobs::NapiName(row.value(QStringLiteral("type")).toUInt()),
                          uint8_t(row.value(QStringLiteral("version")).toUInt())});
    }
    if (!vector.empty()) {
        QMutexLocker locker(&m_lock);
        m_modules.vectorNapis.emplace(vectorId, vector);
    }
    return vector;
}

std::vector<int32_t> KivoQDX::storedParameterIds(uint8_t napiType, uint8_t napiVersion)
{
    const ModuleCaches::NapiVersionKey key(napiType, napiVersion);
    {
        QMutexLocker locker(&m_lock);
        const auto cached = m_modules.storedParameterIds.find(key);
        if (cached != m_modules.storedParameterIds.end())
            return cached->second;
    }
    Rows rows;
    if (sqlQuery(parameterIdsQuery(napiType, napiVersion, "!="), rows) != OK)
        return {};
    std::vector<int32_t> ids = idsOf(rows);
    QMutexLocker locker(&m_lock);
    m_modules.storedParameterIds.emplace(key, ids);
    return ids;
}

std::vector<int32_t> KivoQDX::derivedParameterIds(uint8_t napiType, uint8_t napiVersion)
{
    const ModuleCaches::NapiVersionKey key(napiType, napiVersion);
    {
        QMutexLocker locker(&m_lock);
        const auto cached = m_modules.derivedParameterIds.find(key);
        if (cached != m_modules.derivedParameterIds.end())
            return cached->second;
    }
    Rows rows;
    if (sqlQuery(parameterIdsQuery(napiType, napiVersion, "="), rows) != OK)
        return {};
    std::vector<int32_t> ids = idsOf(rows);

    std::vector<int32_t> added;
    std::vector<int32_t> removed;
    switch (napiType) {
    case 7: {
        const std::vector<int32_t> stored = storedParameterIds(napiType, napiVersion);
        if (std::find(stored.begin(), stored.end(), 160) != stored.end())
            for (uint32_t id : impliedDerivedParameterIds())
                added.push_back(int32_t(id));
        break;
    }
    case 8:
        removed.push_back(100009);
        break;
    case 11:
        if (napiVersion == 3)
            added.push_back(100010);
        break;
    case 14:
        removed.push_back(100008);
        break;
    case 19:
        added.push_back(1);
        break;
    default:
        break;
    }
    ids.insert(ids.end(), added.begin(), added.end());
    for (int32_t id : removed)
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    std::sort(ids.begin(), ids.end());
    QMutexLocker locker(&m_lock);
    m_modules.derivedParameterIds.emplace(key, ids);
    return ids;
}

std::vector<uint32_t> KivoQDX::parameterKeys(const QByteArray& napiTable)
{
    Rows rows;
    const auto bind = [&napiTable](sqlite3_stmt* statement) {
        return sqlite3_bind_blob(statement, 1, napiTable.constData(), napiTable.size(), SQLITE_TRANSIENT)
            == SQLITE_OK;
    };
    if (boundQuery(parameterKeysQuery, bind, rows) == SQL_ERROR)
        return {};
    std::vector<uint32_t> keys;
    keys.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        keys.push_back(row.value(QStringLiteral("paramkey")).toUInt());
    return keys;
}
