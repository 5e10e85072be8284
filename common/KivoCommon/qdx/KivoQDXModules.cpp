// Modules, variants and metaprofiles: the module catalogue of the parameter
// tree, module and channel names, the modules a user can add, the parameters
// of module channels, and the names and order of the metaprofile pages.
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/qdx/FileDigest.h"
#include "KivoCommon/qdx/ModuleQueryTexts.h"
#include "KivoCommon/qdx/QdxTranslationTable.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <map>

using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

namespace {

using KivoQdxModules::AddableModule;
using KivoQdxModules::MetaProfileChannel;
using KivoQdxModules::ModuleChannels;

// Names as translation keys, like the catalogue's.
const char* const plainModulesQuery =
    "SELECT module_display_name_id, module_display_name.display_name AS module_name, "
    "module_display_name.sort_order FROM module_display_name ORDER BY module_display_name.sort_order";

const char* const addableModulesQuery =
    "WITH napiTable as (   SELECT DISTINCT napi.id as napi_id, napi.type as napi_type_id, napi.version   as "
    "napi_version   FROM napi_versions(?)   JOIN napi on napi_versions.napi == napi.type and napi_versions.version "
    "==   napi.version ), moduleCount(module_display_name_id, should_display_module_key) as (   SELECT "
    "module_display_name_id, count(DISTINCT module_key) > 1 from (   SELECT DISTINCT module_display_name_id, "
    "module_key   FROM module_channel   ) GROUP BY module_display_name_id ) SELECT DISTINCT module_display_name_id, "
    "module_key, tr(display_name) as name, sort_order, should_display_module_key FROM module_display_name JOIN "
    "moduleCount USING(module_display_name_id) JOIN module_channel USING(module_display_name_id) JOIN "
    "io_channel_napi using(channel_reason_id, prefix) JOIN napiTable USING(napi_type_id, napi_version) ORDER BY "
    "sort_order;";

const char* const cioModuleQuery =
    "SELECT module_display_name_id FROM module_channel WHERE channel_reason_id = 8 AND prefix = ?;";

const char* const channelParametersQuery =
    "with napiTable as ( select distinct napi.id as napi_id, napi.type as napi_name, napi.version as napi_version "
    "from napi_versions(?1) join napi on napi_versions.napi == napi.type and napi_versions.version == "
    "napi.version) select parameter_id, data_type = 'Derived' as virtual from napiTable join "
    "napi_name__channel_reason on napi_name = napi_type_id join param_napi using (napi_id) join metaparameter "
    "using (parameter_id) join channel_instance using (channel_reason_id) where profiled = 1 and "
    "channel_reason_id = ?2 and prefix = ?3 order by parameter_id;";

// Channels of the module (?1, key ?2) that exist under the table (?3): those
// listed for an active NAPI version, and those of reasons no active version
// lists at all.
const char* const moduleParametersQuery =
    "WITH active_napi(napi_id, napi_type_id, napi_version) AS (SELECT DISTINCT napi.id, napi.type, napi.version "
    "FROM napi JOIN napi_versions(?3) AS nv ON napi.type = nv.napi AND napi.version = nv.version), "
    "versioned_reasons AS (SELECT DISTINCT channel_reason_id FROM io_channel_napi "
    "JOIN active_napi USING(napi_type_id, napi_version)), "
    "module_channels(channel_reason_id, prefix) AS ("
    "SELECT channel_reason_id, prefix FROM module_channel JOIN io_channel_napi USING(channel_reason_id, prefix) "
    "JOIN active_napi USING(napi_type_id, napi_version) WHERE module_display_name_id = ?1 AND module_key = ?2 "
    "UNION SELECT channel_reason_id, prefix FROM module_channel WHERE module_display_name_id = ?1 AND "
    "module_key = ?2 AND channel_reason_id NOT IN (SELECT channel_reason_id FROM versioned_reasons)) "
    "SELECT DISTINCT parameter_id, channel_reason_id, prefix FROM module_channels "
    "JOIN channel_instance USING(channel_reason_id, prefix) "
    "JOIN napi_name__channel_reason USING(channel_reason_id) "
    "JOIN active_napi USING(napi_type_id) "
    "JOIN param_napi USING(napi_id) "
    "JOIN metaparameter USING(parameter_id) "
    "WHERE channel_instance.has_parameters = 1 AND data_type != 'Derived' AND profiled = 1 "
    "ORDER BY prefix, parameter_id";

// Here a channel counts only when io_channel_napi lists it for the very
// active (type, version).
const char* const moduleDerivedParametersQuery =
    "WITH active_napi(napi_id, napi_type_id, napi_version) AS (SELECT DISTINCT napi.id, napi.type, napi.version "
    "FROM napi JOIN napi_versions(?1) AS nv ON napi.type = nv.napi AND napi.version = nv.version) SELECT distinct "
    "parameter_id, channel_reason_id, prefix FROM module_channel JOIN channel_instance USING (channel_reason_id, "
    "prefix) JOIN napi_name__channel_reason USING (channel_reason_id) JOIN active_napi USING (napi_type_id) JOIN "
    "io_channel_napi USING (channel_reason_id, prefix, napi_type_id, napi_version) JOIN param_napi USING "
    "(napi_id) JOIN metaparameter USING (parameter_id) WHERE module_display_name_id = ?2 AND module_key = ?3 AND "
    "data_type = 'Derived' AND has_parameters = ?4 AND profiled = 1";

const char* const moduleCioDerivedChannelsQuery =
    "WITH active_napi(napi_id, napi_type_id, napi_version) AS (SELECT DISTINCT napi.id, napi.type, napi.version "
    "FROM napi JOIN napi_versions(?1) AS nv ON napi.type = nv.napi AND napi.version = nv.version) SELECT distinct "
    "channel_reason_id, prefix FROM module_channel JOIN channel_instance USING (channel_reason_id, prefix) JOIN "
    "napi_name__channel_reason USING (channel_reason_id) JOIN active_napi USING (napi_type_id) JOIN "
    "io_channel_napi USING (channel_reason_id, prefix, napi_type_id, napi_version) JOIN param_napi USING "
    "(napi_id) JOIN metaparameter USING (parameter_id) WHERE module_display_name_id = ?2 AND module_key = ?3 AND "
    "channel_reason_id = 8 AND data_type = 'Derived' AND has_parameters = 0 AND profiled = 1";

// "<name>-<key + 1>": one of several fittings of a module.
QString numberedModuleName(const QString& name, int32_t moduleKey)
{
    return QStringLiteral("%1-%2").arg(name, QString::number(moduleKey + 1));
}

// The modules with a fixed first page, whatever the catalogue gives them.
MetaProfileChannel fixedFirstChannel(int32_t moduleDisplayNameId)
{
    switch (moduleDisplayNameId) {
    case 1105517:
        return {CommonDefs::MetaProfileId_Power_Module, 1};
    case 1105524:
        return {CommonDefs::MetaProfileId_Gyro_Module, 1};
    case 1106813:
        return {CommonDefs::MetaProfileId_Remote, 1};
    default:
        return {0, 0};
    }
}

template<typename T>
void sortBySortOrder(std::vector<T>& entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const T& a, const T& b) { return a.sortOrder < b.sortOrder; });
}

} // namespace

