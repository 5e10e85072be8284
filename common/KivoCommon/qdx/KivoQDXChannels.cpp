// Channels and channel instances: control-I/O channels, channels of virtual
// inputs and outputs, channel access levels, names, addable channel kinds
// and the channels of hardware variants.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/ChannelPrefixLimits.h"
#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/qdx/QdxTranslationTable.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace {

using Kivo::ControlIO::VirtualId;
using KivoQdxChannels::ChannelInstance;
using KivoQdxChannels::NapiChannelReason;
using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

constexpr int32_t cioReason = 8;
constexpr int32_t reason9 = 9;
constexpr int32_t joystickReason = 10;

const char* const napiChannelReasonsQuery =
    "with napiTable as ( select distinct napi.id as napi_id, napi.type as napi_name, napi.version as napi_version "
    "from napi_versions(?1) join napi on napi_versions.napi == napi.type and napi_versions.version == "
    "napi.version) select distinct channel_reason_id, napi_name, napi_version from napi_name__channel_reason "
    "join napiTable on napi_type_id = napi_name;";

const char* const prefixesOfVariantQuery =
    "SELECT DISTINCT prefix FROM channel_instance__hardware_variant JOIN variant ON "
    "channel_instance__hardware_variant.variant_id=variant.id WHERE channel_reason_id=?1 AND variant_index=?2;";

const char* const prefixesOfVariantAndModuleKeyQuery =
    "SELECT DISTINCT prefix FROM channel_instance__hardware_variant JOIN variant ON "
    "channel_instance__hardware_variant.variant_id=variant.id WHERE channel_reason_id=?1 AND variant_index=?2 AND "
    "module_key=?3;";

const char* const hasActiveChannelQuery =
    "WITH active_napi(napi_id, napi_type_id, napi_version) AS     (SELECT DISTINCT napi.id, napi.type, "
    "napi.version FROM napi        JOIN napi_versions(?1) AS nv ON napi.type = nv.napi AND        napi.version = "
    "nv.version) SELECT DISTINCT channel_reason_id, prefix FROM active_napi JOIN napi_name__channel_reason "
    "USING(napi_type_id) JOIN channel_instance USING(channel_reason_id) WHERE channel_reason_id = ?2 AND prefix "
    "= ?3;";

QString number(int64_t value)
{
    return QString::number(value);
}

ChannelInstance instanceFromRow(const QVariantHash& row, int32_t channelReasonId)
{
    ChannelInstance instance;
    instance.channelReasonId = channelReasonId;
    instance.prefix = uint8_t(row.value(QStringLiteral("prefix")).toUInt() & 0xFFu);
    instance.features = row.value(QStringLiteral("features")).toUInt();
    instance.hasParameters = row.value(QStringLiteral("hasParameters")).toBool();
    instance.accessLevel = KivoQDX::accessLevelFromName(row.value(QStringLiteral("accessLevel")).toString());
    return instance;
}

// The cached answer for key, when there is one.
template<typename Map, typename Key>
bool findCached(QMutex& lock, const Map& cache, const Key& key, typename Map::mapped_type& answer)
{
    QMutexLocker locker(&lock);
    const auto it = cache.find(key);
    if (it == cache.end())
        return false;
    answer = it->second;
    return true;
}

template<typename Map, typename Key>
void storeCached(QMutex& lock, Map& cache, const Key& key, const typename Map::mapped_type& answer)
{
    QMutexLocker locker(&lock);
    cache.emplace(key, answer);
}

// The prefixes that query(rows) lists (low 8 bits of "prefix"), from the
// cache or from the query; the list, an empty one too, is kept unless the
// query failed. The query runs only on a miss.
template<typename Map, typename Query>
std::vector<uint8_t> cachedPrefixes(QMutex& lock, Map& cache, const typename Map::key_type& key, const Query& query)
{
    std::vector<uint8_t> prefixes;
    if (findCached(lock, cache, key, prefixes))
        return prefixes;
    KivoQDX::Rows rows;
    if (query(rows) != KivoQDX::OK)
        return {};
    prefixes.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        prefixes.push_back(uint8_t(row.value(QStringLiteral("prefix")).toUInt() & 0xFFu));
    storeCached(lock, cache, key, prefixes);
    return prefixes;
}

