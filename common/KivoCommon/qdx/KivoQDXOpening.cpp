// Choosing, opening and preparing the metadata database.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/files/PageCodecKeying.h"
#include "KivoCommon/qdx/ProgramFolder.h"
#include "KivoCommon/qdx/QdxDataCopyCheck.h"
#include "KivoCommon/qdx/QdxKey.h"
#include "sqlext/EventFormatData.h"
#include "sqlext/KivoSqlExtension.h"
#include "sqlext/PayloadStatements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace {

const char* const versionQuery = "SELECT value FROM meta WHERE key==\"version\"";
const char* const probeQuery = "SELECT count(*) FROM sqlite_master;";

// The TEMP objects every opening creates (in SQLite's temporary schema, so a
// read-only file allows them). Only flatparameter is read by an operation.
const char* const temporaryObjects[] = {
    "CREATE TEMP TABLE IF NOT EXISTS napi_table (    type INT NOT NULL,    version INT NOT NULL,    table_id INT,"
    "    CONSTRAINT id_version_unique UNIQUE (type, version, table_id) ON CONFLICT IGNORE ) ",
    "CREATE TEMP VIEW napi_ids AS SELECT napi.id, napi_table.table_id FROM napi JOIN napi_table "
    "WHERE napi.type==napi_table.type AND napi.version==napi_table.version",
    "CREATE TEMP VIEW new_ids AS SELECT a.parameter_id FROM    (SELECT * FROM param_napi    INNER JOIN napi_ids"
    "    ON param_napi.napi_id==napi_ids.id    WHERE napi_ids.table_id==2) AS a LEFT OUTER JOIN    (SELECT * FROM "
    "param_napi    INNER JOIN napi_ids    ON param_napi.napi_id==napi_ids.id    WHERE napi_ids.table_id==1) AS b "
    "ON a.parameter_id==b.parameter_id WHERE b.napi_id IS NULL;",
    "CREATE TEMP VIEW old_ids AS SELECT a.parameter_id FROM    (SELECT * FROM param_napi    INNER JOIN napi_ids"
    "    ON param_napi.napi_id==napi_ids.id    WHERE napi_ids.table_id==1) AS a LEFT OUTER JOIN    (SELECT * FROM "
    "param_napi    INNER JOIN napi_ids    ON param_napi.napi_id==napi_ids.id    WHERE napi_ids.table_id==2) AS b "
    "ON a.parameter_id==b.parameter_id WHERE b.napi_id IS NULL;",
    "CREATE TEMP VIEW flatparameter AS SELECT DISTINCT s.sort_order AS sectionSortOrder,s.name AS sectionName, "
    "s.id AS sectionId, p.sort_order AS profileSortOrder,p.name AS profileName, p.id AS profileId, "
    "mp.parameter_id AS id, mp.name, mp.data_type, mp.units, mp.editable_access_level, mp.visible_access_level, "
    "mp.maximum, mp.profiled, mp.minimum, mp.live_updatable, mp.default_value, mp.resolution, mp.help, "
    "mp.sort_order, mp.units, mp.scaler, mp.offset, mp.constraint_max_id AS constraintMax, mp.constraint_min_id "
    "AS constraintMin, mp.advanced_parameter_id AS advancedParamID FROM metaparameter AS mp LEFT OUTER JOIN "
    "section_metaparameter sm ON sm.metaparameter_id=mp.parameter_id LEFT OUTER JOIN section s ON "
    "s.id=sm.section_id LEFT OUTER JOIN metaprofile_section ms ON ms.section_id=s.id LEFT OUTER JOIN metaprofile "
    "p ON p.id=ms.metaprofile_id ORDER BY mp.parameter_id",
};

