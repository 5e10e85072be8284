#include "KivoCommon/system/EventBase.h"

#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/EventTextCache.h"

#include <QVariantHash>

namespace Kivo {

EventBase::EventBase(int code, int subcode)
    : EventBase(code, subcode, KivoQDX::instance())
{
}

EventBase::EventBase(int code, int subcode, KivoQDX& qdx)
    : QObject(nullptr)
    , m_code(code & 0xFF)
    , m_subcode(subcode & 0xFF)
{
    loadDescription(qdx);
}

EventBase::~EventBase() = default;

EventBase::KivoEventType EventBase::eventTypeOf(const QVariant& typeValue)
{
    if (typeValue.type() == QVariant::String)
        return typeValue.toString() == QLatin1String("General") ? General : Error;
    bool ok = false;
    const int number = typeValue.toInt(&ok);
    return ok && number == kGeneralEventType ? General : Error;
}

void EventBase::loadDescription(KivoQDX& qdx)
{
    const EventTextCache::EventText text = EventTextCache::instance().event(qdx, m_code, m_subcode);
    m_hasPayloadQuery = text.hasPayloadQuery;
    if (!text.known)
        return;
    m_name = text.name;
    m_message = text.message;
    m_eventId = text.id;
    m_type = eventTypeOf(text.type);
    m_isError = m_type != General;
    setObjectName(QString::number(m_eventId));
}

bool EventBase::setModule(const QString& module)
{
    if (module == m_module)
        return false;
    m_module = module;
    emit moduleChanged(m_module);
    return true;
}

QString EventBase::toString() const
{
    return QStringLiteral("%1:%2 %3:%4 (%5)").arg(m_code).arg(m_subcode).arg(m_name, m_message).arg(m_eventId);
}

void EventBase::setEventData(const QString& text)
{
    if (text == m_eventData)
        return;
    m_eventData = text;
    emit event_dataChanged(m_eventData);
}

void EventBase::setEventFormatData(const QString& text)
{
    if (text == m_eventFormatData)
        return;
    m_eventFormatData = text;
    emit event_format_dataChanged(m_eventFormatData);
}

} // namespace Kivo