// Steps sql (no parameters) to its end, handing each row to row; false when
// it cannot be prepared or a step fails.
template<typename Row>
bool forEachRow(sqlite3* db, const char* sql, const Row& row)
{
    sqlite3_stmt* statement = nullptr;
    if (!db || sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        row(statement);
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

// The metaprofile of each addable channel kind.
uint32_t metaProfileOfReason(int32_t channelReasonId)
{
    switch (channelReasonId) {
    case CommonDefs::Motion:
        return CommonDefs::MetaProfileId_Seating_Motion;
    case CommonDefs::TriggerAngle:
        return CommonDefs::MetaProfileId_Trigger_Angle;
    case CommonDefs::Position:
        return CommonDefs::MetaProfileId_Actuator_Positions;
    case CommonDefs::ChairAngle:
        return CommonDefs::MetaProfileId_Chair_Angle;
    default:
        return 0;
    }
}

// One menu line per channel kind: when a table holds the bringing NAPI in
// several versions (two modules of different releases), the entry that
// allows the most channels stands, the higher version on a tie.
bool betterEntry(const NapiChannelReason& candidate, const NapiChannelReason& kept)
{
    if (candidate.maxCount != kept.maxCount)
        return candidate.maxCount > kept.maxCount;
    return candidate.napiVersion > kept.napiVersion;
}

} // namespace

bool KivoQDX::runChannelQuery(const QString& sql, Rows& rows)
{
    return sqlQuery(sql, rows, StepErrors::Fail) == OK;
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::channelInstance(uint8_t prefix)
{
    ChannelCaches::Instance answer;
    if (findCached(m_lock, m_channels.cioChannelByPrefix, prefix, answer))
        return answer;
    Rows rows;
    const bool complete = runChannelQuery(
        QStringLiteral("SELECT prefix, features, has_parameters, access_level FROM channel_instance WHERE prefix == "
                       "%1 and channel_reason_id == %2")
            .arg(number(prefix), number(cioReason)),
        rows);
    if (!rows.isEmpty())
        answer = instanceFromRow(rows.first(), cioReason);
    if (complete)
        storeCached(m_lock, m_channels.cioChannelByPrefix, prefix, answer);
    return answer;
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::cioChannel(std::map<uint16_t, ChannelCaches::Instance>& cache,
                                                            const char* table, uint16_t virtualId,
                                                            int32_t channelReasonId)
{
    if (Kivo::ControlIO::isLinkId(virtualId))
        return std::nullopt;
    ChannelCaches::Instance answer;
    if (findCached(m_lock, cache, virtualId, answer))
        return answer;
    const QString kind = QString::fromLatin1(table);
    Rows rows;
    const bool complete = runChannelQuery(
        QStringLiteral("SELECT prefix, features, has_parameters, access_level FROM channel_instance__virtual_%1 JOIN "
                       "channel_instance USING(channel_reason_id, prefix) WHERE virtual_%1_id == %2 and "
                       "channel_reason_id == %3")
            .arg(kind, number(virtualId), number(channelReasonId)),
        rows);
    if (!rows.isEmpty())
        answer = instanceFromRow(rows.first(), channelReasonId);
    if (complete)
        storeCached(m_lock, cache, virtualId, answer);
    return answer;
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::virtualInputCioChannel(uint16_t virtualInputId)
{
    return cioChannel(m_channels.cioChannelOfInput, "input", virtualInputId, cioReason);
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::virtualOutputCioChannel(uint16_t virtualOutputId)
{
    return cioChannel(m_channels.cioChannelOfOutput, "output", virtualOutputId, cioReason);
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::reason9ChannelOfVirtualInput(uint16_t virtualInputId)
{
    return cioChannel(m_channels.reason9ChannelOfInput, "input", virtualInputId, reason9);
}

std::optional<KivoQDX::ChannelInstance> KivoQDX::virtualIoChannel(VirtualId id)
{
    if (Kivo::ControlIO::isLinkId(id.id))
        return std::nullopt;
    const bool input = id.isInput();
    auto& cache = m_channels.channelOfVirtualId[input ? 0 : 1];
    ChannelCaches::Instance answer;
    if (findCached(m_lock, cache, id.id, answer))
        return answer;
    const QString kind = input ? QStringLiteral("input") : QStringLiteral("output");
    Rows rows;
    const bool complete = runChannelQuery(
        QStringLiteral("SELECT channel_reason_id, prefix, features, has_parameters, access_level FROM "
                       "channel_instance__virtual_%1 JOIN channel_instance USING(channel_reason_id, prefix) WHERE "
                       "virtual_%1_id == %2")
            .arg(kind, number(id.id)),
        rows);
    // Several channels: no single answer, and the next call asks again.
    if (rows.size() > 1)
        return std::nullopt;
    if (rows.size() == 1)
        answer = instanceFromRow(rows.first(), rows.first().value(QStringLiteral("channelReasonId")).toInt());
    if (complete)
        storeCached(m_lock, cache, id.id, answer);
    return answer;
}

uint16_t KivoQDX::virtualIoBaseId(VirtualId id)
{
    if (Kivo::ControlIO::isLinkId(id.id))
        return id.id;
    const bool input = id.isInput();
    auto& cache = m_channels.baseIdOfVirtualId[input ? 0 : 1];
    uint16_t baseId = 0;
    if (findCached(m_lock, cache, id.id, baseId))
        return baseId;
    Rows rows;
    const bool complete = runChannelQuery(QStringLiteral("SELECT base_id FROM virtual_%1 WHERE id == %2")
                                              .arg(input ? QStringLiteral("input") : QStringLiteral("output"),
                                                   number(id.id)),
                                          rows);
    if (rows.isEmpty())
        return 0; // unknown ids are asked again
    baseId = uint16_t(rows.first().value(QStringLiteral("baseId")).toUInt() & 0xFFFFu);
    if (complete)
        storeCached(m_lock, cache, id.id, baseId);
    return baseId;
}

bool KivoQDX::loadChannelAccessLevels()
{
    // Under m_lock; the statements below take no lock of their own.
    if (m_channels.channelAccessLevelsLoaded)
        return true;
    // Three small tables joined here rather than in SQL: joined there, every
    // parameter's row was repeated for every channel instance of every reason
    // its NAPI types bring, and each of those rows built a row hash.
    std::map<int64_t, std::vector<int64_t>> reasonsOfType;
    std::map<int64_t, std::vector<std::pair<uint8_t, QVariant>>> channelsOfReason;
    std::vector<std::pair<uint32_t, int64_t>> typesOfParameter;
    const bool complete =
        forEachRow(m_db, "SELECT napi_type_id, channel_reason_id FROM napi_name__channel_reason",
                   [&](sqlite3_stmt* s) { reasonsOfType[sqlite3_column_int64(s, 0)].push_back(sqlite3_column_int64(s, 1)); })
        && forEachRow(m_db, "SELECT channel_reason_id, prefix, access_level FROM channel_instance",
                      [&](sqlite3_stmt* s) {
                          const QVariant level = sqlite3_column_type(s, 2) == SQLITE_NULL
                              ? QVariant()
                              : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))));
                          channelsOfReason[sqlite3_column_int64(s, 0)].emplace_back(
                              uint8_t(uint32_t(sqlite3_column_int64(s, 1))), level);
                      })
        && forEachRow(m_db,
                      "SELECT DISTINCT param_napi.parameter_id, napi.type FROM param_napi JOIN napi ON "
                      "param_napi.napi_id = napi.id",
                      [&](sqlite3_stmt* s) {
                          typesOfParameter.emplace_back(uint32_t(sqlite3_column_int64(s, 0)), sqlite3_column_int64(s, 1));
                      });
    if (!complete)
        return false;

    // The distinct level texts of each (base id, prefix), a null one included.
    std::map<std::pair<uint32_t, uint8_t>, std::vector<QVariant>> names;
    for (const auto& [parameterId, napiType] : typesOfParameter) {
        const auto reasons = reasonsOfType.find(napiType);
        if (reasons == reasonsOfType.end())
            continue;
        for (const int64_t reason : reasons->second) {
            const auto channels = channelsOfReason.find(reason);
            if (channels == channelsOfReason.end())
                continue;
            for (const auto& [prefix, name] : channels->second) {
                std::vector<QVariant>& known = names[std::make_pair(parameterId, prefix)];
                const bool seen = std::any_of(known.begin(), known.end(), [&wanted = name](const QVariant& other) {
                    return other.isNull() == wanted.isNull() && other.toString() == wanted.toString();
                });
                if (!seen)
                    known.push_back(name);
            }
        }
    }
    auto& table = m_channels.channelAccessLevels;
    table.reserve(names.size());
    for (const auto& [key, levels] : names) {
        // Channels that disagree give no level.
        table.emplace(ChannelCaches::accessLevelKey(key.first, key.second), levels.size() == 1 ? std::optional<int32_t>(accessLevelFromName(levels.front().toString()))
                                              : std::nullopt);
    }
    m_channels.channelAccessLevelsLoaded = true;
    return true;
}

std::optional<int32_t> KivoQDX::parameterChannelAccessLevel(Kivo::PId id)
{
    QMutexLocker locker(&m_lock);
    // Asked for every parameter of every set: the table is read once.
    if (loadChannelAccessLevels()) {
        const auto& table = m_channels.channelAccessLevels;
        const auto it = table.find(ChannelCaches::accessLevelKey(id.baseId(), id.prefix()));
        return it == table.end() ? std::nullopt : it->second;
    }
    locker.unlock();
    auto& cache = m_channels.channelAccessLevel[id.isVirtual() ? 1 : 0];
    const uint32_t key = id.fullId();
    std::optional<int32_t> level;
    if (findCached(m_lock, cache, key, level))
        return level;
    Rows rows;
    const auto bind = [id](sqlite3_stmt* s) { return bindInts(s, 1, {int64_t(id.baseId()), int64_t(id.prefix())}); };
    const bool complete = boundQuery("SELECT DISTINCT access_level FROM param_napi JOIN napi ON param_napi.napi_id = "
                                     "napi.id JOIN napi_name__channel_reason ON napi.type = "
                                     "napi_name__channel_reason.napi_type_id JOIN channel_instance ON "
                                     "channel_instance.channel_reason_id = napi_name__channel_reason.channel_reason_id "
                                     "WHERE param_napi.parameter_id == ?1 and channel_instance.prefix == ?2",
                                     bind, rows, StepErrors::Fail)
        == OK;
    if (!complete || rows.size() > 1)
        return std::nullopt; // failed, or channels that disagree: asked again
    if (rows.size() == 1)
        level = accessLevelFromName(rows.first().value(QStringLiteral("accessLevel")).toString());
    storeCached(m_lock, cache, key, level);
    return level;
}

bool KivoQDX::loadChannelNames()
{
    // Under m_lock; neither read takes a lock of its own.
    const char* const keysSql = "SELECT display_name_key FROM channel_instance";
    const QdxTranslationTable texts = QdxTranslationTable::loadKeys(*this, keysSql);
    QHash<QPair<int32_t, uint8_t>, QString> names;
    const bool complete =
        forEachRow(m_db, "SELECT channel_reason_id, prefix, display_name_key FROM channel_instance", [&](sqlite3_stmt* s) {
            const int64_t reason = sqlite3_column_int64(s, 0);
            const int64_t prefix = sqlite3_column_int64(s, 1);
            if (reason < INT32_MIN || reason > INT32_MAX || prefix < 0 || prefix > 255)
                return; // no reason and prefix a caller can ask for
            const QPair<int32_t, uint8_t> key{int32_t(reason), uint8_t(prefix)};
            const QVariant nameKey = sqlite3_column_type(s, 2) == SQLITE_NULL
                ? QVariant()
                : QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))));
            if (!names.contains(key)) // the first row of a channel, as the single lookup takes
                names.insert(key, texts.translate(nameKey));
        });
    if (!complete)
        return false;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it)
        m_texts.channelNames.insert(it.key(), it.value());
    m_texts.channelNamesLoaded = true;
    return true;
}

