#pragma once

#include <QObject>

#include <functional>
#include <vector>

namespace KivoComms {

// Lets other threads deliver what they have queued: each round waits until
// every target's thread has handled an empty event posted to it, in the
// order given (a request's way out and its reply's way back cross the
// Bluetooth link thread and the Bluetooth-stack thread twice). Used by a
// poll step on a clock moved by hand, where the time the bytes need does not
// pass by itself.
//
// A round ends early, with false, when giveUp() turns true (a thread that
// waits for the caller has said so first) or after a real-time bound that
// only a hung thread reaches. Reentrant; never on one of the targets' threads.
class ThreadSettle
{
public:
    static constexpr int DefaultRounds = 8;
    static constexpr int BoundMs = 10000;

    static bool settle(const std::vector<QObject*>& targets, const std::function<bool()>& giveUp,
                       int rounds = DefaultRounds);

private:
    static bool awaitThread(QObject* target, const std::function<bool()>& giveUp);
};

} // namespace KivoComms
