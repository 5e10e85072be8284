// The gyro view type: the chair's states, the completion percentage of the
// accelerating and collecting phases, the result conversions, and the
// records arriving queued from the engine's signal.
#include "gui/tuning/GyroTuning.h"

#include "engine/core/KivoEngine.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {

namespace Chair = KivoComms::ChairTuning;
using Record = KivoComms::ChairTuning::GyroTuningStatusData;

// Encodes a number as signed 16.16 fixed point carried in an unsigned word, so 1.5 becomes 98304.
// The step through int32_t keeps negative values defined: -1.0 gives -65536, which wraps to
// 0xFFFF0000, whereas converting a negative double straight to uint32_t is undefined.
uint32_t q1516(double value)
{
    return static_cast<uint32_t>(static_cast<int32_t>(std::lround(value * 65536.0)));
}

// Sets only the state, the countdown and the rotation speed. A test that needs offsets or the gain
// writes them into the returned copy.
Record record(int32_t state, uint32_t timeRemaining = 0, double dps = 0.0)
{
    Record r;
    r.state = state;
    r.timeRemaining = timeRemaining;
    r.currentDps = q1516(dps);
    return r;
}

} // namespace

TEST(GyroTuning, ChairStatesMapToTheViewsAndUnknownOnesToItsIdleState)
{
    // Error and the number 9 both end in ProcessNotInCalibrationMode, which is a different view
    // state from the NotInCalibrationMode the chair can report itself.
    const struct
    {
        int32_t chair;
        GyroTuning::GyroTuningStatus view;
    } cases[] = {
        {Chair::NotInCalibrationMode, GyroTuning::NotInCalibrationMode},
        {Chair::WaitingForUserInput, GyroTuning::WaitingForUserInput},
        {Chair::Accelerating, GyroTuning::Accelerating},
        {Chair::CollectingData, GyroTuning::CollectingData},
        {Chair::Decelerating, GyroTuning::Decelerating},
        {Chair::CalibrationFinished, GyroTuning::CalibrationFinished},
        {Chair::Error, GyroTuning::ProcessNotInCalibrationMode},
        {9, GyroTuning::ProcessNotInCalibrationMode},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chair);
        GyroTuning tuning;
        // A new object already starts in ProcessNotInCalibrationMode, so each case first moves it
        // to another state. Without this step the Error and 9 rows would pass even if the second
        // record were ignored.
        tuning.onGyroTuningStatusDataChanged(record(Chair::WaitingForUserInput));
        tuning.onGyroTuningStatusDataChanged(record(c.chair));
        EXPECT_EQ(tuning.gyroTuningStatus(), c.view);
    }
}

TEST(GyroTuning, StartsIdleAndRecalibrateGoesBackThere)
{
    GyroTuning tuning;
    EXPECT_EQ(tuning.gyroTuningStatus(), GyroTuning::ProcessNotInCalibrationMode);
    tuning.onGyroTuningStatusDataChanged(record(Chair::CalibrationFinished));
    ASSERT_EQ(tuning.gyroTuningStatus(), GyroTuning::CalibrationFinished);
    // The spy starts after the finished record, so it counts the resets alone: two calls give one
    // signal, because the second finds the state already idle.
    QSignalSpy changed(&tuning, &GyroTuning::gyroTuningStatusChanged);
    tuning.forceNotInCalibrationModeState();
    EXPECT_EQ(tuning.gyroTuningStatus(), GyroTuning::ProcessNotInCalibrationMode);
    tuning.forceNotInCalibrationModeState();
    EXPECT_EQ(changed.count(), 1);
}

TEST(GyroTuning, AcceleratingFillsTowardsFifteenRpmLimitedToAHundred)
{
    // Degrees per second divided by 6 give turns per minute, and 15 of those are 100 percent: 45 /
    // 6 = 7.5, which is half. 120 gives 20 rpm and would be 133 percent, so the percentage is
    // limited while the rpm is not. Turning the other way counts as 0, not as its magnitude.
    const struct
    {
        double dps;
        double rpm;
        double percent;
    } cases[] = {
        {45.0, 7.5, 50.0},
        {90.0, 15.0, 100.0},
        {120.0, 20.0, 100.0},
        {-30.0, -5.0, 0.0},
        {0.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dps);
        GyroTuning tuning;
        tuning.onGyroTuningStatusDataChanged(record(Chair::Accelerating, 0, c.dps));
        EXPECT_DOUBLE_EQ(tuning.currentRpm(), c.rpm);
        EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), c.percent);
    }
}