QString KivoQDX::channelName(int32_t channelReasonId, uint8_t prefix)
{
    const QString language = currentLanguage();
    QMutexLocker locker(&m_lock);
    m_texts.follow(language);
    const QPair<int32_t, uint8_t> key(channelReasonId, prefix);
    auto kept = m_texts.channelNames.constFind(key);
    if (kept != m_texts.channelNames.constEnd())
        return kept.value();
    // The tree asks for every channel of a set: the first miss in a language
    // reads them all, with their texts in one query.
    if (m_texts.channelNamesLoaded || loadChannelNames()) {
        kept = m_texts.channelNames.constFind(key);
        // A channel without a row has no name: kept as such too.
        if (kept == m_texts.channelNames.constEnd())
            kept = m_texts.channelNames.insert(key, QString());
        return kept.value();
    }
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {channelReasonId, prefix}); };
    if (preparedQuery(StmtChannelName, bind, rows) != OK)
        return QString();
    // A channel without a row has no name: kept as such too.
    const QString name = rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("channelName")).toString();
    m_texts.channelNames.insert(key, name);
    return name;
}

std::vector<KivoQDX::NapiChannelReason> KivoQDX::napiChannelReasons(const QByteArray& napiTable)
{
    // Held for the whole run: the one-entry cache. metaProfileSortOrder
    // below runs through sqlQuery, which takes no lock.
    QMutexLocker locker(&m_lock);
    if (napiTable == m_channels.lastNapiTable)
        return m_channels.lastNapiChannelReasons;

    Rows rows;
    boundQuery(napiChannelReasonsQuery, [&napiTable](sqlite3_stmt* s) { return bindBlob(s, 1, napiTable); }, rows);

    std::vector<NapiChannelReason> reasons;
    const auto& limitsTable = channelPrefixLimitsTable();
    for (const QVariantHash& row : rows) {
        const int32_t reason = row.value(QStringLiteral("channelReasonId")).toInt();
        const auto limits = limitsTable.find(CommonDefs::AddRemoveChannelType(reason));
        if (limits == limitsTable.end() || limits->second.empty())
            continue;
        NapiChannelReason entry;
        entry.channelReasonId = reason;
        entry.napiName = row.value(QStringLiteral("napiName")).toUInt();
        entry.napiVersion = row.value(QStringLiteral("napiVersion")).toUInt();
        // A version that no row admits still shows its menu line (disabled,
        // since nothing may be added): text and level of the first row.
        const channelPrefixLimits* chosen = &limits->second.front();
        for (const channelPrefixLimits& candidate : limits->second) {
            if (candidate.admits(int32_t(entry.napiVersion))) {
                chosen = &candidate;
                entry.maxCount = candidate.maxChannels;
                break;
            }
        }
        entry.menuTextId = chosen->menuTextId;
        entry.accessLevel = chosen->accessLevel;
        const auto same = std::find_if(reasons.begin(), reasons.end(), [reason](const NapiChannelReason& kept) {
            return kept.channelReasonId == reason;
        });
        if (same == reasons.end())
            reasons.push_back(entry);
        else if (betterEntry(entry, *same))
            *same = entry;
    }
    // One sort-order query per kept kind, not per row.
    for (NapiChannelReason& entry : reasons)
        entry.sortOrder = int32_t(metaProfileSortOrder(metaProfileOfReason(entry.channelReasonId)));
    std::stable_sort(reasons.begin(), reasons.end(), [](const NapiChannelReason& a, const NapiChannelReason& b) {
        return a.sortOrder < b.sortOrder;
    });
    m_channels.lastNapiTable = napiTable;
    m_channels.lastNapiChannelReasons = reasons;
    return reasons;
}

