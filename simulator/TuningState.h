#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>

namespace KivoChairSim {

// How the simulated chair runs its four tuning procedures (by tuning type:
// 0 ALC, 1 gyro, 2 sip and puff, 3 joystick shaping). Time is the chair's
// own millisecond count (TuningState::nowMs), so on a hand-moved clock a
// gyro calibration takes its states and time steps without real waiting.
// Value type.
struct TuningBehaviour
{
    // The AnnounceCapability answer per type; empty: SupportedEnabled when
    // the key offers the tuning interface (version 1), else Disabled.
    std::array<std::optional<int32_t>, 4> capability{};
    // Types whose Start is answered CannotStart.
    std::set<int> refuseStart;
    // ALC: each motor's progress climbs by one every alcProgressStepMs
    // while running (up to 255); the statuses stay InProgress.
    int64_t alcProgressStepMs = 20;
    // Gyro: the states WaitingForUserInput, Accelerating, CollectingData and
    // Decelerating each last gyroStateMs; then CalibrationFinished.
    // timeRemaining counts the milliseconds to that end.
    int64_t gyroStateMs = 1000;
    uint32_t gyroTurnDemandPerDps = 0x00018000;   // 1.5
    uint32_t gyroRotationalOffsetX = 0x00004000;  // 0.25
    uint32_t gyroRotationalOffsetY = 0xFFFFC000u; // -0.25
    // At the end of a calibration the heartbeat's byte 13 reads 1.
    bool gyroHeartbeatFlag = true;
    // Sip and puff: the pressure climbs 0..100 % and starts again, one
    // percent every sipAndPuffStepMs; the state byte is passed on as is.
    int64_t sipAndPuffStepMs = 10;
    uint8_t sipAndPuffState = 1;
    // Joystick shaping: the stick goes round at full deflection (percent);
    // with joystickForeignPrefix the status echoes another prefix than the
    // one asked for (a second joystick answering).
    bool joystickForeignPrefix = false;
};

// The procedures running on the chair and when they started. Not
// thread-safe; the chair's lock guards it.
struct TuningState
{
    TuningBehaviour behaviour;
    // Running procedures by type: their start on nowMs.
    std::map<int, int64_t> startedMs;
    // The last gyro calibration ran to its end.
    bool gyroFinished = false;
    // The prefix of the last joystick-shaping command.
    uint8_t joystickPrefix = 0;
    // The chair's milliseconds; the steady clock when empty.
    std::function<int64_t()> clock;

    int64_t nowMs() const;
};

} // namespace KivoChairSim