// The prepared statements, in the order of KivoQDX::PreparedStatement.
const char* const preparedTexts[] = {
    "SELECT DISTINCT * FROM flatparameter WHERE id IN (SELECT parameter_id FROM param_napi JOIN napi_ids ON "
    "param_napi.napi_id==napi_ids.id) ORDER BY id",
    "SELECT parameter_id AS id FROM param_napi JOIN napi_ids ON param_napi.napi_id==napi_ids.id ORDER BY id",
    // The texts stay keys here: the reader translates the rows it keeps in
    // one go (QdxTranslationTable), instead of four tr() calls per row.
    "SELECT DISTINCT sectionSortOrder, sectionName, sectionId, profileSortOrder, profileName, profileId, "
    "flatparameter.id, name, data_type, units, editable_access_level, visible_access_level, maximum, profiled, "
    "minimum, live_updatable, default_value, resolution, help, sort_order, scaler, offset, constraintMax, "
    "constraintMin, advancedParamID FROM flatparameter",
    "SELECT tr(name) as name, tr(msg) as msg, id, type FROM event WHERE event_code=? AND event_subcode=?",
    "SELECT name FROM variant WHERE variant_index==?",
    "SELECT short_name FROM variant WHERE variant_index==?",
    "SELECT name, variant_index FROM variant ",
    "SELECT type, version FROM enum_item__napi JOIN napi on napi.id = enum_item__napi.napi_id WHERE enum_item_id = ?",
    "SELECT id, tr(label_key) as labelKey, value, access_level FROM enum_item JOIN enum_item__parameter ON "
    "enum_item.id = enum_item__parameter.enum_item_id WHERE parameter_id = ? ORDER BY sort_order",
    "SELECT stat_id as id, data_type, tr(name) as name, units, tr(grouping) as grouping, scale, sort_order, "
    "tr(description) as description, hidden FROM statistic ORDER BY grouping, sort_order",
    "SELECT tr(display_name) AS displayName FROM app WHERE application_index == ?",
    "SELECT tr(module_display_name.display_name) AS module_name, module_key, tr(channel_instance.display_name_key) "
    "AS channel_name, (SELECT count(*) FROM (SELECT DISTINCT module_key FROM channel_instance__hardware_variant "
    "AS inner WHERE (inner.variant_id == channel_instance__hardware_variant.variant_id))) > 1 AS "
    "should_display_module_key FROM channel_instance JOIN channel_instance__hardware_variant "
    "USING(channel_reason_id, prefix) JOIN variant ON variant_id == variant.id JOIN module_display_name "
    "USING(module_display_name_id) WHERE (channel_reason_id == ?) AND (prefix == ?)",
    "SELECT tr(channel_instance.display_name_key) AS channel_name FROM channel_instance WHERE "
    "(channel_reason_id == ?) AND (prefix == ?)",
    "SELECT tr(?) as string",
    "SELECT release_order from market_release where mr_name == ?;",
    "select eventFormatData(?1, ?2, ?3, ?4, ?5) as string;",
};
static_assert(sizeof preparedTexts / sizeof *preparedTexts == 16, "one text per statement slot");

// preferredLanguage(): the language code of the default locale at the moment of the call.
void preferredLanguage(sqlite3_context* context, int, sqlite3_value**)
{
    const QLocale locale;
    const QByteArray code = KivoQDX::languageCode(locale.language(), locale.script()).toUtf8();
    sqlite3_result_text(context, code.constData(), code.size(), SQLITE_TRANSIENT);
}

// The file may be a download: its schema must not run the program's
// functions from views or triggers, nor be edited through the connection.
void distrustSchema(sqlite3* db)
{
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

bool execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

const int readOnlyOpen = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;

} // namespace

KivoQDX::KivoQDX(const QString& programCopyPath)
    : m_payloads(std::make_unique<PayloadStatements>())
    , m_key(QdxKey::keyText())
{
    PageCodecKeying::registerPageCodec(); // before the first connection, so it can be keyed
    m_databasePath = chooseDatabase(programCopyPath.isEmpty() ? qdxProgramCopyPath() : programCopyPath);
    if (openDatabase() && prepareStatements()) {
        Rows rows;
        if (sqlQuery(QString::fromLatin1(versionQuery), rows) == OK && !rows.isEmpty())
            m_versionText = rows.first().value(QStringLiteral("value")).toString();
    } else {
        close();
        qCWarning(logKivoCommon()).noquote() << "KivoQDX cannot open the metadata database" << m_databasePath;
    }
}

