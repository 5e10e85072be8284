#include "KivoCommon/qdx/QdxTranslationTable.h"

#include "KivoCommon/qdx/KivoQDX.h"

namespace {

const char* const textsSql = "SELECT key, text, language == preferredLanguage() AS preferred FROM translatable_text "
                             "WHERE (language == preferredLanguage() OR language == 'en')";

} // namespace

QdxTranslationTable QdxTranslationTable::load(KivoQDX& qdx)
{
    return fromQuery(qdx, QString::fromLatin1(textsSql));
}

QdxTranslationTable QdxTranslationTable::loadKeys(KivoQDX& qdx, const char* keysSql)
{
    return fromQuery(qdx, QStringLiteral("%1 AND key IN (%2)").arg(QLatin1String(textsSql), QLatin1String(keysSql)));
}

QdxTranslationTable QdxTranslationTable::fromQuery(KivoQDX& qdx, const QString& sql)
{
    KivoQDX::Rows rows;
    qdx.sqlQuery(sql, rows);
    QdxTranslationTable table;
    table.m_texts.reserve(rows.size());
    const QString key = QStringLiteral("key");
    const QString text = QStringLiteral("text");
    const QString preferred = QStringLiteral("preferred");
    for (const QVariantHash& row : rows) // English first ...
        if (!row.value(preferred).toBool())
            table.m_texts.insert(row.value(key).toString(), row.value(text).toString());
    for (const QVariantHash& row : rows) // ... then the preferred language over it
        if (row.value(preferred).toBool())
            table.m_texts.insert(row.value(key).toString(), row.value(text).toString());
    return table;
}

QString QdxTranslationTable::translate(const QVariant& key) const
{
    if (!key.isValid() || key.isNull())
        return QString();
    const QString text = key.toString();
    const auto it = m_texts.constFind(text);
    return it == m_texts.constEnd() ? text : it.value();
}