bool KivoQDX::hasActiveChannel(const QByteArray& napiTable, int32_t channelReasonId, uint8_t prefix)
{
    const auto bind = [&](sqlite3_stmt* s) {
        return bindBlob(s, 1, napiTable) && bindInts(s, 2, {channelReasonId, prefix});
    };
    Rows rows;
    return boundQuery(hasActiveChannelQuery, bind, rows) == OK && !rows.isEmpty();
}

std::vector<uint8_t> KivoQDX::channelPrefixesForVariant(int32_t channelReasonId, uint16_t variantIndex)
{
    const auto query = [&](Rows& rows) {
        const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {channelReasonId, variantIndex}); };
        return boundQuery(prefixesOfVariantQuery, bind, rows, StepErrors::Fail);
    };
    return cachedPrefixes(m_lock, m_channels.prefixesOfVariant, std::make_pair(channelReasonId, variantIndex), query);
}

std::vector<uint8_t> KivoQDX::channelPrefixesForVariantAndModuleKey(int32_t channelReasonId, uint16_t variantIndex,
                                                                    uint8_t moduleKey)
{
    const auto query = [&](Rows& rows) {
        const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {channelReasonId, variantIndex, moduleKey}); };
        return boundQuery(prefixesOfVariantAndModuleKeyQuery, bind, rows, StepErrors::Fail);
    };
    return cachedPrefixes(m_lock, m_channels.prefixesOfVariantAndModuleKey,
                          std::make_tuple(channelReasonId, variantIndex, moduleKey), query);
}

