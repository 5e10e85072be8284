#pragma once

#include "tests/engine/program/LiveUpdateSession.h"

#include "comms/messages/ChairTuningMessages.h"
#include "simulator/TuningState.h"

#include "KivoCommon/Enums.h"

#include <functional>
#include <mutex>
#include <vector>

// The sample chair fitted for tuning, read with live update on: the key
// offers the tuning interface, the power module carries NAPI 6, a gyro
// module (variant 50) and a sip-and-puff module (151) are on the bus, and
// the gyro results (138, 140, 141 at prefix 1) and the joystick-shaping
// values of the remote (228 to 231 at prefix 1) are live-updatable
// parameters of the remote set and in the chair's store. The chair's
// tuning runs on the radio's clock.
struct TuningFitting
{
    bool tuningInterface = true;
    bool napi6 = true;
    uint16_t gyroVariant = 50; // 0: no gyro module
    bool sipAndPuffModule = true;
    bool gyroResultsLiveUpdatable = true;
};

struct TuningChair
{
    using Fitting = TuningFitting;

    static KivoChairSim::ChairProfile profile(const Fitting& fitting);
    [[nodiscard]] bool begin(const Fitting& fitting = Fitting());
    [[nodiscard]] bool begin(const Fitting& fitting, const KivoChairSim::TuningBehaviour& behaviour);

    EngineRig& rig() { return session.chair.rig; }
    KivoEngine& engine() { return rig().engine(); }
    KivoChairSim::SimulatedChair& chair() { return *session.chair.chair; }
    // A task on the engine thread with its error state.
    EngineRig::TaskOutcome run(const std::function<bool(KivoEngine*)>& task);
    // The chair's tuning requests (0x39 or 0x3B) from the index on, as payloads.
    std::vector<KivoComms::ByteVector> tuningRequests(uint8_t type, std::size_t from = 0) const;
    // Lets ms pass on the link's clock (the repeating transactions move it);
    // false when it did not get there within a long real-time bound.
    bool passLinkTime(int ms);

    LiveUpdateSession session;
    // The gyro's level, above the others'.
    KivoTest::AccessLevelScope level{Enums::AccessLevel_OEM};
};

// Every tuning signal of the engine, in order, from whichever thread.
class TuningSignals
{
public:
    explicit TuningSignals(KivoEngine& engine);

    std::vector<KivoComms::ChairTuning::ALCTuningStatusData> alc() const;
    std::vector<KivoComms::ChairTuning::GyroTuningStatusData> gyro() const;
    std::vector<KivoComms::ChairTuning::SipAndPuffStatusData> sipAndPuff() const;
    std::vector<KivoComms::ChairTuning::JoystickShapingStatusData> joystick() const;
    // "sipAndPuffError", "joystickShapingError", "commitComplete", "interrupt 1", "interrupt 0".
    std::vector<std::string> events() const;
    // Waits (real time, bounded) until the count reaches n.
    bool waitFor(const std::function<std::size_t()>& count, std::size_t n, int boundMs = 10000) const;

private:
    mutable std::mutex m_mutex;
    std::vector<KivoComms::ChairTuning::ALCTuningStatusData> m_alc;
    std::vector<KivoComms::ChairTuning::GyroTuningStatusData> m_gyro;
    std::vector<KivoComms::ChairTuning::SipAndPuffStatusData> m_sipAndPuff;
    std::vector<KivoComms::ChairTuning::JoystickShapingStatusData> m_joystick;
    std::vector<std::string> m_events;
};
