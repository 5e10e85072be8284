// How large the chair's parameter store would become with a parameter set:
// the set is copied into the TEMP table `param` of the metadata connection
// and measured by the SQL extension's store_size aggregate, whose counting
// is described in sqlext/StoreSizeCounter.h.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <QJsonDocument>
#include <QMutexLocker>

#include <sqlite3.h>

#include <memory>

namespace {

constexpr uint32_t napiTableFullId = 0x01800006; // base 0x800006 at prefix 1

const char* const createScript = "drop table if exists param; create temp table param ( id integer, value );";
const char* const insertRow = "INSERT INTO param VALUES(?1, ?2);";
const char* const sizeQuery = "select store_size(id, value) as size from param;";
const char* const cleanUpScript = "drop table if exists param;";

using StatementPtr = std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>;

bool execute(sqlite3* db, const char* sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

StatementPtr prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        sqlite3_finalize(raw);
        raw = nullptr;
    }
    return StatementPtr(raw, &sqlite3_finalize);
}

bool stepOnce(sqlite3_stmt* statement)
{
    const bool done = sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return done;
}

void logStep(int line, const char* text)
{
    qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::insertBlobsIntoParamTable", line) << text;
}

// One blob row on a prepared insert; logs as insertBlobsIntoParamTable does.
bool insertBlob(sqlite3_stmt* insert, uint32_t fullId, const QByteArray& blob)
{
    if (sqlite3_bind_int64(insert, 1, fullId) != SQLITE_OK || !KivoQdxSql::bindBlob(insert, 2, blob)) {
        sqlite3_clear_bindings(insert);
        logStep(2250, "failed to bind blob to insert query");
        return false;
    }
    if (!stepOnce(insert)) {
        logStep(2254, "failed to perform step on blob insert query");
        return false;
    }
    return true;
}

bool insertScalar(sqlite3_stmt* insert, uint32_t fullId, int32_t raw)
{
    return sqlite3_bind_int64(insert, 1, fullId) == SQLITE_OK && sqlite3_bind_int64(insert, 2, raw) == SQLITE_OK
        && stepOnce(insert);
}

// The rows of one fill go in one transaction; it ends whatever the fill
// gave, so the shared connection is never left inside it.
class FillTransaction
{
public:
    explicit FillTransaction(sqlite3* db)
        : m_db(db)
        , m_open(execute(db, "BEGIN;"))
    {
    }
    ~FillTransaction()
    {
        if (m_open && !execute(m_db, "COMMIT;"))
            execute(m_db, "ROLLBACK;");
    }
    FillTransaction(const FillTransaction&) = delete;
    FillTransaction& operator=(const FillTransaction&) = delete;

private:
    sqlite3* m_db;
    bool m_open;
};

} // namespace

QJsonObject KivoQDX::storeSize(const QByteArray& napiTable,
                               const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters)
{
    QMutexLocker locker(&m_storeSizeLock);
    if (!createTempParamTable(napiTable, parameters))
        return QJsonObject(); // the next call drops the table first
    Rows rows;
    {
        const StatementPtr query = prepare(m_db, sizeQuery);
        if (query)
            fetchRows(query.get(), rows);
    }
    execute(m_db, cleanUpScript);
    if (rows.isEmpty())
        return QJsonObject();
    const QByteArray text = rows.first().value(QStringLiteral("size")).toString().toUtf8();
    return QJsonDocument::fromJson(text).object(); // not an object: empty
}

bool KivoQDX::createTempParamTable(const QByteArray& napiTable,
                                   const std::vector<std::shared_ptr<Kivo::Parameter>>& parameters)
{
    QMutexLocker locker(&m_storeSizeLock);
    if (!m_db || !execute(m_db, createScript)) {
        qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::createTempParamTable", 2275)
                                           << "failed to create temp param table";
        return false;
    }
    const FillTransaction transaction(m_db);
    const StatementPtr insert = prepare(m_db, insertRow);
    if (!insert) {
        logStep(2246, "failed to prepare blob insert query");
        return false;
    }
    for (const std::shared_ptr<Kivo::Parameter>& parameter : parameters) {
        if (!parameter || parameter->pid().isVirtual())
            continue;
        const uint32_t fullId = parameter->pid().fullId();
        if (parameter->metaData().dataType == Enums::DataType_Blob) {
            if (!insertBlob(insert.get(), fullId, parameter->blobValue()))
                return false;
        } else if (!insertScalar(insert.get(), fullId, parameter->wordValue().raw())) {
            qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::createTempParamTable", 2292)
                                               << "failed to insert scalar into param table";
            return false;
        }
    }
    return insertBlob(insert.get(), napiTableFullId, napiTable);
}

bool KivoQDX::insertBlobsIntoParamTable(uint32_t fullId, const QByteArray& blob)
{
    QMutexLocker locker(&m_storeSizeLock);
    const StatementPtr insert = m_db ? prepare(m_db, insertRow) : StatementPtr(nullptr, &sqlite3_finalize);
    if (!insert) {
        logStep(2246, "failed to prepare blob insert query");
        return false;
    }
    return insertBlob(insert.get(), fullId, blob);
}
