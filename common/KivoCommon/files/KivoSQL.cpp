#include "KivoCommon/files/KivoSQL.h"

#include "KivoCommon/files/ContentDigest.h"
#include "KivoCommon/files/DocumentKey.h"
#include "KivoCommon/files/DocumentValues.h"
#include "KivoCommon/files/PageCodecKeying.h"
#include "KivoCommon/files/PrivateTempFolder.h"
#include "KivoCommon/files/SaveFile.h"
#include "sqlext/Database.h"
#include "sqlext/KivoSqlExtension.h"
#include "sqlext/Statement.h"

#include <QFileInfo>
#include <QSet>

#include <algorithm>

#include <sqlite3.h>

// Outside any namespace, as Qt's resource macro needs.
static void registerDocumentScripts()
{
    Q_INIT_RESOURCE(documentscripts);
}

namespace {

const char* const probeQuery = "SELECT count(*) FROM sqlite_master;";

QString quoted(const QString& identifier)
{
    QString text = identifier;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The union of the rows' keys, in the order they first appear. Rows mostly
// share one key set, so a row whose keys are all known costs a hash lookup each.
QStringList columnsOf(const QVariantList& rows)
{
    QStringList columns;
    QSet<QString> known;
    for (const QVariant& row : rows) {
        const QVariantHash hash = row.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            if (!known.contains(it.key())) {
                known.insert(it.key());
                columns << it.key();
            }
        }
    }
    return columns;
}

// Every byte of an open input into an open output, a megabyte at a time.
bool copyContents(QFile& in, QIODevice& out)
{
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size())
            return false;
    }
    return in.error() == QFileDevice::NoError;
}

bool copyFile(const QString& source, QFile& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool ok = copyContents(in, target) && target.flush();
    target.close();
    return ok;
}

} // namespace

KivoSQL::KivoSQL(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return; // a directory, for instance: no private copy at all
    const QString copy = PrivateTempFolder::instance().createFile();
    if (copy.isEmpty())
        return;
    m_tempFile.setFileName(copy);
    if (!copyFile(path, m_tempFile))
        return; // a missing or unreadable file: the copy stays empty and the object invalid
    m_valid = openDatabase();
}

KivoSQL::KivoSQL()
{
    m_readOnly = false;
    const QString file = PrivateTempFolder::instance().createFile();
    if (file.isEmpty())
        return;
    m_tempFile.setFileName(file);
    m_valid = openDatabase();
}

KivoSQL::~KivoSQL()
{
    m_queries.reset();
    m_db.reset();
    if (!m_tempFile.fileName().isEmpty()) {
        m_tempFile.remove();
        QFile::remove(m_tempFile.fileName() + QStringLiteral("-journal"));
    }
}

sqlite3* KivoSQL::connection() const
{
    return m_db ? m_db->handle() : nullptr;
}

KeptQueries::Use KivoSQL::keptQuery(const QByteArray& sql)
{
    return m_queries->use(sql);
}

bool KivoSQL::openDatabase()
{
    if (PageCodecKeying::registerPageCodec() != SQLITE_OK)
        return false;
    registerKivoSqlExtension();
    const int flags = m_readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        m_db = std::make_unique<Database>(Database::open(m_tempFile.fileName(), flags));
    } catch (const Database::Exception&) {
        return false;
    }
    sqlite3* db = m_db->handle();
    m_queries = std::make_unique<KeptQueries>(db);
    const CryptoPP::SecByteBlock key = DocumentKey::keyText();
    if (key.empty())
        return false; // a key setting of the wrong shape; DocumentKey has said so
    if (PageCodecKeying::key(db, key) != SQLITE_OK)
        return false;
    PageCodecKeying::guardConnection(db);
    // Opened files come from outside: their schema may not run program functions.
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    if (!execute(probeQuery))
        return false;
    // A new document is a private scratch file that saveAs copies whole: a
    // crash loses only the scratch, so its journal stays in memory (rollback
    // still works) and SQLite does not wait for the disk at every commit.
    return m_readOnly || (execute("PRAGMA journal_mode = MEMORY;") && execute("PRAGMA synchronous = OFF;"));
}

void KivoSQL::noteFailure(int code)
{
    const int primary = code & 0xFF;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        m_damaged = true;
}

bool KivoSQL::execute(const char* sql)
{
    if (!m_db)
        return false;
    const int rc = sqlite3_exec(m_db->handle(), sql, nullptr, nullptr, nullptr);
    noteFailure(rc);
    return rc == SQLITE_OK;
}

bool KivoSQL::runScript(const QString& resourcePath)
{
    registerDocumentScripts();
    QFile script(resourcePath);
    if (!m_valid || !script.open(QIODevice::ReadOnly))
        return false;
    return execute(script.readAll().constData());
}

bool KivoSQL::selectRows(const QString& sql, QVariantList& rows)
{
    QueryRows read;
    if (!selectColumns(sql.toUtf8(), read))
        return false;
    rows.append(read.toVariantList());
    return true;
}

