#pragma once

#include "ToolProgress.h"
#include "ToolRadio.h"

#include "engine/core/KivoEngine.h"

#include "bluetooth/stack/QtWCLThread.h"
#include "simulator/ChairProfile.h"

#include <QTextStream>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>

// What the engine commands drive: the chosen radio (ToolRadio: on the
// simulated kit with the simulated chair in reach, the sample chair unless
// told), its Bluetooth stack, and the engine on its own thread in
// command-line mode without the disclaimer, its progress shown on stderr.
class EngineMachine
{
public:
    explicit EngineMachine(ToolKit::Kind kind,
                           const KivoChairSim::ChairProfile& profile = KivoChairSim::ChairProfile::sample());
    ~EngineMachine();
    EngineMachine(const EngineMachine&) = delete;
    EngineMachine& operator=(const EngineMachine&) = delete;

    KivoEngine& engine() { return m_engine; }
    // The Bluetooth-stack task the engine's links use.
    QtBluetoothWCLTask* radioTask() const { return m_stack.task(); }
    // The engine's progress on stderr, for whatever task runs.
    ToolProgress& progress() { return m_progress; }
    // The simulated chair; a usage error over BlueZ.
    KivoChairSim::SimulatedChair& chair() { return m_radio.requireChair("this command"); }
    bool hasSimulatedChair() const { return m_radio.chair() != nullptr; }
    // The simulated chair's address; a usage error over BlueZ.
    QString chairAddress() const { return m_radio.chairAddress(); }
    // Starts the thread and opens the start gate; false when the engine did
    // not report started within 10 s.
    bool start();
    // start, with a line when the radio cannot be used or the engine did not start.
    bool startOrReport(QTextStream& out);
    // Starts, runs the step on the engine thread and waits for it: 0 when the
    // step returned true, otherwise 1 (with a line when the engine did not
    // start or the step did not end in time).
    int runStep(std::function<bool(KivoEngine*)> step, QTextStream& out, const char* what);

private:
    ToolRadio m_radio;
    QtWCLThread m_stack;
    QThread m_thread;
    KivoEngine m_engine;
    ToolProgress m_progress;
    // Set from the engine thread; kept here so that a step past the wait
    // still has it.
    std::atomic<int> m_stepExit{-1};
};

// The longest a command waits for the engine thread.
constexpr int EngineTaskLimitMs = 120000;

// Serves the tool thread's events until the engine thread sets the exit
// code, at most EngineTaskLimitMs; then 1 with a line naming what did not end.
int waitForExitCode(const std::atomic<int>& exitCode, QTextStream& out, const char* what);

// The line of a task that ended well: "finished <name> ok".
void printFinished(QTextStream& out, const QString& name);

// The sentence of a failure: "<what>: <the engine's text for the code> (<code>)",
// e.g. "cannot open x.kci: damaged, another kind of file or another key (16)";
// a task's own text follows when it has one.
QString engineFailureSentence(const QString& what, int code, const QVariant& data, const QString& taskText = QString());
// The same, printed as the engine group's error line.
void printEngineFailure(const QString& what, int code, const QVariant& data, const QString& taskText = QString());

// The sentence of a command-line result the engine reports (cliTaskMessage)
// while the named task runs ("functor" for the tool's own steps, which report
// their outcome themselves): e.g. "the firmware on the chair is up to date:
// nothing was sent"; empty when it tells nothing the command does not say.
QString engineMessageSentence(const QString& task, const QVariant& message);
// Prints the sentence of each such result the engine reports, on the engine's
// thread as it reports it.
void followEngineMessages(KivoEngine& engine, std::function<void(const QString&)> print);
