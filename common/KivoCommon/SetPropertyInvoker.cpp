#include "KivoCommon/SetPropertyInvoker.h"

#include <QThread>

bool setPropertyOnObjectThread(QObject* target, const char* name, const QVariant& value)
{
    if (!target || !name)
        return false;
    QThread* targetThread = target->thread();
    if (targetThread == QThread::currentThread())
        return target->setProperty(name, value);
    // A queued call into a thread that is gone or not started would never run.
    if (!targetThread || !targetThread->isRunning())
        return false;

    auto* invoker = new SetPropertyInvoker(target, name, value);
    std::future<bool> result = invoker->result();
    invoker->moveToThread(targetThread);
    emit invoker->requested();
    try {
        return result.get();
    } catch (const std::future_error&) {
        // The invoker was destroyed unrun: its thread ended first.
        return false;
    }
}

SetPropertyInvoker::SetPropertyInvoker(QObject* target, const char* name, const QVariant& value)
    : m_target(target)
    , m_name(name)
    , m_value(value)
{
    // Queued: apply() runs on the thread this object has been moved to.
    connect(this, &SetPropertyInvoker::requested, this, &SetPropertyInvoker::apply, Qt::QueuedConnection);
}

std::future<bool> SetPropertyInvoker::result()
{
    return m_promise.get_future();
}

void SetPropertyInvoker::apply()
{
    // Runs on the target's thread, so the target cannot vanish between the
    // check and the call.
    const bool ok = m_target && m_target->setProperty(m_name.constData(), m_value);
    deleteLater();
    m_promise.set_value(ok);
}
