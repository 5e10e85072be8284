/*
 * Checks that liveUpdateHeartbeatState copies numbers and flags from a HeartbeatStateInfo into the
 * fields of the same name in a HeartbeatState. The first test gives every number a different value
 * and reads back the five that are copied. The second sets one flag at a time and compares six
 * result flags with the one expected, so a lost copy and a crossed copy both fail.
 */
#include "comms/messages/HeartbeatStateMapping.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using Kivo::HeartbeatState;

TEST(HeartbeatStateMapping, EachNumberLandsInItsOwnField)
{
    // Every source field distinct (also those not copied), so a swap or a
    // copy from the wrong field shows.
    HeartbeatStateInfo info;
    info.drivePrefix = 11;
    info.actuatorsPrefix = 12;
    info.mouseMoverPrefix = 13;
    info.functionIndex = 14;
    info.primaryInputId = 15;
    info.gyroState = 16;
    info.activeUserFunction = 17;
    info.utilityPrefix = 18;
    info.switchControlPrefix = 19;
    const HeartbeatState state = liveUpdateHeartbeatState(info);
    // If utilityPrefix were copied here by mistake, the result would be 18 instead of 11.
    EXPECT_EQ(state.drivePrefix, 11);
    EXPECT_EQ(state.actuatorsPrefix, 12);
    EXPECT_EQ(state.mouseMoverPrefix, 13);
    EXPECT_EQ(state.functionIndex, 14);
    EXPECT_EQ(state.primaryInputId, 15);
}

TEST(HeartbeatStateMapping, EachFlagLandsInItsOwnField)
{
    // One source flag set at a time: exactly its own target flag follows.
    using Source = bool HeartbeatStateInfo::*;
    using Target = bool HeartbeatState::*;
    const struct
    {
        const char* name;
        Source source;
        Target target; // null: not read by the live-update decision
    } cases[] = {
        {"activeFunctionValid", &HeartbeatStateInfo::activeFunctionValid, &HeartbeatState::activeFunctionValid},
        {"primaryInputValid", &HeartbeatStateInfo::primaryInputValid, &HeartbeatState::primaryInputValid},
        {"driveActive", &HeartbeatStateInfo::driveActive, &HeartbeatState::driveActive},
        {"actuatorsActive", &HeartbeatStateInfo::actuatorsActive, &HeartbeatState::actuatorsActive},
        {"mouseMoverActive", &HeartbeatStateInfo::mouseMoverActive, &HeartbeatState::mouseMoverActive},
        {"driveFlag", &HeartbeatStateInfo::driveFlag, &HeartbeatState::driveFlag},
        {"power", &HeartbeatStateInfo::power, nullptr},
        {"flag5Bit1", &HeartbeatStateInfo::flag5Bit1, nullptr},
        {"userFunctionRefresh", &HeartbeatStateInfo::userFunctionRefresh, nullptr},
        {"utilityActive", &HeartbeatStateInfo::utilityActive, nullptr},
        {"switchControlActive", &HeartbeatStateInfo::switchControlActive, nullptr},
    };
    const Target targets[] = {&HeartbeatState::activeFunctionValid, &HeartbeatState::primaryInputValid,
                              &HeartbeatState::driveActive,         &HeartbeatState::actuatorsActive,
                              &HeartbeatState::mouseMoverActive,    &HeartbeatState::driveFlag};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeartbeatStateInfo info;
        // The info is new in each round, so no flag set for an earlier case remains. The test
        // relies on a default-made info having its flags false.
        info.*c.source = true;
        const HeartbeatState state = liveUpdateHeartbeatState(info);
        // In the driveActive row only the third of the six may be true. In the power row c.target
        // is null, which equals no real member pointer, so all six must be false.
        for (const Target target : targets)
            EXPECT_EQ(state.*target, target == c.target);
    }
}
