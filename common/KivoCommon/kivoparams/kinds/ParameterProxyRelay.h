#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

namespace Kivo {

class Parameter;

// The parameter's side of a QML proxy: it lives on the parameter's thread,
// so every read and write of the parameter happens there, and passes the
// parameter's state to the proxy only through its signals (queued across
// threads). Made and deleted (deleteLater) by ParameterProxyLink.
//
// Thread affinity: the parameter's thread; call its slots only through
// queued invocations from elsewhere.
class ParameterProxyRelay : public QObject
{
    Q_OBJECT

public:
    explicit ParameterProxyRelay(std::weak_ptr<Parameter> parameter);

    // Follows the parameter's changes and its destruction, then publishes
    // its current state once; gone() when it no longer exists.
    void attach();
    // setValue of the parameter; nothing when it no longer exists, is
    // read-only or lies above the user's access level (userMayEdit).
    void write(const QVariant& value);

signals:
    // The cached display value (role 15), isDirty and name.
    void snapshot(const QString& displayValue, bool dirty, const QString& name);
    // Each dataChanged payload of the parameter.
    void changed(const Kivo::ParameterProperties& changes);
    void gone();

private:
    std::weak_ptr<Parameter> m_parameter;
};

} // namespace Kivo
