/*
 * Turns a parameter's definition, its relations and the latest heartbeat state into a yes or no,
 * or into no answer when its set is gone. The tests return as soon as one settles the matter, so
 * their order is part of the result. A parameter that gets past them is judged by its relations:
 * the list of blocking relations starts full, the active function strikes out those of its
 * purpose, and a match with what is left makes the parameter not live.
 */
#include "KivoCommon/kivoparams/values/LiveUpdateEligibility.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

#include <algorithm>
#include <array>
#include <vector>

namespace Kivo {

namespace {

constexpr std::array<uint32_t, 9> alwaysLiveRelations{9, 7, 17, 27, 22, 28, 15, 29, 30};
constexpr std::array<uint32_t, 10> driveRestrictedIds{90, 101, 102, 103, 104, 106, 108, 110, 112, 114};

constexpr uint32_t driveRelation = 8;
constexpr uint32_t driveFlagRelation = 10;
constexpr uint32_t actuatorRelation = 14;
constexpr uint32_t mouseMoverRelation = 21;

template<typename Ids>
bool containsAny(const std::vector<uint32_t>& related, const Ids& ids)
{
    return std::any_of(related.begin(), related.end(),
                       [&ids](uint32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); });
}

bool inRange(uint32_t id, uint32_t first, uint32_t last)
{
    return id >= first && id <= last;
}

} // namespace

std::optional<bool> liveUpdatableDecision(const Parameter& parameter, const HeartbeatState& state,
                                          int32_t userFunctionStatus, bool sipAndPuffCalibrationActive,
                                          bool joystickShapeCalibrationActive)
{
    const ParameterDefinition& definition = parameter.metaData();
    // Tested before the set is looked up, so such a parameter gets false, not "no answer", even
    // when its set is gone.
    if (!definition.liveUpdatable)
        return false;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameter.parameterSet();
    if (!set)
        return std::nullopt;

    const PId pid = parameter.pid();
    const int32_t prefix = pid.prefix();
    // A calibration can only grant here. When it is not running, ids 224 to 231 go on to the
    // general tests instead of being refused.
    if (pid.isStored()) {
        if (inRange(pid.baseId(), 224, 227) && sipAndPuffCalibrationActive)
            return true;
        if (inRange(pid.baseId(), 228, 231) && joystickShapeCalibrationActive)
            return true;
    }
    if (definition.profileId == CommonDefs::MetaProfileId_Primary_Input)
        return state.primaryInputValid && prefix == state.primaryInputId;
    // An unprofiled parameter passes this block even without a valid function and later meets the
    // full blocking list.
    if (!state.activeFunctionValid && definition.profiled) {
        if (!set->cachedNapiFeatureFlag())
            return true;
        // Index 0 means no channel: index 3 with prefix 3 is live, index 0 with prefix 0 is not.
        return state.functionIndex != 0 && state.functionIndex == prefix;
    }

    const std::vector<uint32_t> related = relatedMetaParameterIds(parameter);
    if (containsAny(related, alwaysLiveRelations))
        return true;
    std::vector<uint32_t> blocking{actuatorRelation, driveRelation, driveFlagRelation, mouseMoverRelation};
    const auto lift = [&blocking](uint32_t id) {
        blocking.erase(std::remove(blocking.begin(), blocking.end(), id), blocking.end());
    };
    // A profiled parameter of another channel, or one met while a user
    // function reports a status, must wait.
    const auto outsideChannel = [&](int32_t activePrefix) {
        // A non-zero status holds back a profiled parameter even in the active channel; unprofiled
        // ones are not affected.
        return definition.profiled && (prefix != activePrefix || userFunctionStatus != 0);
    };
    if (state.activeFunctionValid) {
        // Only the first active purpose counts, in the order drive, actuators, mouse mover. With
        // none of them set nothing is lifted.
        if (state.driveActive) {
            if (outsideChannel(state.drivePrefix))
                return false;
            lift(driveRelation);
            if (state.driveFlag) {
                lift(driveFlagRelation);
                if (std::find(driveRestrictedIds.begin(), driveRestrictedIds.end(), pid.baseId())
                    != driveRestrictedIds.end())
                    return false;
            }
        } else if (state.actuatorsActive) {
            if (outsideChannel(state.actuatorsPrefix))
                return false;
            lift(actuatorRelation);
        } else if (state.mouseMoverActive) {
            if (outsideChannel(state.mouseMoverPrefix))
                return false;
            lift(mouseMoverRelation);
        }
    }
    // With a drive active and its flag clear, relation 8 alone is live, while 8 and 10 together
    // are not, because 10 is still blocking. A parameter without relations matches nothing and is
    // live.
    return !containsAny(related, blocking);
}

void updateLiveUpdatableFlags(Parameter& parameter, const HeartbeatState& state, int32_t userFunctionStatus,
                              bool sipAndPuffCalibrationActive, bool joystickShapeCalibrationActive)
{
    const std::optional<bool> live = liveUpdatableDecision(parameter, state, userFunctionStatus,
                                                          sipAndPuffCalibrationActive, joystickShapeCalibrationActive);
    // This tests whether there is a decision, not its value: false is written too, and only a
    // missing set leaves the flag as it was.
    if (live)
        parameter.setLiveUpdatable(*live);
}

} // namespace Kivo