std::vector<KivoQDX::ModuleChannels> KivoQDX::profiledModuleChannels()
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_modules.profiledModuleChannels.empty())
            return m_modules.profiledModuleChannels;
    }
    Rows rows;
    if (sqlQuery(QString::fromLatin1(KivoQdxModules::catalogueSql), rows) != OK || rows.isEmpty())
        return {};
    const QdxTranslationTable texts = QdxTranslationTable::loadKeys(*this, KivoQdxModules::catalogueTextKeysSql);
    std::vector<ModuleChannels> entries;
    const auto findEntry = [&entries](int32_t id, int32_t key) {
        return std::find_if(entries.begin(), entries.end(), [id, key](const ModuleChannels& entry) {
            return entry.moduleDisplayNameId == id && entry.moduleKey == key;
        });
    };
    for (const QVariantHash& row : rows) {
        const int32_t id = row.value(QStringLiteral("moduleDisplayNameId")).toInt();
        const int32_t key = row.value(QStringLiteral("moduleKey")).toInt();
        auto entry = findEntry(id, key);
        if (entry == entries.end()) {
            ModuleChannels fresh;
            fresh.moduleDisplayNameId = id;
            fresh.moduleKey = key;
            fresh.moduleName = texts.translate(row.value(QStringLiteral("moduleName")));
            fresh.sortOrder = row.value(QStringLiteral("sortOrder")).toInt();
            entries.push_back(fresh);
            entry = entries.end() - 1;
        }
        const MetaProfileChannel channel{row.value(QStringLiteral("metaprofileId")).toInt(),
                                         row.value(QStringLiteral("prefix")).toInt()};
        entry->channels.push_back(channel);
        entry->channelNames[channel] = texts.translate(row.value(QStringLiteral("channelName")));
    }

    Rows plain;
    if (sqlQuery(QString::fromLatin1(plainModulesQuery), plain) != OK || plain.isEmpty())
        return {};
    for (const QVariantHash& row : plain) {
        const int32_t id = row.value(QStringLiteral("moduleDisplayNameId")).toInt();
        const bool known = std::any_of(entries.begin(), entries.end(),
                                       [id](const ModuleChannels& entry) { return entry.moduleDisplayNameId == id; });
        if (known)
            continue;
        ModuleChannels entry;
        entry.moduleDisplayNameId = id;
        entry.moduleName = texts.translate(row.value(QStringLiteral("moduleName")));
        entry.sortOrder = row.value(QStringLiteral("sortOrder")).toInt();
        entries.push_back(entry);
    }

    std::map<int32_t, int> fittings;
    for (ModuleChannels& entry : entries) {
        const MetaProfileChannel fixed = fixedFirstChannel(entry.moduleDisplayNameId);
        if (fixed.first != 0)
            entry.channels.insert(entry.channels.begin(), fixed);
        ++fittings[entry.moduleDisplayNameId];
    }
    for (ModuleChannels& entry : entries) {
        if (fittings[entry.moduleDisplayNameId] > 1) {
            entry.moduleName = numberedModuleName(entry.moduleName, entry.moduleKey);
            entry.sortOrder += entry.moduleKey;
        }
    }
    sortBySortOrder(entries);

    QMutexLocker locker(&m_lock);
    if (m_modules.profiledModuleChannels.empty())
        m_modules.profiledModuleChannels = entries;
    return m_modules.profiledModuleChannels;
}

