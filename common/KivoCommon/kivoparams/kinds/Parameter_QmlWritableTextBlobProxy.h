#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace Kivo {

class Parameter;
class ParameterProxyLink;

// A QML handle on one text blob parameter that it does not own: QML reads
// and writes its text. Reads come from a copy kept on the proxy's thread
// (ParameterProxyLink); a write is the parameter's setValue with the text,
// made on the parameter's own thread, and shows once the parameter has
// published the change. A write to a read-only parameter, or to one above
// the user's access level, is refused there. Every property notifies through displayValueChanged;
// the name too, since it is known only once the parameter's state arrives.
// A parameter that is gone shows the empty text, not dirty, and the
// translation of "gui.general.unknown", and writes to it are ignored.
//
// Ownership: no parent at construction; the creator sets one. Thread
// affinity: the thread it is made on (the GUI thread).
class Parameter_QmlWritableTextBlobProxy : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString displayValue READ displayValue WRITE setDisplayValue NOTIFY displayValueChanged)
    Q_PROPERTY(bool dirty READ dirty NOTIFY displayValueChanged)
    Q_PROPERTY(QString name READ name NOTIFY displayValueChanged)

public:
    explicit Parameter_QmlWritableTextBlobProxy(std::weak_ptr<Parameter> parameter);

    QString displayValue() const;
    void setDisplayValue(const QString& text);
    bool dirty() const;
    QString name() const;

signals:
    void displayValueChanged();

private:
    ParameterProxyLink* m_link; // child
};

} // namespace Kivo
