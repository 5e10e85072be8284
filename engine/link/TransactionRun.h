#pragma once

#include <atomic>
#include <memory>

class KivoEngine;

namespace KivoComms {
class KivoTransaction;
class KivoWheelchairConnection;
} // namespace KivoComms

// How a transaction run from the engine thread ended for the waiter.
enum class TransactionEnd {
    Finished, // the finished callback ran; state and error tell the outcome
    LinkLost, // the engine's link or this link went down first (or was down)
    TimedOut, // the time limit passed first
};

// Queues the transaction on the link and waits in a local event loop (queued
// calls to the engine thread are delivered meanwhile) until it finished, the
// link is down (checked every KivoEngine::LinkWatchMs) or limitMs passed
// (0: no limit), both on the link's clock. A transaction given up on is
// withdrawn from the queue; one the worker is running ends there and is let
// go. Installs the transaction's finished callback. Engine thread.
TransactionEnd runAndWait(KivoEngine& engine, const std::shared_ptr<KivoComms::KivoWheelchairConnection>& link,
                          const std::shared_ptr<KivoComms::KivoTransaction>& transaction, int limitMs = 0);

// Installs the transaction's reply handler: each reply's progress goes from
// the link's worker to the engine thread (where the muted flag lives) and
// is shown there while the returned flag is true; the waiter clears it when
// its wait ends.
std::shared_ptr<std::atomic<bool>> relayProgressToEngine(KivoEngine& engine, KivoComms::KivoTransaction& transaction);
