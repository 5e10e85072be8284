// Event, hardware-variant and application texts.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>

namespace {

using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

} // namespace

bool KivoQDX::eventDescription(int32_t eventCode, int32_t eventSubcode, QVariantHash& description)
{
    QMutexLocker locker(&m_lock);
    Rows rows;
    const auto bind = [&](sqlite3_stmt* s) { return bindInts(s, 1, {eventCode, eventSubcode}); };
    if (preparedQuery(StmtEventDescription, bind, rows) != OK || rows.isEmpty())
        return false;
    description = rows.first();
    return true;
}

QString KivoQDX::eventFormatData(int32_t eventCode, int32_t eventSubcode, const QByteArray& eventData,
                                 uint16_t variantIndex, uint8_t moduleKey)
{
    const auto bind = [&](sqlite3_stmt* s) {
        // The data is copied at the bind; an empty record still binds a
        // zero-length blob, so the payload query runs on it.
        return bindInts(s, 1, {eventCode, eventSubcode}) && bindBlob(s, 3, eventData)
            && bindInts(s, 4, {variantIndex, moduleKey});
    };
    // The payload query runs inside the SQL function eventFormatData under
    // its restrictions (one read-only SELECT, authorizer, step budget).
    QMutexLocker locker(&m_lock);
    Rows rows;
    preparedQuery(StmtEventFormatData, bind, rows); // a refused payload gives no row
    return rows.isEmpty() ? QString() : rows.first().value(QStringLiteral("string")).toString();
}

QString KivoQDX::variantName(int32_t variantIndex)
{
    return preparedText(StmtVariantName, variantIndex, QStringLiteral("name"));
}

QString KivoQDX::variantShortName(int32_t variantIndex)
{
    return preparedText(StmtVariantShortName, variantIndex, QStringLiteral("shortName"));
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
    return preparedText(StmtApplicationName, applicationIndex, QStringLiteral("displayName"));
}
