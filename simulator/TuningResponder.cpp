// The simulated chair's tuning procedures: capability, start and stop, and
// the status of each procedure as it moves on the chair's clock.
#include "simulator/RequestHandlers.h"

#include "comms/messages/ChairTuningChairSide.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace KivoChairSim {

int64_t TuningState::nowMs() const
{
    if (clock)
        return clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

using namespace KivoComms;
using namespace KivoComms::ChairTuning;

constexpr uint8_t CommandRequestType = 0x39;
constexpr uint8_t CommandResponseType = 0x3A;
constexpr uint8_t DataRequestType = 0x3B;
constexpr uint8_t DataResponseType = 0x3C;
constexpr int GyroRunningStates = 4; // WaitingForUserInput .. Decelerating
constexpr int TuningTypes = 4;

bool knownType(int type)
{
    return type >= 0 && type < TuningTypes;
}

int32_t capabilityOf(const ChairState& state, int type)
{
    if (const std::optional<int32_t>& fixed = state.tuning.behaviour.capability[type])
        return *fixed;
    return state.chair.interface.chairTuning == 1 ? SupportedEnabled : Disabled;
}

// Milliseconds since the procedure started; none when it is not running.
std::optional<int64_t> runningFor(const ChairState& state, int type)
{
    const auto found = state.tuning.startedMs.find(type);
    if (found == state.tuning.startedMs.end())
        return std::nullopt;
    return std::max<int64_t>(0, state.tuning.nowMs() - found->second);
}

// Joystick-shaping requests carry the prefix of the joystick; the status
// request without one is taken, with a note, for the current joystick.
uint8_t joystickPrefixOf(ChairState& state, const TuningRequestHead& head)
{
    if (head.data.size() == 1)
        return head.data[0];
    state.refuse("ChairTuning: joystick-shaping request of " + std::to_string(head.data.size())
                 + " extra bytes, one (the prefix) expected");
    return state.tuning.joystickPrefix;
}

HandlerResult tuningCommand(ChairState& state, const ByteVector& payload)
{
    const std::optional<TuningRequestHead> head = decodeTuningRequest(payload);
    if (!head || !knownType(head->tuningType)) {
        state.refuse("ChairTuning::CommandRequest: unusable payload");
        return refusedPayload(CommandRequestType);
    }
    const int type = head->tuningType;
    if (type == JoystickShaping)
        state.tuning.joystickPrefix = joystickPrefixOf(state, *head);
    ByteVector body;
    switch (head->item) {
    case AnnounceCapability:
        body = encodeCapabilityBody(capabilityOf(state, type));
        break;
    case Start: {
        const bool starts = capabilityOf(state, type) == SupportedEnabled
                            && state.tuning.behaviour.refuseStart.count(type) == 0;
        if (starts) {
            state.tuning.startedMs[type] = state.tuning.nowMs();
            if (type == GyroTuning) {
                state.tuning.gyroFinished = false;
                state.chair.heartbeat.gyroState = 0;
            }
        }
        body = encodeStartBody(starts ? Started : CannotStart);
        break;
    }
    case Stop:
        if (type == LoadCompensation) {
            state.refuse("ChairTuning::CommandRequest: ALC has no Stop");
            return refusedPayload(CommandRequestType);
        }
        state.tuning.startedMs.erase(type);
        body = encodeStopBody();
        break;
    default:
        state.refuse("ChairTuning::CommandRequest: unknown command " + std::to_string(head->item));
        return refusedPayload(CommandRequestType);
    }
    return HandlerResult::answer(CommandResponseType, tuningResponsePayload(type, head->item, body));
}

ALCTuningStatusData alcStatus(const ChairState& state)
{
    ALCTuningStatusData status;
    const std::optional<int64_t> elapsed = runningFor(state, LoadCompensation);
    if (!elapsed)
        return status;
    status.m1Status = status.m2Status = InProgress;
    const int64_t step = std::max<int64_t>(1, state.tuning.behaviour.alcProgressStepMs);
    status.m1Progress = static_cast<uint8_t>(std::min<int64_t>(255, *elapsed / step));
    status.m2Progress = static_cast<uint8_t>(std::min<int64_t>(255, *elapsed / step / 2));
    status.m1EstimatedResistance = 0x00010000u + static_cast<uint32_t>(status.m1Progress) * 0x100u;
    status.m2EstimatedResistance = 0x00010000u + static_cast<uint32_t>(status.m2Progress) * 0x100u;
    return status;
}

// A calibration runs through states 1 to 4, then finishes: the results are
// in the status, the heartbeat flags the end and the procedure stops.
GyroTuningStatusData gyroStatus(ChairState& state)
{
    const TuningBehaviour& behaviour = state.tuning.behaviour;
    GyroTuningStatusData status;
    const std::optional<int64_t> elapsed = runningFor(state, GyroTuning);
    const int64_t stateMs = std::max<int64_t>(1, behaviour.gyroStateMs);
    const int64_t total = stateMs * GyroRunningStates;
    if (elapsed && *elapsed < total) {
        status.state = static_cast<int32_t>(WaitingForUserInput + *elapsed / stateMs);
        status.timeRemaining = static_cast<uint32_t>(total - *elapsed);
        status.currentDps = static_cast<uint32_t>((*elapsed % stateMs) * 65536 / stateMs);
        status.currentTurnDemand = static_cast<uint32_t>(*elapsed / 10);
        return status;
    }
    if (elapsed) {
        state.tuning.startedMs.erase(GyroTuning);
        state.tuning.gyroFinished = true;
        if (behaviour.gyroHeartbeatFlag)
            state.chair.heartbeat.gyroState = 1;
    }
    if (!state.tuning.gyroFinished) {
        status.state = NotInCalibrationMode;
        return status;
    }
    status.state = CalibrationFinished;
    status.turnDemandPerDps = behaviour.gyroTurnDemandPerDps;
    status.rotationalOffsetX = behaviour.gyroRotationalOffsetX;
    status.rotationalOffsetY = behaviour.gyroRotationalOffsetY;
    return status;
}

SipAndPuffStatusData sipAndPuffStatus(const ChairState& state)
{
    SipAndPuffStatusData status;
    status.state = state.tuning.behaviour.sipAndPuffState;
    const std::optional<int64_t> elapsed = runningFor(state, SipAndPuff);
    if (!elapsed)
        return status;
    const int64_t step = std::max<int64_t>(1, state.tuning.behaviour.sipAndPuffStepMs);
    status.pressurePercentage = static_cast<int32_t>((*elapsed / step) % 101);
    return status;
}

JoystickShapingStatusData joystickStatus(ChairState& state, const TuningRequestHead& head)
{
    JoystickShapingStatusData status;
    const uint8_t asked = joystickPrefixOf(state, head);
    status.prefix = state.tuning.behaviour.joystickForeignPrefix ? static_cast<uint8_t>(asked + 1) : asked;
    if (const std::optional<int64_t> elapsed = runningFor(state, JoystickShaping)) {
        // The stick goes round once every two seconds at full deflection,
        // in percent (negative left and reverse).
        const double angle = double(*elapsed % 2000) / 2000.0 * 2.0 * M_PI;
        status.joystickX = std::round(std::cos(angle) * 100.0);
        status.joystickY = std::round(std::sin(angle) * 100.0);
    }
    return status;
}

HandlerResult tuningData(ChairState& state, const ByteVector& payload)
{
    const std::optional<TuningRequestHead> head = decodeTuningRequest(payload);
    if (!head || head->item != ChairTuning::Status || !knownType(head->tuningType)) {
        state.refuse("ChairTuning::DataRequest: unusable payload");
        return refusedPayload(DataRequestType);
    }
    if (head->tuningType != JoystickShaping && !head->data.empty()) {
        state.refuse("ChairTuning::DataRequest: unexpected extra bytes");
        return refusedPayload(DataRequestType);
    }
    ByteVector body;
    switch (head->tuningType) {
    case LoadCompensation:
        body = encodeStatusBody(alcStatus(state));
        break;
    case GyroTuning:
        body = encodeStatusBody(gyroStatus(state));
        break;
    case SipAndPuff:
        body = encodeStatusBody(sipAndPuffStatus(state));
        break;
    default:
        body = encodeStatusBody(joystickStatus(state, *head));
        break;
    }
    return HandlerResult::answer(DataResponseType, tuningResponsePayload(head->tuningType, head->item, body));
}

} // namespace

void addTuningHandlers(RequestHandlers& handlers)
{
    handlers.add(CommandRequestType, &tuningCommand);
    handlers.add(DataRequestType, &tuningData);
}

} // namespace KivoChairSim
