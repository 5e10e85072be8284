/*
 * Drives the chain of rename, reboot and search by feeding it the result of each task and checking
 * the step it asks for next. The steps come in the same order whatever the results are, and
 * success is judged at the end from the rename and the search. Results that arrive outside the
 * running chain must be ignored.
 */
#include "gui/mainwindow/FriendlyNameSequence.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Runs the chain with the three tasks' results; returns the steps asked for.
std::vector<int> run(FriendlyNameSequence& sequence, bool renamed, bool rebooted, bool found)
{
    sequence.start();
    // A braced list is evaluated from left to right, so the three results are sure to arrive in
    // the chain's order.
    return {sequence.advance(renamed), sequence.advance(rebooted), sequence.advance(found)};
}

} // namespace

TEST(FriendlyNameSequence, EveryResultAdvancesAndOnlyRenameAndSearchDecide)
{
    struct Case
    {
        bool renamed;
        bool rebooted;
        bool found;
        bool succeeded;
    };
    // A failed reboot alone does not spoil the outcome: once the chair is found again, a
    // successful rename counts.
    const Case cases[] = {
        {true, true, true, true},
        // A failed rename stays failed, however well the chair is found again.
        {false, true, true, false},
        {false, false, true, false},
        {true, false, true, true},
        {true, true, false, false},
        {false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.renamed << c.rebooted << c.found);
        FriendlyNameSequence sequence;
        const std::vector<int> steps = run(sequence, c.renamed, c.rebooted, c.found);
        EXPECT_EQ(steps, (std::vector<int>{FriendlyNameSequence::Next_Reboot, FriendlyNameSequence::Next_Rescan,
                                           FriendlyNameSequence::Next_Report}));
        EXPECT_TRUE(sequence.finished());
        EXPECT_EQ(sequence.succeeded(), c.succeeded);
    }
}

TEST(FriendlyNameSequence, ResultsBeforeTheStartOrAfterTheReportChangeNothing)
{
    FriendlyNameSequence sequence;
    QSignalSpy changed(&sequence, &FriendlyNameSequence::stepChanged);
    EXPECT_EQ(sequence.advance(true), FriendlyNameSequence::Next_Nothing);
    EXPECT_FALSE(sequence.started());
    EXPECT_FALSE(sequence.succeeded());
    EXPECT_EQ(changed.count(), 0);
    run(sequence, true, true, true);
    EXPECT_EQ(sequence.step(), 3);
    EXPECT_EQ(sequence.advance(false), FriendlyNameSequence::Next_Nothing);
    // A finished sequence can't be started again; step and result stay as they were.
    sequence.start();
    EXPECT_EQ(sequence.step(), 3);
    EXPECT_TRUE(sequence.succeeded());
}