std::vector<KivoQDX::ChannelVariant> KivoQDX::channelVariants(uint8_t prefix)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {cioReason, prefix}); };
    if (boundQuery("SELECT DISTINCT variant_index, module_key FROM channel_instance__hardware_variant JOIN variant ON "
                   "variant_id = id WHERE channel_reason_id = ?1 AND prefix = ?2 ORDER BY variant_index, module_key;",
                   bind, rows)
        != OK)
        return {};
    std::vector<ChannelVariant> variants;
    variants.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows) {
        ChannelVariant variant;
        variant.variantIndex = uint16_t(row.value(QStringLiteral("variantIndex")).toUInt() & 0xFFFFu);
        variant.moduleKey = uint8_t(row.value(QStringLiteral("moduleKey")).toUInt() & 0xFFu);
        variants.push_back(variant);
    }
    return variants;
}

std::vector<uint16_t> KivoQDX::channelVariantIndexes(uint8_t prefix)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {joystickReason, prefix}); };
    if (boundQuery("select variant_index from channel_instance__hardware_variant join variant on variant_id = id "
                   "where channel_reason_id = ?1 and prefix = ?2;",
                   bind, rows)
        != OK)
        return {};
    std::vector<uint16_t> indexes;
    indexes.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        indexes.push_back(uint16_t(row.value(QStringLiteral("variantIndex")).toUInt() & 0xFFFFu));
    return indexes;
}

uint32_t KivoQDX::metaProfileSortOrder(uint32_t metaProfileId)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {metaProfileId}); };
    if (boundQuery("SELECT sort_order FROM metaprofile WHERE id == ?1", bind, rows) != OK || rows.isEmpty())
        return 0;
    return rows.first().value(QStringLiteral("sortOrder")).toUInt();
}