std::pair<QString, QString> KivoQDX::moduleName(int32_t channelReasonId, uint8_t prefix)
{
    QMutexLocker locker(&m_lock);
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {channelReasonId, prefix}); };
    if (preparedQuery(StmtModuleName, bind, rows) != OK || rows.isEmpty())
        return {};
    const QVariantHash& row = rows.first();
    QString module = row.value(QStringLiteral("moduleName")).toString();
    if (row.value(QStringLiteral("shouldDisplayModuleKey")).toBool())
        module = numberedModuleName(module, row.value(QStringLiteral("moduleKey")).toInt());
    return {module, row.value(QStringLiteral("channelName")).toString()};
}

std::vector<KivoQDX::AddableModule> KivoQDX::modulesForNapis(const QByteArray& napiTable)
{
    // Held for the whole run: the one-entry cache; the query's tr() runs on
    // the connection, not through the lock.
    QMutexLocker locker(&m_lock);
    if (napiTable == m_modules.lastNapiTable)
        return m_modules.lastAddableModules;
    Rows rows;
    boundQuery(addableModulesQuery, [&napiTable](sqlite3_stmt* s) { return bindBlob(s, 1, napiTable); }, rows);
    const auto& table = KivoQdxModules::addableModuleTable();
    std::vector<AddableModule> modules;
    for (const QVariantHash& row : rows) {
        const uint32_t id = row.value(QStringLiteral("moduleDisplayNameId")).toUInt();
        const int32_t key = row.value(QStringLiteral("moduleKey")).toInt();
        const auto addable = table.find({id, key});
        if (addable == table.end())
            continue;
        AddableModule module;
        module.moduleDisplayNameId = id;
        module.moduleKey = key;
        module.hardwareVariantIndex = addable->second.hardwareVariantIndex;
        module.accessLevel = addable->second.accessLevel;
        module.sortOrder = row.value(QStringLiteral("sortOrder")).toInt();
        module.name = row.value(QStringLiteral("name")).toString();
        if (row.value(QStringLiteral("shouldDisplayModuleKey")).toBool()) {
            module.name = numberedModuleName(module.name, key);
            module.sortOrder += key;
        }
        modules.push_back(module);
    }
    sortBySortOrder(modules);
    m_modules.lastNapiTable = napiTable;
    m_modules.lastAddableModules = modules;
    return modules;
}

