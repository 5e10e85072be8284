#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Kivo {

class Parameter;
class ParameterProxyLink;

// A read-only QML handle on one parameter that it does not own: its display
// value (the home page shows service time stamps and similar values through
// it). The value is a copy kept on the proxy's thread and refreshed from the
// parameter's changes (ParameterProxyLink); displayValueChanged follows every
// change of the copy. A parameter that is gone shows the empty text.
//
// Ownership: no parent at construction; the creator sets one. Thread
// affinity: the thread it is made on (the GUI thread); the parameter stays
// on its own.
class Parameter_QmlProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayValue READ displayValue NOTIFY displayValueChanged)

public:
    explicit Parameter_QmlProxy(std::weak_ptr<Parameter> parameter);

    QString displayValue() const;

signals:
    void displayValueChanged();

private:
    ParameterProxyLink* m_link; // child
};

} // namespace Kivo