QString KivoQDX::chooseDatabase(const QString& programCopyPath) const
{
    QString dataCopy;
    VersionList dataVersion = zeroVersionList();
    if (KivoCoreAPI* core = kivoCoreApi()) {
        // The change of directory stays for the whole process.
        QDir::setCurrent(core->dataDirectory());
        dataCopy = QDir::current().absoluteFilePath(QStringLiteral("qdx.db"));
        dataVersion = readDatabaseVersion(dataCopy);
    }
    const QString programCopy = QFileInfo(programCopyPath).absoluteFilePath();
    if (!versionListGreater(dataVersion, readDatabaseVersion(programCopy)))
        return programCopy;
    if (!QdxDataCopyCheck::isTrusted(dataCopy)) {
        qCWarning(logKivoCommon()).noquote()
            << "KivoQDX: the newer qdx.db in the data directory is not a verified download; using" << programCopy;
        return programCopy;
    }
    return dataCopy;
}

VersionList KivoQDX::readDatabaseVersion(const QString& path) const
{
    VersionList version = zeroVersionList();
    if (!QFileInfo::exists(path))
        return version; // opening read-only would fail anyway
    sqlite3* db = nullptr;
    const bool opened = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, readOnlyOpen, nullptr) == SQLITE_OK;
    if (opened)
        distrustSchema(db);
    if (opened && keyConnection(db) && execute(db, probeQuery)) {
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, versionQuery, -1, &query, nullptr) == SQLITE_OK
            && sqlite3_step(query) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
            version = parseVersionList(QString::fromUtf8(text ? text : ""));
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return version;
}

bool KivoQDX::keyConnection(sqlite3* db) const
{
    // Before the first read; keying never checks the key, the probe does.
    return db != nullptr && !m_key.isEmpty() && sqlite3_key(db, m_key.constData(), m_key.size()) == SQLITE_OK;
}

bool KivoQDX::openDatabase()
{
    // One connection is shared by two threads: that needs serialized mode.
    if (sqlite3_threadsafe() == 0) {
        qCWarning(logKivoCommon()).noquote() << "KivoQDX: SQLite is built without thread safety";
        return false;
    }
    registerKivoSqlExtension();
    if (sqlite3_open_v2(QFile::encodeName(m_databasePath).constData(), &m_db, readOnlyOpen, nullptr) != SQLITE_OK)
        return false;
    if (!keyConnection(m_db))
        return false;
    sqlite3_extended_result_codes(m_db, 1);
    distrustSchema(m_db);
    // The file is only ever replaced whole (a rename), never written in
    // place, so the connection may keep its read lock and its page cache:
    // otherwise every statement rereads and decodes page 1 to see whether
    // the file changed.
    if (!execute(m_db, "PRAGMA locking_mode = EXCLUSIVE;") || !execute(m_db, probeQuery))
        return false;
    sqlite3_create_function_v2(m_db, "preferredLanguage", 0, SQLITE_UTF8, nullptr, &preferredLanguage, nullptr,
                               nullptr, nullptr);
    // The extension's eventFormatData again, keeping its payload statements here.
    if (KivoSql::registerEventFormatData(m_db, *m_payloads) != SQLITE_OK)
        return false;
    for (const char* sql : temporaryObjects) {
        if (!execute(m_db, sql))
            return false;
    }
    return true;
}

bool KivoQDX::prepareStatements()
{
    for (int i = 0; i < PreparedStatementCount; ++i) {
        if (sqlite3_prepare_v2(m_db, preparedTexts[i], -1, &m_statements[size_t(i)], nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}
