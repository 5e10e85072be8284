// Event, hardware-variant and application texts.
#include "KivoCommon/qdx/KivoQDX.h"

#include <QMutexLocker>

#include <sqlite3.h>

#include <initializer_list>

namespace {

// The payload query of the event runs inside eventFormatData under the SQL
// extension's restrictions (one read-only SELECT, authorizer, step budget).
const char* const eventFormatQuery = "select eventFormatData(?1, ?2, ?3, ?4, ?5) as string;";

// Binds the integers from parameter 1 on; on failure the statement is
// cleared and reset, ready for the next call.
bool bindIntegers(sqlite3_stmt* statement, std::initializer_list<int64_t> values)
{
    int index = 1;
    for (int64_t value : values) {
        if (sqlite3_bind_int64(statement, index++, value) != SQLITE_OK) {
            sqlite3_clear_bindings(statement);
            sqlite3_reset(statement);
            return false;
        }
    }
    return true;
}

// The text column of the first row of a prepared lookup by one integer key;
// empty when there is none. The caller holds the metadata lock.
QString firstText(KivoQDX& qdx, sqlite3_stmt* query, int64_t key, const QString& column)
{
    KivoQDX::Rows rows;
    if (!query || !bindIntegers(query, {key}) || qdx.fetchRows(query, rows) != KivoQDX::OK || rows.isEmpty())
        return QString();
    return rows.first().value(column).toString();
}

} // namespace

bool KivoQDX::eventDescription(int32_t eventCode, int32_t eventSubcode, QVariantHash& description)
{
    QMutexLocker locker(&m_lock);
    sqlite3_stmt* query = statement(StmtEventDescription);
    if (!query || !bindIntegers(query, {eventCode, eventSubcode}))
        return false;
    Rows rows;
    if (fetchRows(query, rows) != OK || rows.isEmpty())
        return false;
    description = rows.first();
    return true;
}

QString KivoQDX::eventFormatData(int32_t eventCode, int32_t eventSubcode, const QByteArray& eventData,
                                 uint16_t variantIndex, uint8_t moduleKey)
{
    if (!m_db)
        return QString();
    const auto bind = [&](sqlite3_stmt* s) {
        // The data is copied at the bind; an empty record still binds a
        // zero-length blob, so the payload query runs on it.
        return bindIntegers(s, {eventCode, eventSubcode})
            && sqlite3_bind_blob(s, 3, eventData.constData(), eventData.size(), SQLITE_TRANSIENT) == SQLITE_OK
            && sqlite3_bind_int64(s, 4, variantIndex) == SQLITE_OK && sqlite3_bind_int64(s, 5, moduleKey) == SQLITE_OK;
    };
    Rows rows;
    boundQuery(eventFormatQuery, bind, rows); // a refused payload gives no row
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("string")).toString();
}

QString KivoQDX::variantName(int32_t variantIndex)
{
    QMutexLocker locker(&m_lock);
    return firstText(*this, statement(StmtVariantName), variantIndex, QStringLiteral("name"));
}

QString KivoQDX::variantShortName(int32_t variantIndex)
{
    QMutexLocker locker(&m_lock);
    return firstText(*this, statement(StmtVariantShortName), variantIndex, QStringLiteral("shortName"));
}

QHash<int32_t, QString> KivoQDX::allVariantNames()
{
    QHash<int32_t, QString> names;
    QMutexLocker locker(&m_lock);
    Rows rows;
    if (fetchRows(statement(StmtAllVariants), rows) != OK)
        return names;
    for (const QVariantHash& row : rows)
        names.insert(row.value(QStringLiteral("variantIndex")).toInt(), row.value(QStringLiteral("name")).toString());
    return names;
}

QString KivoQDX::applicationDisplayName(uint16_t applicationIndex)
{
    QMutexLocker locker(&m_lock);
    return firstText(*this, statement(StmtApplicationName), applicationIndex, QStringLiteral("displayName"));
}
