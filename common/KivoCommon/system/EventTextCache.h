#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>

class KivoQDX;

namespace Kivo {

// The metadata texts a chair log needs per event, asked of the database
// once: a log of thousands of records names a few dozen events, and every
// lookup is two queries. Entries are kept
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

private:
    // The entries of one database file and language; a lookup builds no text.
    struct Scope
    {
        QHash<quint64, EventText> events; // by code and subcode
    };
    using ScopeKey = std::tuple<const KivoQDX*, QString, QString>; // database, its file, language

    EventTextCache() = default;
    // The scope of the database and the default locale's language now; the
    // caller holds the mutex. Scopes are never removed: a reference stays valid.
    Scope& scope(KivoQDX& qdx);

    std::mutex m_mutex;
    std::map<ScopeKey, Scope> m_scopes;
};

} // namespace Kivo