int32_t KivoQDX::cioChannelModuleDisplayNameId(uint8_t prefix)
{
    Rows rows;
    if (boundQuery(cioModuleQuery, [prefix](sqlite3_stmt* s) { return bindInts(s, 1, {prefix}); }, rows) != OK
        || rows.isEmpty())
        return 0;
    return rows.first().value(QStringLiteral("moduleDisplayNameId")).toInt();
}

std::vector<Kivo::PId> KivoQDX::profiledChannelParameters(const QByteArray& napiTable, int32_t channelReasonId,
                                                          uint8_t prefix)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindBlob(s, 1, napiTable) && bindInts(s, 2, {channelReasonId, prefix}); };
    if (boundQuery(channelParametersQuery, bind, rows) == SQL_ERROR)
        return {};
    std::vector<Kivo::PId> ids;
    ids.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        ids.emplace_back(row.value(QStringLiteral("parameterId")).toUInt(), prefix,
                         row.value(QStringLiteral("virtual")).toBool());
    return ids;
}

std::vector<KivoQDX::ModuleParameter> KivoQDX::moduleParametersFromRows(const Rows& rows, bool isVirtual) const
{
    std::vector<ModuleParameter> parameters;
    parameters.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows) {
        ModuleParameter parameter;
        parameter.channelReasonId = row.value(QStringLiteral("channelReasonId")).toInt();
        parameter.pid = Kivo::PId(row.value(QStringLiteral("parameterId")).toUInt(),
                                  uint8_t(row.value(QStringLiteral("prefix")).toUInt() & 0xFFu), isVirtual);
        parameters.push_back(parameter);
    }
    return parameters;
}

std::vector<KivoQDX::ModuleParameter> KivoQDX::moduleParameters(int32_t moduleDisplayNameId, int32_t moduleKey,
                                                                const QByteArray& napiTable)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) {
        return bindInts(s, 1, {moduleDisplayNameId, moduleKey}) && bindBlob(s, 3, napiTable);
    };
    if (boundQuery(moduleParametersQuery, bind, rows) == SQL_ERROR)
        return {};
    return moduleParametersFromRows(rows, false);
}

std::vector<KivoQDX::ModuleParameter> KivoQDX::moduleDerivedParameters(int32_t moduleDisplayNameId,
                                                                       int32_t moduleKey, const QByteArray& napiTable,
                                                                       uint8_t hasParameters)
{
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) {
        return bindBlob(s, 1, napiTable) && bindInts(s, 2, {moduleDisplayNameId, moduleKey, hasParameters});
    };
    if (boundQuery(moduleDerivedParametersQuery, bind, rows) == SQL_ERROR)
        return {};
    return moduleParametersFromRows(rows, true);
}

