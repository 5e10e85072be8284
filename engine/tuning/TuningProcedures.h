#pragma once

#include "comms/messages/ChairTuningMessages.h"

class KivoEngine;

// The four tuning procedures the engine runs on the chair, one constant row
// each, and the steps they are made of. Every step returns an EngineError
// code, 0 for success; nothing throws.
//
// Threads: the drivers, the polling loops and the status reads run on the
// engine thread inside a task; the repeating status transactions' handlers
// run on the link's worker and reach the engine only through signals and a
// queued "interruptChairTuning"; interruptChairTuningNow may run on any
// thread (the GUI calls it to end a polling loop).
namespace KivoTuning {

// The tuning state a status read gives.
enum TuningState { Running = 0, Finished = 1, NotRunning = 2 };

struct TuningProcedure
{
    // Follows the running procedure: polls it (ALC, gyro) or hands the
    // following to a repeating status transaction (sip and puff, joystick).
    int (*runStatusLoop)(KivoEngine& engine);
    // One status read; emits the status signal and sets state.
    int (*readStatus)(KivoEngine& engine, int& state);
    // The engine's preconditions, then AnnounceCapability.
    int (*checkAvailable)(KivoEngine& engine);
    int (*start)(KivoEngine& engine);
};

const TuningProcedure& tuningProcedureAlc();
const TuningProcedure& tuningProcedureGyro();
const TuningProcedure& tuningProcedureSipAndPuff();
const TuningProcedure& tuningProcedureJoystickShaping();

// Attaches to a procedure that may already run: checks, one status read,
// then follows it only while it runs.
int configureTuningProcedure(KivoEngine& engine, const TuningProcedure& procedure);
// Checks, Start, then follows it.
int startTuningProcedure(KivoEngine& engine, const TuningProcedure& procedure);
// Sets the interrupt flag for the polling loops, withdraws the repeating
// status transactions and sends their procedures' Stop.
void interruptChairTuningNow(KivoEngine& engine);

int checkALCTuningPreconditions(KivoEngine& engine);
int checkGyroTuningPreconditions(KivoEngine& engine);
int checkSipAndPuffPreconditions(KivoEngine& engine);
int checkJoystickShapingPreconditions(KivoEngine& engine);

int stopGyroTuning(KivoEngine& engine);
int stopSipAndPuffTuning(KivoEngine& engine);
int stopJoystickShaping(KivoEngine& engine);

// A finished calibration's results into the chair's program (parameters
// 138, 140, 141 of prefix 1), once the heartbeat flags the end; live update
// takes them to the chair.
int applyGyroResults(KivoEngine& engine, const KivoComms::ChairTuning::GyroTuningStatusData& status);
// Heartbeats, one after another, until the last one kept reads 1 in its
// byte 13; false on a failed heartbeat or when limitMs pass on the link's clock.
bool waitForHeartbeatFlag(KivoEngine& engine, int limitMs);

void emitTuningStatus(KivoEngine& engine, const KivoComms::ChairTuning::ALCTuningStatusData& status);
void emitTuningStatus(KivoEngine& engine, const KivoComms::ChairTuning::GyroTuningStatusData& status);
void emitTuningStatus(KivoEngine& engine, const KivoComms::ChairTuning::SipAndPuffStatusData& status);
void emitTuningStatus(KivoEngine& engine, const KivoComms::ChairTuning::JoystickShapingStatusData& status);

// A repeating status transaction failed: the interrupt goes to the
// engine's thread, the view learns of it by the error signal.
void abortSipAndPuff(KivoEngine& engine);
void abortJoystickShaping(KivoEngine& engine);

} // namespace KivoTuning
