#include "engine/link/TransactionRun.h"

#include "engine/core/KivoEngine.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <mutex>

namespace {

// Where the finished callback (on the link's worker) finds the loop to
// quit; cleared before the loop goes away.
struct LoopHandle
{
    std::mutex mutex;
    QEventLoop* loop = nullptr;

    void quit()
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (loop)
            QMetaObject::invokeMethod(loop, "quit", Qt::QueuedConnection);
    }
};

} // namespace

TransactionEnd runAndWait(KivoEngine& engine, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link,
                          const std::shared_ptr<KivoComms::KivoTransaction>& transaction, int limitMs)
{
    if (!link || !link->isConnected())
        return TransactionEnd::LinkLost;
    QEventLoop loop;
    auto handle = std::make_shared<LoopHandle>();
    handle->loop = &loop;
    auto finished = std::make_shared<std::atomic<bool>>(false);
    transaction->setOnFinished([handle, finished](KivoComms::KivoTransaction&) {
        *finished = true;
        handle->quit();
    });
    TransactionEnd end = TransactionEnd::Finished;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer watch;
    watch.setInterval(limitMs > 0 ? std::min(KivoEngine::LinkWatchMs, limitMs) : KivoEngine::LinkWatchMs);
    QObject::connect(&watch, &QTimer::timeout, &loop, [&] {
        if (!engine.isConnected() || !link->isConnected()) {
            end = TransactionEnd::LinkLost;
            loop.quit();
        } else if (limitMs > 0 && elapsed.elapsed() >= limitMs) {
            end = TransactionEnd::TimedOut;
            loop.quit();
        }
    });
    watch.start();
    link->enqueue(transaction);
    // A finish before the loop runs has already posted its quit.
    if (!*finished)
        loop.exec();
    {
        std::lock_guard<std::mutex> lock(handle->mutex);
        handle->loop = nullptr;
    }
    if (*finished)
        return TransactionEnd::Finished;
    link->dequeue(transaction);
    return end;
}