std::vector<uint8_t> KivoQDX::moduleCioDerivedChannels(int32_t moduleDisplayNameId, int32_t moduleKey,
                                                       const QByteArray& napiTable)
{
    QMutexLocker locker(&m_lock);
    // Compared as bytes: a null and an empty table are one table.
    if (m_modules.lastCioDerivedTable.size() != napiTable.size()
        || std::memcmp(m_modules.lastCioDerivedTable.constData(), napiTable.constData(), size_t(napiTable.size())) != 0) {
        m_modules.lastCioDerivedTable = napiTable;
        m_modules.cioDerivedChannels.clear();
    }
    const std::pair<int32_t, int32_t> key{moduleDisplayNameId, moduleKey};
    const auto kept = m_modules.cioDerivedChannels.find(key);
    if (kept != m_modules.cioDerivedChannels.end())
        return kept->second;
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) {
        return bindBlob(s, 1, napiTable) && bindInts(s, 2, {moduleDisplayNameId, moduleKey});
    };
    if (boundQuery(moduleCioDerivedChannelsQuery, bind, rows, StepErrors::Fail) != OK)
        return {};
    std::vector<uint8_t> prefixes;
    prefixes.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        prefixes.push_back(uint8_t(row.value(QStringLiteral("prefix")).toUInt() & 0xFFu));
    m_modules.cioDerivedChannels.emplace(key, prefixes);
    return prefixes;
}

QHash<uint32_t, uint32_t> KivoQDX::metaProfileSortOrders()
{
    {
        QMutexLocker locker(&m_lock);
        if (!m_modules.metaProfileSortOrders.isEmpty())
            return m_modules.metaProfileSortOrders;
    }
    Rows rows;
    if (sqlQuery(QStringLiteral("SELECT id, sort_order FROM metaprofile order by sort_order"), rows) != OK
        || rows.isEmpty())
        return {};
    QHash<uint32_t, uint32_t> orders;
    for (const QVariantHash& row : rows)
        orders.insert(row.value(QStringLiteral("id")).toUInt(), row.value(QStringLiteral("sortOrder")).toUInt());
    // The program's own pages, which have no row.
    orders.insert(CommonDefs::MetaProfileId_Custom_Functions, 5);
    orders.insert(CommonDefs::MetaProfileId_Custom_ChairLogs, 12);
    orders.insert(CommonDefs::MetaProfileId_Custom_Modules, 13);
    QMutexLocker locker(&m_lock);
    m_modules.metaProfileSortOrders = orders;
    return orders;
}

QString KivoQDX::metaProfileName(uint32_t metaProfileId)
{
    const QString language = currentLanguage();
    {
        QMutexLocker locker(&m_lock);
        m_texts.follow(language);
        const auto kept = m_texts.metaProfileNames.constFind(metaProfileId);
        if (kept != m_texts.metaProfileNames.constEnd())
            return kept.value();
    }
    // The id is bound, never formatted into the text: the name is asked for from QML.
    Rows rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, "SELECT tr(name) as name FROM metaprofile WHERE id == ?1", -1, &statement, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(statement);
        return QString();
    }
    const bool bound = KivoQdxSql::bindInts(statement, 1, {int64_t(metaProfileId)});
    const int result = bound ? fetchRows(statement, rows) : int(SQL_ERROR);
    sqlite3_finalize(statement);
    if (result != OK)
        return QString();
    const QString name = rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("name")).toString();
    QMutexLocker locker(&m_lock);
    // Kept only for the language it was read in (the locale may have moved meanwhile).
    if (m_texts.language == language)
        m_texts.metaProfileNames.insert(metaProfileId, name);
    return name;
}

QByteArray KivoQDX::databaseFileHash() const
{
    return fileDigest(m_databasePath, QCryptographicHash::Sha1);
}
