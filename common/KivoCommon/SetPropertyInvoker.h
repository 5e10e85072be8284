#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <future>

// Sets a property of an object on the thread the object lives on and waits for
// the result: QObject::setProperty's (false for a property the class does not
// declare, which becomes a dynamic one).
//
// When the target lives on the calling thread the property is set directly; a
// queued call there could never run while the caller waits. A null target, a
// null name or a target without a thread gives false.
// Precondition: a target on another thread needs a running event loop on that
// thread, otherwise the caller blocks for ever.
// Callable from any thread.
bool setPropertyOnObjectThread(QObject* target, const char* name, const QVariant& value);

// The one-shot messenger behind setPropertyOnObjectThread. It is moved to the
// target's thread, sets the property there when requested() arrives, fulfils
// its promise and deletes itself. Lives on the target's thread once moved.
class SetPropertyInvoker : public QObject
{
    Q_OBJECT

public:
    SetPropertyInvoker(QObject* target, const char* name, const QVariant& value);

    // The result of the set; taken once, before requested() is emitted.
    std::future<bool> result();

signals:
    void requested();

private slots:
    void apply();

private:
    QPointer<QObject> m_target;
    QByteArray m_name;
    QVariant m_value;
    std::promise<bool> m_promise;
};
