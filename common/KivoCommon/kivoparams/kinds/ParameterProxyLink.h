#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace Kivo {

class Parameter;
class ParameterProxyRelay;

// What a QML proxy shows of one parameter: a copy of its display value
// (role 15), dirty flag and name, kept on the proxy's thread and updated by
// the parameter's dataChanged, queued through a ParameterProxyRelay on the
// parameter's thread. Writes go to that thread the same way. Nothing here
// reads the parameter directly, so a proxy on the GUI thread never races the
// engine thread that owns the parameter.
//
// Until the parameter's state arrives, and once the parameter is gone, the
// copy shows the empty text, not dirty, and the translation of
// "gui.general.unknown" as the name.
//
// Ownership: a child of its proxy. Thread affinity: the proxy's thread.
class ParameterProxyLink : public QObject
{
    Q_OBJECT

public:
    ParameterProxyLink(std::weak_ptr<Parameter> parameter, QObject* parent);
    ~ParameterProxyLink() override;

    QString displayValue() const { return m_displayValue; }
    bool isDirty() const { return m_dirty; }
    QString name() const { return m_name; }
    // The parameter's state has arrived and the parameter still exists.
    bool isAttached() const { return m_attached; }

    // setValue of the parameter, made on the parameter's thread; nothing
    // once the parameter is gone or when the user may not edit it.
    void write(const QVariant& value);

signals:
    // The copy changed.
    void changed();

private:
    void takeSnapshot(const QString& displayValue, bool dirty, const QString& name);
    void takeChanges(const Kivo::ParameterProperties& changes);
    void forget();

    ParameterProxyRelay* m_relay = nullptr; // on the parameter's thread; deleted with deleteLater
    bool m_attached = false;
    bool m_gone = false;
    QString m_displayValue;
    bool m_dirty = false;
    QString m_name;
};

} // namespace Kivo
