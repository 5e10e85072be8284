// The ALC view type: motor statuses and the derived status and issue
// category, progress and resistance conversion, the forced reset, and the
// records arriving queued from the engine's signal.
#include "gui/tuning/ALCTuning.h"

#include "engine/core/KivoEngine.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using Chair = KivoComms::ChairTuning::ALCMotorStatus;
using Record = KivoComms::ChairTuning::ALCTuningStatusData;

// Builds a record from the fields most tests vary; progress is the chair's raw byte, not a
// percentage.
Record record(int32_t m1, int32_t m2, uint8_t p1 = 0, uint8_t p2 = 0)
{
    Record r;
    r.m1Status = m1;
    r.m2Status = m2;
    r.m1Progress = p1;
    r.m2Progress = p2;
    return r;
}

// One row of the status table: what the chair reports for each motor, and what the view should
// make of it. The inputs are plain integers so that a row can hold a value outside the chair's
// enumeration, such as 7.
struct StatusCase
{
    int32_t m1;
    int32_t m2;
    ALCTuning::ALCTuningStatus viewM1;
    ALCTuning::ALCTuningStatus viewM2;
    ALCTuning::ALCTuningStatus overall;
    ALCTuning::ALCIssuesCategory category;
};

} // namespace

TEST(ALCTuning, MotorStatusesGiveTheOverallStatusAndTheIssueCategory)
{
    // An issue on either motor makes the overall status InProgressWithIssue, even when the other
    // motor has finished. Without one, it is Finished only if both motors are, otherwise
    // InProgress. The category is common for two equal issues, distinct for two different ones,
    // and left or right when only M1 or only M2 has one.
    const StatusCase cases[] = {
        {Chair::InProgress, Chair::InProgress, ALCTuning::InProgress, ALCTuning::InProgress, ALCTuning::InProgress,
         ALCTuning::NoIssues},
        {Chair::NotEnoughSpeed, Chair::NotEnoughSpeed, ALCTuning::NotEnoughSpeed, ALCTuning::NotEnoughSpeed,
         ALCTuning::InProgressWithIssue, ALCTuning::CommonIssue},
        {Chair::TooMuchMotor, Chair::NotEnoughMotor, ALCTuning::TooMuchMotor, ALCTuning::NotEnoughMotor,
         ALCTuning::InProgressWithIssue, ALCTuning::DistinctIssue},
        {Chair::InProgress, Chair::TooMuchMotor, ALCTuning::InProgress, ALCTuning::TooMuchMotor,
         ALCTuning::InProgressWithIssue, ALCTuning::SingleIssueRight},
        {Chair::NotEnoughMotor, Chair::Finished, ALCTuning::NotEnoughMotor, ALCTuning::Finished,
         ALCTuning::InProgressWithIssue, ALCTuning::SingleIssueLeft},
        {Chair::Finished, Chair::InProgress, ALCTuning::Finished, ALCTuning::InProgress, ALCTuning::InProgress,
         ALCTuning::NoIssues},
        {Chair::Finished, Chair::Finished, ALCTuning::Finished, ALCTuning::Finished, ALCTuning::Finished,
         ALCTuning::NoIssues},
        // A value the chair does not define counts as Finished.
        {7, 7, ALCTuning::Finished, ALCTuning::Finished, ALCTuning::Finished, ALCTuning::NoIssues},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.m1 << "/" << c.m2);
        ALCTuning tuning;
        // Both motors report 128, about half, so a motor that counts as Finished stands out by
        // showing 100. The slot is called directly, so no event loop is needed.
        tuning.onALCTuningStatusDataChanged(record(c.m1, c.m2, 128, 128));
        EXPECT_EQ(tuning.tuningStatusM1(), c.viewM1);
        EXPECT_EQ(tuning.tuningStatusM2(), c.viewM2);
        EXPECT_EQ(tuning.tuningStatus(), c.overall);
        EXPECT_EQ(tuning.issuesCategory(), c.category);
        // A finished motor shows its whole progress, whatever the record said.
        EXPECT_DOUBLE_EQ(tuning.tuningProgressM1(), c.viewM1 == ALCTuning::Finished ? 100.0 : 12800.0 / 255.0);
        EXPECT_DOUBLE_EQ(tuning.tuningProgressM2(), c.viewM2 == ALCTuning::Finished ? 100.0 : 12800.0 / 255.0);
    }
}

TEST(ALCTuning, ProgressIsAPercentageOfTheChairsByte)
{
    ALCTuning tuning;
    tuning.onALCTuningStatusDataChanged(record(Chair::InProgress, Chair::InProgress, 255, 128));
    EXPECT_DOUBLE_EQ(tuning.tuningProgressM1(), 100.0);
    // 128 * 100 / 255 is 50.196, which lies within the tolerance around 50.2.
    EXPECT_NEAR(tuning.tuningProgressM2(), 50.2, 0.01);
    tuning.onALCTuningStatusDataChanged(record(Chair::InProgress, Chair::InProgress, 0, 0));
    EXPECT_DOUBLE_EQ(tuning.tuningProgressM1(), 0.0);
}

