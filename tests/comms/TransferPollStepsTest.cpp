#include "VirtualLinkClock.h"

#include "comms/link/TransferPollSteps.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

using namespace KivoComms;
using std::chrono::microseconds;
using std::chrono::milliseconds;

namespace {

// Real time stood in for: each wait for the medium takes the scripted time
// and then reports the medium's signal, or runs the whole wait out.
class ScriptedMediumClock : public LinkClock
{
public:
    struct Wait
    {
        microseconds signalAfter; // negative: no signal, the wait runs out
    };

    TimePoint now() const override { return m_now; }
    void sleepFor(milliseconds duration) override { m_now += duration; }
    void waitFor(std::condition_variable&, std::unique_lock<std::mutex>&, milliseconds duration) override
    {
        m_now += duration;
    }
    bool waitForMedium(microseconds duration, const std::function<void()>&,
                       const std::function<bool(microseconds)>& mediumWait) override
    {
        offered.push_back(duration);
        const bool signalled = mediumWait(duration);
        const Wait wait = script.empty() ? Wait{microseconds(-1)} : script.front();
        if (!script.empty())
            script.pop_front();
        const bool early = signalled && wait.signalAfter.count() >= 0 && wait.signalAfter < duration;
        m_now += early ? wait.signalAfter : duration;
        return early;
    }

    std::deque<Wait> script;
    std::vector<microseconds> offered;

private:
    TimePoint m_now{std::chrono::hours(1)};
};

const TransferPollSteps::MediumWait signals = [](microseconds) { return true; };

} // namespace

TEST(TransferPollSteps, OnlyAStepThatRanOutCounts)
{
    ScriptedMediumClock clock;
    clock.script = {{microseconds(3000)}, {microseconds(2000)}, {microseconds(-1)}, {microseconds(-1)}};
    TransferPollSteps steps(clock, 10);
    uint32_t elapsedMs = 0;

    steps.wait(elapsedMs, signals); // the medium at 3 ms
    EXPECT_EQ(elapsedMs, 0u);
    steps.wait(elapsedMs, signals); // again at 5 ms: still the first step
    EXPECT_EQ(elapsedMs, 0u);
    steps.wait(elapsedMs, signals); // the first step runs out at 10 ms
    EXPECT_EQ(elapsedMs, 10u);
    steps.wait(elapsedMs, signals); // a whole second step
    EXPECT_EQ(elapsedMs, 20u);
    EXPECT_EQ(clock.offered, (std::vector<microseconds>{milliseconds(10), milliseconds(7), milliseconds(5),
                                                       milliseconds(10)}))
        << "an early wake-up finishes the same step, never a new one";
}

TEST(TransferPollSteps, StepOverdueAtTheWaitCountsWithoutWaiting)
{
    ScriptedMediumClock clock;
    clock.script = {{microseconds(1000)}};
    TransferPollSteps steps(clock, 10);
    uint32_t elapsedMs = 0;
    steps.wait(elapsedMs, signals);
    clock.sleepFor(milliseconds(25)); // the transfer was busy past the step's end
    steps.wait(elapsedMs, signals);
    EXPECT_EQ(elapsedMs, 10u);
    EXPECT_EQ(clock.offered.size(), 1u);
}

TEST(TransferPollSteps, HandMovedClockRunsEveryStepOutWithoutAskingTheMedium)
{
    auto clock = std::make_shared<VirtualLinkClock>();
    TransferPollSteps steps(*clock, 10);
    uint32_t elapsedMs = 0;
    bool asked = false;
    for (int i = 0; i < 3; ++i)
        steps.wait(elapsedMs, [&asked](microseconds) { return asked = true; });
    EXPECT_EQ(elapsedMs, 30u);
    EXPECT_EQ(clock->msSinceStart(clock->now()), 30);
    EXPECT_FALSE(asked);
}
