#include "KivoCommon/system/EventBase.h"

#include "KivoCommon/qdx/KivoQDX.h"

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
    QVariantHash description;
    if (!qdx.eventDescription(m_code, m_subcode, description))
        return;
    m_name = description.value(QStringLiteral("name")).toString();
    m_message = description.value(QStringLiteral("msg")).toString();
    m_eventId = description.value(QStringLiteral("id")).toInt();
    m_type = eventTypeOf(description.value(QStringLiteral("type")));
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
