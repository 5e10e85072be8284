#pragma once

#include "KivoCommon/ReadyFlag.h"

#include <atomic>

// How the engine starts and in which mode it runs: the disclaimer task at
// start, the started flag main waits on and the gate the loop waits on,
// command-line mode and whether opened documents are announced. The flags
// are read from any thread.
struct EngineModes
{
    bool showDisclaimerOnStart = true;
    ReadyFlag engineStarted;
    ReadyFlag startGate;
    std::atomic<bool> cliMode{true};
    std::atomic<bool> suppressDocumentOpened{false};
};