bool KivoSQL::selectColumns(const QByteArray& sql, QueryRows& rows)
{
    if (!m_valid)
        return false;
    try {
        const KeptQueries::Use query = keptQuery(sql);
        Statement& statement = query.statement();
        if (statement.isEmpty() || !statement.isReadOnly())
            return false;
        // The names and the count once the first step has prepared again where it had to.
        const bool any = statement.step();
        QueryRows read(query.names(), statement.columnCount());
        for (bool more = any; more; more = statement.step())
            read.appendRow(statement);
        rows = std::move(read);
        return true;
    } catch (const Database::Exception& e) {
        noteFailure(e.code());
        return false;
    }
}

QString KivoSQL::schemaTableName(const QString& table, QStringList& columns)
{
    QString name;
    try {
        Statement find(*m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 "
                                             "COLLATE NOCASE"));
        find.bindText(1, table);
        if (!find.step())
            return QString();
        name = find.columnText(0);
        Statement info(*m_db, QStringLiteral("SELECT name FROM pragma_table_info(?1)"));
        info.bindText(1, name);
        while (info.step())
            columns << info.columnText(0);
    } catch (const Database::Exception& e) {
        noteFailure(e.code());
        return QString();
    }
    return name;
}

bool KivoSQL::insertRows(const QString& table, const QVariantList& rows)
{
    if (!m_valid)
        return false;
    if (rows.isEmpty())
        return true;
    // Names come from the caller: only the schema's own tables and columns go into the SQL.
    QStringList known;
    const QString tableName = schemaTableName(table, known);
    if (tableName.isEmpty())
        return false;
    const QStringList columns = columnsOf(rows);
    QStringList quotedColumns;
    for (const QString& column : columns) {
        const auto match = std::find_if(known.cbegin(), known.cend(),
                                        [&](const QString& k) { return k.compare(column, Qt::CaseInsensitive) == 0; });
        if (match == known.cend())
            return false;
        quotedColumns << quoted(*match);
    }
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3?)")
                            .arg(quoted(tableName), quotedColumns.join(QLatin1Char(',')),
                                 QStringLiteral("?,").repeated(columns.size() - 1));
    if (!execute("SAVEPOINT insert_rows"))
        return false;
    bool ok = true;
    try {
        Statement insert(*m_db, sql);
        for (const QVariant& value : rows) {
            const QVariantHash row = value.toHash();
            for (int i = 0; i < columns.size(); ++i)
                DocumentValues::bind(insert, i + 1, row.value(columns.at(i)));
            insert.step(); // a rejected row throws
            insert.reset();
            insert.clearBindings();
        }
    } catch (const Database::Exception& e) {
        noteFailure(e.code());
        ok = false;
    }
    if (ok && execute("RELEASE insert_rows"))
        return true;
    // Outside a transaction the release commits, and deferred checks may refuse it.
    execute("ROLLBACK TO insert_rows");
    execute("RELEASE insert_rows");
    return false;
}

bool KivoSQL::writeTables(const QVariantHash& tables)
{
    if (!m_valid || tables.isEmpty())
        return false;
    if (!execute("BEGIN TRANSACTION"))
        return false;
    for (auto it = tables.cbegin(); it != tables.cend(); ++it) {
        if (!insertRows(it.key(), it.value().toList())) {
            execute("ROLLBACK TRANSACTION");
            return false;
        }
    }
    // Deferred references are checked here; a refused commit leaves the transaction open.
    if (!execute("COMMIT TRANSACTION")) {
        execute("ROLLBACK TRANSACTION");
        return false;
    }
    return true;
}

void KivoSQL::checkContentDigest(const QStringList& tables)
{
    if (!m_valid)
        return;
    const ContentDigest::Check check = ContentDigest::check(connection(), tables);
    m_digestMatches = check == ContentDigest::Check::Matches;
    if (check != ContentDigest::Check::Differs)
        return;
    m_valid = false;
    m_damaged = true;
    m_digestDiffers = true;
}

bool KivoSQL::writeTablesWithDigest(const QVariantHash& tables, const QStringList& digestTables)
{
    return KivoSQL::writeTables(ContentDigest::withoutDigestRow(tables))
           && ContentDigest::store(connection(), digestTables);
}

bool KivoSQL::saveAs(const QString& target)
{
    if (!m_valid || !m_tempFile.exists())
        return false;
    SaveFile out(target);
    QFile in(m_tempFile.fileName());
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return false;
    // QSaveFile::commit() does not see a failure of its own last flush, so flush first.
    if (!copyContents(in, out) || !out.flush()) {
        out.cancelWriting();
        return false;
    }
    return out.commit();
}

QString KivoSQL::columnDeclaredType(const QString& table, const QString& column)
{
    if (!m_valid)
        return QString();
    try {
        Statement info(*m_db, QStringLiteral("SELECT type FROM pragma_table_info(?1) WHERE name = ?2"));
        info.bindText(1, table);
        info.bindText(2, column);
        return info.step() ? info.columnText(0) : QString();
    } catch (const Database::Exception& e) {
        noteFailure(e.code());
        return QString();
    }
}

bool KivoSQL::hasTable(const char* table, const char* column) const
{
    return m_valid
           && sqlite3_table_column_metadata(connection(), nullptr, table, column, nullptr, nullptr, nullptr, nullptr,
                                            nullptr)
                  == SQLITE_OK;
}
