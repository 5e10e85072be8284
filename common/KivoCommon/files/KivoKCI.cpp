#include "KivoCommon/files/KivoKCI.h"

#include "KivoCommon/files/ContentDigest.h"

#include "sqlext/Database.h"
#include "sqlext/Statement.h"

#include <sqlite3.h>

#include <iterator>

namespace {

struct Query
{
    const char* table;
    const char* sql;
    bool optional;
};

const char* const metaQuery = "SELECT key, value FROM meta";
const char* const oldMetaQuery = "SELECT id, value FROM meta";

const Query queries[] = {
    {"scalar", "SELECT id, value FROM scalar ORDER BY id DESC", false},
    {"blob", "SELECT id, value FROM blob", false},
    {"meta", nullptr, false},
    {"node",
     "SELECT node_id AS id, name_hw_variant, name_module_key AS nameKey, manufacture_year AS manYear, "
     "manufacture_month AS manMonth, serial AS manSerial, module_type AS type, vi_module_key AS key, "
     "module_description AS desc, vi_hw_variant AS hwVariant, hw_version_major, hw_version_minor, cpu_index, "
     "app_slots_used, current_running_app AS currentApp FROM node",
     false},
    {"firmware",
     "SELECT node_id, slot, fug_version, supports_fug AS supportsFUG, app_id AS id, sw_version_major, "
     "sw_version_minor, sw_version_rev, sw_version_build, uncommitted, not_production_release AS prototype, "
     "time_stamp AS rawTimeStamp FROM firmware",
     false},
    {"assets",
     "SELECT node_id, slot, app_id AS id, sw_version_major, sw_version_minor, sw_version_rev, sw_version_build, "
     "uncommitted, not_production_release AS prototype, time_stamp AS rawTimeStamp FROM assets",
     true},
    {"angle_sensor",
     "SELECT node_id, port_prefix, protocol_version, sw_version_major, sw_version_minor, sw_version_revision, "
     "not_production_release AS prototype, hw_variant, hw_version_major, hw_version_minor, manufacture_year, "
     "manufacture_month, serial FROM angle_sensor",
     true},
    {"error_state", "SELECT node_address, extra, code, subcode FROM error_state", false},
    {"event_log",
     "SELECT log_type, sort_order, hw_variant AS moduleHwVariant, module_key, manufacture_year AS manYear, "
     "manufacture_month AS manMonth, serial, code, subcode, time_stamp AS rawTimeStamp, state AS eventState, "
     "event_specific AS eventData FROM event_log ORDER BY sort_order DESC",
     false},
    {"hw_parameters", "SELECT id, node_id, value FROM hw_parameters ORDER BY id", true},
    {"statistic", "SELECT stat_id, value FROM statistic ORDER BY stat_id", true},
};

// The tables and views an image holds, by lower-case name.
const char* const schemaNamesQuery = "SELECT lower(name) FROM sqlite_master WHERE type IN ('table', 'view')";

// A query text of this file without a copy (the kept statements are keyed by it).
QByteArray staticText(const char* sql)
{
    return QByteArray::fromRawData(sql, int(qstrlen(sql)));
}

QString storageClassName(int type)
{
    switch (type) {
    case SQLITE_INTEGER:
        return QStringLiteral("INTEGER");
    case SQLITE_FLOAT:
        return QStringLiteral("FLOAT");
    case SQLITE_TEXT:
        return QStringLiteral("TEXT");
    case SQLITE_BLOB:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("NULL");
    }
}

} // namespace

KivoKCI::KivoKCI(const QString& path)
    : KivoSQL(path)
    , m_path(path)
{
    checkContentDigest(digestTables());
}

KivoKCI::KivoKCI()
{
    runScript(QStringLiteral(":/kci.sql"));
}

