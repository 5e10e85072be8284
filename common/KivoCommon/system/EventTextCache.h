#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <mutex>

class KivoQDX;

namespace Kivo {

// The metadata texts a chair log needs per event and per hardware variant,
// asked of the database once: a log of thousands of records names a few
// dozen events and modules, and every lookup is a query. Entries are kept
// per database file and language, so a newer database or another language
// is read afresh.
//
// Thread-safe: one process-wide object; lookups may come from any thread.
class EventTextCache
{
public:
    struct EventText
    {
        bool known = false;
        QString name;
        QString message;
        int id = 0;
        QVariant type;
        // The event has a payload query, so its data must be formatted.
        bool hasPayloadQuery = false;
    };

    static EventTextCache& instance();

    EventText event(KivoQDX& qdx, int code, int subcode);
    QString variantShortName(KivoQDX& qdx, int variantIndex);

private:
    EventTextCache() = default;
    QString scope(KivoQDX& qdx) const;

    std::mutex m_mutex;
    QHash<QString, EventText> m_events;
    QHash<QString, QString> m_variants;
};

} // namespace Kivo
