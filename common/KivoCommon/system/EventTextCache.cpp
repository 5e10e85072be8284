#include "KivoCommon/system/EventTextCache.h"

#include "KivoCommon/qdx/KivoQDX.h"

#include <QLocale>
#include <QVariantHash>

namespace Kivo {

EventTextCache& EventTextCache::instance()
{
    static EventTextCache cache;
    return cache;
}

EventTextCache::Scope& EventTextCache::scope(KivoQDX& qdx)
{
    // The texts are translated in the default locale's language.
    const QLocale locale;
    return m_scopes[ScopeKey(&qdx, qdx.databasePath(), KivoQDX::languageCode(locale.language(), locale.script()))];
}

EventTextCache::EventText EventTextCache::event(KivoQDX& qdx, int code, int subcode)
{
    const quint64 key = quint64(uint32_t(code)) << 32 | uint32_t(subcode);
    Scope* entries = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        entries = &scope(qdx);
        const auto found = entries->events.constFind(key);
        if (found != entries->events.constEnd())
            return found.value();
    }
    EventText text;
    QVariantHash description;
    if (qdx.eventDescription(code, subcode, description)) {
        text.known = true;
        text.name = description.value(QStringLiteral("name")).toString();
        text.message = description.value(QStringLiteral("msg")).toString();
        text.id = description.value(QStringLiteral("id")).toInt();
        text.type = description.value(QStringLiteral("type"));
    }
    // The row the data formatter reads: the first of the code, like the description's.
    KivoQDX::Rows rows;
    const int result = qdx.sqlQuery(QStringLiteral("SELECT payload_query IS NOT NULL AS hasPayload FROM event "
                                                   "WHERE event_code = %1 AND event_subcode = %2")
                                        .arg(code & 0xFF)
                                        .arg(subcode & 0xFF),
                                    rows);
    // When in doubt the data is formatted, as without the cache.
    text.hasPayloadQuery = result != KivoQDX::OK || (!rows.isEmpty() && rows.first().value(QStringLiteral("hasPayload")).toBool());
    if (!qdx.isOpen())
        return text; // nothing to keep of a database that is not there
    std::lock_guard<std::mutex> lock(m_mutex);
    entries->events.insert(key, text);
    return text;
}

} // namespace Kivo
