/*
 * Feeds the engine's task queue and answers what is running or waiting. Callers hand an item to
 * enqueue(), which inserts it under m_loop.mutex and signals notifyQueueLoop, or turns down a
 * tuning task with a notification. The same mutex guards the queue and the current item.
 */
#include "engine/core/KivoEngine.h"

#include "KivoCommon/LogCategories.h"

#include <QThread>


void KivoEngine::enqueue(QueueItem item, bool unique)
{
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::enqueue", 735) << item.name();
    // Items queued from the engine's own thread become mute unless they ask for another mode, so
    // they raise no busy signal.
    if (QThread::currentThread() == thread() && item.notify() == QueueNotify::DEFAULT)
        item.setNotify(QueueNotify::MUTE);
    const bool quiet = item.notify() == QueueNotify::MUTE || item.notify() == QueueNotify::NOBUSY;

    {
        std::lock_guard<std::mutex> lock(m_loop.mutex);
        if (!refusesTuningTask(item)) {
            insertQueueItem(std::move(item), unique);
            // An empty current name means nothing is running. The mutex is still held during these
            // emits, so a directly connected slot must not call pendingTaskNames() or
            // currentTaskName().
            if (!m_loop.current.name().isEmpty() && !quiet)
                emit enqueuedButBusy();
            qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::enqueue", 759) << "emit notifyQueueLoop";
            emit notifyQueueLoop();
            return;
        }
    }
    // Told outside the queue's lock, and without waiting for the answer: the
    // caller may be the window's own thread.
    if (!m_modes.cliMode)
        emit notification(CommonDefs::DialogType_Info, QString(),
                          qtTrId("KivoCommon.tuning.already_running.message"), [] {});
}

void KivoEngine::enqueueLogged(const char* caller, int line, const QString& call, QueueItem item,
                               const QueueOptions& options)
{
    qCDebug(logEngine()).noquote()
        << kivoTag(caller, line)
        << (!options.isDefault() && !item.arguments().empty() && item.arguments().front().typeName
                ? QStringLiteral("ENQUEUE_IN_ENGINE_X macro: ")
                : QStringLiteral("ENQUEUE_IN_ENGINE macro: "))
               + call + (options.isDefault() ? QString() : QStringLiteral(" [%1]").arg(options.text()));
    enqueue(std::move(item), options.flags & QueueFlags::UNIQUE);
}

void KivoEngine::insertQueueItem(QueueItem item, bool unique)
{
    // Takes no lock itself; enqueue() calls it with m_loop.mutex held.
    m_loop.queue.insert(std::move(item), unique);
}

QueueItem KivoEngine::popQueueItem()
{
    return m_loop.queue.pop();
}

QStringList KivoEngine::pendingTaskNames() const
{
    std::lock_guard<std::mutex> lock(m_loop.mutex);
    return m_loop.queue.names();
}

QString KivoEngine::currentTaskName() const
{
    std::lock_guard<std::mutex> lock(m_loop.mutex);
    return m_loop.current.name();
}