TEST(ALCTuning, ResistanceIsRoundedToThousandthsOverTheWholeUnsignedRange)
{
    // The word holds the resistance in 65536ths, so the result is word * 1000 / 65536, rounded to
    // the nearest integer. 0x0A is 10 and gives 0.15, hence 0; 0x21 is 33 and gives 0.504, hence
    // 1. 0x0020C49C is 2147484, and times 1000 that is 2147484000, already above the largest
    // signed 32-bit value of 2147483647. The largest word gives 65536000, which still fits an int.
    const struct
    {
        uint32_t word;
        int thousandths;
    } cases[] = {
        {0, 0},
        {0x00010000u, 1000},        // 1.0
        {0x00008000u, 500},         // 0.5
        {0x0000000Au, 0},           // 0.00015 rounds down
        {0x00000021u, 1},           // 0.0005035 rounds up
        {0x00200000u, 32000},       // 32.0
        {0x0020C49Cu, 32768},       // just above 32.767: the product leaves 32 bits
        {0x00640000u, 100000},      // 100.0
        {0x80000000u, 32768000},    // read as unsigned, not as -32768
        {0xFFFFFFFFu, 65536000},    // the largest word
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ALCTuning::resistanceInThousandths(c.word), c.thousandths);
        ALCTuning tuning;
        Record r = record(Chair::InProgress, Chair::InProgress);
        r.m1EstimatedResistance = c.word;
        r.m2EstimatedResistance = c.word;
        // The same word goes through a whole record, to show that both motors use this conversion.
        tuning.onALCTuningStatusDataChanged(r);
        EXPECT_EQ(tuning.estimatedResistanceM1(), c.thousandths);
        EXPECT_EQ(tuning.estimatedResistanceM2(), c.thousandths);
    }
}

TEST(ALCTuning, StartsAndIsForcedBackToNotInTuningModeWithoutProgress)
{
    ALCTuning tuning;
    EXPECT_EQ(tuning.tuningStatus(), ALCTuning::NotInTuningMode);
    EXPECT_EQ(tuning.issuesCategory(), ALCTuning::NoIssues);
    // Leaves the initial state first, with an issue on M1 only and some progress on both motors,
    // so that the reset has something to undo.
    tuning.onALCTuningStatusDataChanged(record(Chair::NotEnoughSpeed, Chair::InProgress, 40, 90));
    ASSERT_EQ(tuning.issuesCategory(), ALCTuning::SingleIssueLeft);

    // The spies are attached after the record, so they count only what the reset announces.
    QSignalSpy status(&tuning, &ALCTuning::tuningStatusChanged);
    QSignalSpy progress(&tuning, &ALCTuning::tuningProgressM2Changed);
    tuning.forceNotInCalibrationModeState();
    EXPECT_EQ(tuning.tuningStatusM1(), ALCTuning::NotInTuningMode);
    EXPECT_EQ(tuning.tuningStatusM2(), ALCTuning::NotInTuningMode);
    EXPECT_EQ(tuning.tuningStatus(), ALCTuning::NotInTuningMode);
    EXPECT_EQ(tuning.issuesCategory(), ALCTuning::NoIssues);
    EXPECT_DOUBLE_EQ(tuning.tuningProgressM1(), 0.0);
    EXPECT_DOUBLE_EQ(tuning.tuningProgressM2(), 0.0);
    // Both motors change, but the overall status is announced just once.
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(progress.count(), 1);
    // Again: nothing changes, nothing is announced.
    tuning.forceNotInCalibrationModeState();
    EXPECT_EQ(status.count(), 1);
    EXPECT_EQ(progress.count(), 1);
}

TEST(ALCTuning, FollowsTheEngineSignalQueuedOnceTheEngineIsSet)
{
    KivoEngine engine; // never started: its signal only
    ALCTuning tuning;
    QSignalSpy engineChanged(&tuning, &ALCTuning::kivoEngineChanged);
    // The engine is null to begin with, so setting null is no change. The setter returns whether
    // it changed anything, and only the one real change below is announced.
    EXPECT_FALSE(tuning.set_kivoEngine(nullptr));
    EXPECT_TRUE(tuning.set_kivoEngine(&engine));
    EXPECT_FALSE(tuning.set_kivoEngine(&engine));
    EXPECT_EQ(engineChanged.count(), 1);

    // Both objects live in this thread, where an automatic connection would call the slot at once.
    // The status must stay unchanged until processEvents() delivers the record.
    emit engine.aLCTuningStatusDataChanged(record(Chair::InProgress, Chair::InProgress, 51, 51));
    EXPECT_EQ(tuning.tuningStatus(), ALCTuning::NotInTuningMode) << "the connection is queued";
    QCoreApplication::processEvents();
    EXPECT_EQ(tuning.tuningStatus(), ALCTuning::InProgress);
    // 51 * 100 / 255 is exactly 20, so the record arrived with its contents and not only as a
    // notification.
    EXPECT_DOUBLE_EQ(tuning.tuningProgressM1(), 20.0);
}