bool KivoKCI::readTables(QueryTables& tables)
{
    if (!isValid())
        return false;
    // An optional table the image lacks is left out without preparing its
    // query (a failed prepare costs as much as reading a small table). The
    // schema's tables answer at once; for a name that is none of them, the
    // image's tables and views are listed once (a view is read like a
    // table). When they cannot be listed, every query is tried.
    QueryRows names;
    int namesKnown = -1; // not listed yet
    const auto lacks = [&](const char* table) {
        if (hasTable(table))
            return false;
        if (namesKnown < 0)
            namesKnown = selectColumns(staticText(schemaNamesQuery), names) ? 1 : 0;
        if (namesKnown == 0)
            return false;
        for (int row = 0; row < names.rowCount(); ++row) {
            if (names.value(row, 0).toString() == QLatin1String(table))
                return false;
        }
        return true;
    };
    const QStringList& tableNames = digestTables(); // the queries' table names, made once
    for (size_t index = 0; index < std::size(queries); ++index) {
        const Query& query = queries[index];
        if (query.optional && lacks(query.table))
            continue;
        QueryRows rows;
        bool ok = false;
        if (query.sql) {
            ok = selectColumns(staticText(query.sql), rows);
        } else {
            // An older meta table is read without preparing the query it would refuse.
            const bool older = hasTable("meta") && !hasTable("meta", "key");
            ok = !older && selectColumns(staticText(metaQuery), rows);
            // Older images number their meta rows by id; a damaged file is no older layout.
            if (!ok && !isDamaged())
                ok = selectColumns(staticText(oldMetaQuery), rows);
            ContentDigest::removeDigestRow(rows);
        }
        if (!ok) {
            if (query.optional && !isDamaged())
                continue;
            return false;
        }
        tables.insert(tableNames.at(int(index)), std::move(rows));
    }
    return true;
}

bool KivoKCI::readTables(QVariantHash& tables)
{
    QueryTables read;
    const bool ok = readTables(read);
    // The tables read so far stay, as they do on a failure of the other form.
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        tables.insert(it.key(), it.value().toVariantList());
    return ok;
}

const QStringList& KivoKCI::digestTables()
{
    static const QStringList tables = [] {
        QStringList names;
        for (const Query& query : queries)
            names << QString::fromLatin1(query.table);
        return names;
    }();
    return tables;
}

bool KivoKCI::writeTables(const QVariantHash& tables)
{
    return writeTablesWithDigest(tables, digestTables());
}

QString KivoKCI::firstStorageClass(const char* sql)
{
    if (!isValid())
        return storageClassName(SQLITE_NULL);
    try {
        const KeptQueries::Use query = keptQuery(QByteArray(sql));
        Statement& statement = query.statement();
        if (!statement.isEmpty() && statement.step())
            return storageClassName(statement.columnType(0));
    } catch (const Database::Exception&) {
    }
    return storageClassName(SQLITE_NULL);
}

QString KivoKCI::firmwareTimeStampType()
{
    return firstStorageClass("SELECT time_stamp FROM firmware");
}

QString KivoKCI::eventLogTimeStampType()
{
    return firstStorageClass("SELECT time_stamp FROM event_log");
}

bool KivoKCI::firmwareTimeStamps(QHash<SlotKey, qint64>& stamps)
{
    if (!isValid())
        return false;
    QHash<SlotKey, qint64> read;
    try {
        const KeptQueries::Use query = keptQuery(QByteArrayLiteral("SELECT node_id, slot, time_stamp FROM firmware"));
        Statement& statement = query.statement();
        while (statement.step())
            read.insert({qint64(statement.columnInt64(0)), qint64(statement.columnInt64(1))},
                        qint64(statement.columnInt64(2)));
    } catch (const Database::Exception&) {
        return false;
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        stamps.insert(it.key(), it.value());
    return true;
}

bool KivoKCI::eventLogTimeStamps(QHash<LogRecordKey, qint64>& stamps)
{
    if (!isValid())
        return false;
    QHash<LogRecordKey, qint64> read;
    try {
        const KeptQueries::Use query =
            keptQuery(QByteArrayLiteral("SELECT log_type, sort_order, time_stamp FROM event_log ORDER BY sort_order DESC"));
        Statement& statement = query.statement();
        while (statement.step())
            read.insert({int(statement.columnInt64(0)), int(statement.columnInt64(1))},
                        qint64(statement.columnInt64(2)));
    } catch (const Database::Exception&) {
        return false;
    }
    for (auto it = read.cbegin(); it != read.cend(); ++it)
        stamps.insert(it.key(), it.value());
    return true;
}
