#pragma once

#include "gui/instance/SingleInstanceLock.h"

#include <QString>

#include <memory>

// How a start goes on after the single-instance check.
struct SingleInstanceOutcome
{
    enum class Kind {
        First,      // this is the first instance: it holds the lock
        HandedOver, // the running instance took the file: end with 0, no window
        Unguarded,  // the running instance never answered, or no lock can be
                    // made: start normally, without the lock
    };
    Kind kind = Kind::Unguarded;
    // Held while the program runs (First only).
    std::shared_ptr<SingleInstanceLock> lock;
};

// The waits of the check: each attempt waits for the running instance's
// server; one that gets no answer is retried after the rest of its wait.
struct SingleInstanceTiming
{
    int attempts = 3;
    int connectWaitMs = 1000;
    int writeWaitMs = 30000;
};

// The first call of a start (main's, after the application object exists):
// takes the per-user lock of baseName, or hands fileArgument (see
// HandOverSender::payloadFor; nothing for an option or no argument) to the
// instance that holds it. The lock is tried again before each retry, so an
// instance that ends meanwhile leaves the start a first one.
//
// Thread affinity: main's thread; blocks it for at most the timing's waits.
SingleInstanceOutcome acquireSingleInstance(const QString& baseName, const QString& fileArgument,
                                            const SingleInstanceTiming& timing = SingleInstanceTiming());