TEST(GyroTuning, CollectingCountsDownFromTheTimeSeenWhenItBegan)
{
    GyroTuning tuning;
    tuning.onGyroTuningStatusDataChanged(record(Chair::Accelerating, 0, 90.0));
    ASSERT_DOUBLE_EQ(tuning.percentageOfCompletion(), 100.0);
    // The first collecting record fixes 8000 as the start of the countdown and drops the 100 left
    // by accelerating to 0.
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 8000));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 0.0);
    // (8000 - 2000) / 8000 = 75 percent.
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 2000));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 75.0);
    EXPECT_EQ(tuning.timeRemaining(), 2000u);
    // Decelerating keeps the last percentage.
    tuning.onGyroTuningStatusDataChanged(record(Chair::Decelerating, 0));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 75.0);
}

TEST(GyroTuning, ACountdownAboveItsStartKeepsThePercentageWithinRange)
{
    GyroTuning tuning;
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 4000));
    // 9000 against a start of 4000 would be -125 percent, so it is held at 0.
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 9000));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 0.0);
    // In 32-bit unsigned arithmetic 4000 - 0xFFFFFFFF wraps to 4001, which would show as about 100
    // percent instead of 0.
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 0xFFFFFFFFu));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 0.0);
    // The start is still 4000: (4000 - 1000) / 4000 = 75. Had 9000 replaced it, this would be
    // about 89.
    tuning.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 1000));
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 75.0);

    // Entering with a countdown of 0 starts from 1: no division by zero.
    GyroTuning fromZero;
    fromZero.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 0));
    EXPECT_DOUBLE_EQ(fromZero.percentageOfCompletion(), 100.0);
    // With a start of 1, a countdown of 5 would be -400 percent and is again held at 0.
    fromZero.onGyroTuningStatusDataChanged(record(Chair::CollectingData, 5));
    EXPECT_DOUBLE_EQ(fromZero.percentageOfCompletion(), 0.0);
}

TEST(GyroTuning, ResultsAreRoundedHalvesUpAndTheGainIsKept)
{
    // The rule is floor(x + 0.5), so ties go up and not away from zero: 2.5 gives 3, but -2.5
    // gives floor(-2.0) = -2, where std::lround would give -3.
    const struct
    {
        double offset;
        int shown;
    } cases[] = {{-2.5, -2}, {2.5, 3}, {-2.6, -3}, {0.25, 0}, {-0.25, 0}, {100.49, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        GyroTuning tuning;
        Record r = record(Chair::CalibrationFinished);
        r.rotationalOffsetX = q1516(c.offset);
        // Y takes the opposite sign, so every row checks its value on both sides of zero.
        r.rotationalOffsetY = q1516(-c.offset);
        r.turnDemandPerDps = q1516(1.5);
        tuning.onGyroTuningStatusDataChanged(r);
        EXPECT_EQ(tuning.rotationalOffsetInXAxis(), c.shown);
        EXPECT_EQ(tuning.rotationalOffsetInYAxis(), int(std::floor(-c.offset + 0.5)));
        // The gain is not rounded to a whole number, and 1.5 has an exact fixed-point form.
        EXPECT_DOUBLE_EQ(tuning.turnDemandPerDps(), 1.5);
    }
}

TEST(GyroTuning, FollowsTheEngineSignalQueued)
{
    KivoEngine engine; // never started: its signal only
    GyroTuning tuning;
    EXPECT_TRUE(tuning.set_kivoEngine(&engine));
    emit engine.gyroTuningStatusDataChanged(record(Chair::Accelerating, 0, 45.0));
    // The emit has only posted an event to this thread. The state must stay idle until
    // processEvents delivers it.
    EXPECT_EQ(tuning.gyroTuningStatus(), GyroTuning::ProcessNotInCalibrationMode);
    QCoreApplication::processEvents();
    EXPECT_EQ(tuning.gyroTuningStatus(), GyroTuning::Accelerating);
    EXPECT_DOUBLE_EQ(tuning.percentageOfCompletion(), 50.0);
}
