#include "engine/link/TransactionRun.h"

#include "engine/core/KivoEngine.h"

#include "comms/link/KivoTransaction.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <QEventLoop>

#include <algorithm>
#include <atomic>
#include <chrono>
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
    // The watch and the limit run on the link's clock: real time in use, a
    // clock moved by hand in tests. A change of the link wakes the watch at
    // once while the transaction is still queued (such a clock stands still
    // while the link is down); one the worker runs ends there.
    KivoComms::LinkClock& clock = link->clock();
    const auto deadline = clock.now() + std::chrono::milliseconds(limitMs);
    const auto look = [&] {
        if (!engine.isConnected() || !link->isConnected()) {
            end = TransactionEnd::LinkLost;
            loop.quit();
        } else if (limitMs > 0 && clock.now() >= deadline) {
            end = TransactionEnd::TimedOut;
            loop.quit();
        }
    };
    const std::unique_ptr<KivoBluetooth::ClockTimer> watch
        = clock.createTimer(&loop, KivoBluetooth::Clock::TimerKind::Repeating, look);
    watch->start(limitMs > 0 ? std::min(KivoEngine::LinkWatchMs, limitMs) : KivoEngine::LinkWatchMs);
    const int linkWatch = link->addLinkWatch(&loop, [&] {
        if (transaction->state() != KivoComms::KivoTransaction::Running)
            look();
    });
    link->enqueue(transaction);
    // A finish before the loop runs has already posted its quit; a link
    // lost before the watch was there is not told again.
    if (!*finished && engine.isConnected() && link->isConnected())
        loop.exec();
    else if (!*finished)
        end = TransactionEnd::LinkLost;
    link->removeLinkWatch(linkWatch);
    watch->stop();
    {
        std::lock_guard<std::mutex> lock(handle->mutex);
        handle->loop = nullptr;
    }
    if (*finished)
        return TransactionEnd::Finished;
    link->dequeue(transaction);
    return end;
}

std::shared_ptr<std::atomic<bool>> relayProgressToEngine(KivoEngine& engine, KivoComms::KivoTransaction& transaction)
{
    auto showing = std::make_shared<std::atomic<bool>>(true);
    KivoEngine* target = &engine;
    transaction.setReplyHandler([target, showing](const KivoComms::Packet&, int progress) {
        QMetaObject::invokeMethod(
            target,
            [target, showing, progress] {
                if (*showing)
                    target->updateProgress(progress, -2, QString());
            },
            Qt::QueuedConnection);
        return false;
    });
    return showing;
}
