/*
 * Decides how a start goes on by alternating between the lock and the running instance's server.
 * Each round tries the lock first and contacts the server only when another instance holds it. The
 * outcome begins as Unguarded, so the paths that return it untouched let the program start without
 * a lock.
 */
#include "gui/instance/SingleInstance.h"

#include "gui/instance/HandOverSender.h"

#include "KivoCommon/LogCategories.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

SingleInstanceOutcome acquireSingleInstance(const QString& baseName, const QString& fileArgument,
                                            const SingleInstanceTiming& timing)
{
    SingleInstanceOutcome outcome;
    auto lock = std::make_shared<SingleInstanceLock>(baseName);
    const QByteArray payload = HandOverSender::payloadFor(fileArgument, QDir::currentPath());
    HandOverSender sender(lock->serverName());
    sender.setWaits(timing.connectWaitMs, timing.writeWaitMs);
    for (int attempt = 0; attempt < timing.attempts; ++attempt) {
        switch (lock->tryAcquire()) {
        case SingleInstanceLock::State::Held:
            outcome.kind = SingleInstanceOutcome::Kind::First;
            // Moving empties the local pointer, so the function has to return at once and not
            // enter another round.
            outcome.lock = std::move(lock);
            return outcome;
        case SingleInstanceLock::State::Unavailable:
            // Refusing to start over a lock that cannot be made would lock
            // the user out of the program.
            qCWarning(logMain()).noquote() << kivoTag("acquireSingleInstance", __LINE__)
                                           << "cannot make the instance lock" << lock->path();
            return outcome;
        case SingleInstanceLock::State::HeldElsewhere:
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const HandOverSender::Result sent = sender.send(payload);
        // A write that timed out still counts: an instance of this user accepted the connection,
        // so no second one is started.
        if (sent == HandOverSender::Result::Sent || sent == HandOverSender::Result::WriteTimedOut) {
            outcome.kind = SingleInstanceOutcome::Kind::HandedOver;
            return outcome;
        }
        // A server that refuses at once (still starting, or a stranger's
        // name) gets the whole wait before the next try.
        const qint64 rest = timing.connectWaitMs - timer.elapsed();
        // With a wait of 1000 ms, a refusal after 50 ms sleeps for 950 ms. The last attempt skips
        // the sleep because no retry follows.
        if (rest > 0 && attempt + 1 < timing.attempts)
            QThread::msleep(static_cast<unsigned long>(rest));
    }
    qCWarning(logMain()).noquote() << kivoTag("acquireSingleInstance", __LINE__)
                                   << "the running instance does not answer; starting without the lock";
    return outcome;
}
