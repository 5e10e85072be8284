#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

// A signal spy for signals emitted on another thread (the engine's): it
// records queued, in the thread it lives in, so that the test reads what it
// recorded without racing the emitter (QSignalSpy records on the emitting
// thread, while the test reads it). The test's event loop delivers the
// records (serveUntil, qWait).
class QueuedSignalSpy : public QObject, public QList<QList<QVariant>>
{
public:
    template <typename Sender, typename Signal>
    QueuedSignalSpy(const Sender* sender, Signal signal)
    {
        QObject::connect(
            sender, signal, this,
            [this](const auto&... arguments) { append(QList<QVariant>{QVariant::fromValue(arguments)...}); },
            Qt::QueuedConnection);
    }
};
