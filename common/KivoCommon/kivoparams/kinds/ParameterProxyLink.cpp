/*
 * Mirrors a parameter that may live on another thread by exchanging queued calls and signals with
 * a relay placed there. The constructor wires the relay's signals and then queues attach, which
 * answers with a snapshot or with the news that the parameter is gone. Later payloads patch the
 * copy. Once m_gone is set it is never cleared, and late signals and writes are then ignored.
 */
#include "KivoCommon/kivoparams/kinds/ParameterProxyLink.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterProxyRelay.h"

#include <QThread>

namespace Kivo {

ParameterProxyLink::ParameterProxyLink(std::weak_ptr<Parameter> parameter, QObject* parent)
    : QObject(parent)
    , m_name(qtTrId("gui.general.unknown"))
{
    // A queued signal can carry ParameterProperties only when Qt's meta-type system knows the
    // type.
    registerParameterPropertiesMetaType();
    std::shared_ptr<Parameter> strong = parameter.lock();
    if (!strong) {
        // Without a relay the copy keeps its initial state and write does nothing.
        m_gone = true;
        return;
    }
    // moveToThread refuses an object that has a parent, so the relay gets none and the destructor
    // has to dispose of it.
    m_relay = new ParameterProxyRelay(std::move(parameter));
    m_relay->moveToThread(strong->thread());
    connect(m_relay, &ParameterProxyRelay::snapshot, this, &ParameterProxyLink::takeSnapshot);
    connect(m_relay, &ParameterProxyRelay::changed, this, &ParameterProxyLink::takeChanges);
    connect(m_relay, &ParameterProxyRelay::gone, this, &ParameterProxyLink::forget);
    // The reference taken here to learn the thread is released on the
    // parameter's thread too, so the parameter is never destroyed here.
    ParameterProxyRelay* relay = m_relay;
    QMetaObject::invokeMethod(
        relay,
        [relay, strong = std::move(strong)]() mutable {
            // Released before attach: if this was the last reference, attach finds the parameter
            // expired and reports gone.
            strong.reset();
            relay->attach();
        },
        Qt::QueuedConnection);
}

ParameterProxyLink::~ParameterProxyLink()
{
    if (m_relay)
        m_relay->deleteLater();
}

void ParameterProxyLink::write(const QVariant& value)
{
    if (!m_relay || m_gone)
        return;
    ParameterProxyRelay* relay = m_relay;
    QMetaObject::invokeMethod(
        relay, [relay, value] { relay->write(value); }, Qt::QueuedConnection);
}

void ParameterProxyLink::takeSnapshot(const QString& displayValue, bool dirty, const QString& name)
{
    if (m_gone)
        return;
    m_attached = true;
    m_displayValue = displayValue;
    m_dirty = dirty;
    m_name = name;
    emit changed();
}

void ParameterProxyLink::takeChanges(const Kivo::ParameterProperties& changes)
{
    if (m_gone)
        return;
    // Both roles are compared with the copy, so one payload emits changed at most once, and not at
    // all when neither value differs.
    bool any = false;
    const auto display = changes.find(ParameterPropertyRole::DisplayValue);
    if (display != changes.end() && display->second.toString() != m_displayValue) {
        m_displayValue = display->second.toString();
        any = true;
    }
    const auto dirty = changes.find(ParameterPropertyRole::Dirty);
    if (dirty != changes.end() && dirty->second.toBool() != m_dirty) {
        m_dirty = dirty->second.toBool();
        any = true;
    }
    if (any)
        emit changed();
}

void ParameterProxyLink::forget()
{
    if (m_gone)
        return;
    // Taken before the fields are cleared. A link that never attached already shows the gone
    // state, so it emits only if the translated name differs by now.
    const bool wasShown = m_attached || !m_displayValue.isEmpty() || m_dirty;
    m_gone = true;
    m_attached = false;
    m_displayValue.clear();
    m_dirty = false;
    const QString unknown = qtTrId("gui.general.unknown");
    const bool renamed = m_name != unknown;
    m_name = unknown;
    if (wasShown || renamed)
        emit changed();
}

} // namespace Kivo
