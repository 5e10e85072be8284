// Starting the Bluetooth support service and the service-start-only mode.
#include "bluetooth/ManualClock.h"
#include "bluetooth/service/BluetoothServiceFunctions.h"
#include "bluetooth/service/BluetoothSupportService.h"
#include "bluetooth/service/SystemdServiceControl.h"

#include <QDBusConnection>

#include <gtest/gtest.h>

#include <deque>

using namespace KivoBluetooth;

namespace {

// A service manager that answers from a script: the status before the start,
// then one status per query after it (the last one repeats).
class FakeServiceControl : public ServiceControl
{
public:
    int openResult = 0;              // for QueryAndStart
    // Separate results let a test refuse the right to start while the right to query is still
    // granted, as the denied tests do.
    int queryOnlyOpenResult = 0;     // for Query
    int startResult = 0;
    // Reported until start() is called, and after it too while the after script is empty.
    ServiceStatus before{ServiceStatus::Stopped, 0, 0};
    // The last entry is never popped, so a script of one status describes a service that stays in
    // that state for good.
    std::deque<ServiceStatus> after; // after the start
    // Refused opens are recorded as well, so a test can compare the exact sequence of rights that
    // were asked for.
    std::vector<Access> opens;
    int starts = 0;
    int closes = 0;
    bool failQueries = false;

    int open(Access access) override
    {
        opens.push_back(access);
        return access == Access::Query ? queryOnlyOpenResult : openResult;
    }
    int query(ServiceStatus& status) override
    {
        // A failed query leaves status as the caller passed it, so the return code alone tells
        // that nothing was read.
        if (failQueries)
            return 6;
        // The switch from before to after depends on starts, not on the result of the start. A
        // service started by other means is therefore simulated by changing before.
        if (starts == 0 || after.empty()) {
            status = before;
            return 0;
        }
        status = after.front();
        // With {StartPending, Running} the first query returns StartPending and drops it; the
        // second and later ones return Running.
        if (after.size() > 1)
            after.pop_front();
        return 0;
    }
    int start() override
    {
        // Counted even when startResult is an error, so starts tells how often a start was tried,
        // not how often it worked.
        ++starts;
        return startResult;
    }
    void close() override { ++closes; }
};

// Plays the step that asks for elevation: accept is the answer, and whenLaunched is what the
// elevated copy would do to the service.
class FakeElevatedStarter : public ElevatedStarter
{
public:
    bool accept = false;
    int launches = 0;
    std::function<void()> whenLaunched;
    bool launch() override
    {
        ++launches;
        // The callback runs before launch() returns, so the caller already finds its effect when
        // it reads the service state afterwards. A declined launch is counted but has no effect.
        if (accept && whenLaunched)
            whenLaunched();
        return accept;
    }
};

// The service is built from the three fakes above it, so they must stay declared first: members
// are initialised in declaration order. Tests set up the fakes after construction, which works
// because the service consults them during start().
class SupportService : public ::testing::Test
{
protected:
    FakeServiceControl control;
    ManualClock clock;
    FakeElevatedStarter elevated;
    BluetoothSupportService service{control, clock, elevated};

    // The check point stays 0 and the only status repeats, so the service never shows progress and
    // only the wait hint decides how long start() polls.
    void pendingForever(quint32 waitHint)
    {
        control.after = {ServiceStatus{ServiceStatus::StartPending, 0, waitHint}};
    }
};

} // namespace

// The argument of start() tells whether elevation may be used. A service that already runs needs
// neither a start nor a wait.
TEST_F(SupportService, ARunningServiceIsTrueWithoutAStart)
{
    control.before = {ServiceStatus::Running, 0, 0};
    EXPECT_TRUE(service.start(true));
    EXPECT_EQ(control.starts, 0);
    EXPECT_TRUE(clock.sleeps().isEmpty());
    // Each open must be paired with a close, also on the path that returns early.
    EXPECT_EQ(control.closes, static_cast<int>(control.opens.size()));
}

// A start that was pending before the call is not waited for, even with a hint of 30000 ms: there
// is no sleep and no second start.
TEST_F(SupportService, AStartAlreadyPendingIsFalseAtOnce)
{
    control.before = {ServiceStatus::StartPending, 1, 30000};
    EXPECT_FALSE(service.start(true));
    EXPECT_EQ(control.starts, 0);
    EXPECT_TRUE(clock.sleeps().isEmpty());
}

// The four queries after the start see three pending states and then Running, which gives three
// sleeps. A tenth of the 3000 ms hint would be 300 ms, so the lower limit of 1000 ms applies.
TEST_F(SupportService, AStoppedServiceIsStartedAndWaitedForWhileItProgresses)
{
    // Running at the end with check point and wait hint 0, as a service reports once it is up.
    control.after = {ServiceStatus{ServiceStatus::StartPending, 1, 3000}, ServiceStatus{ServiceStatus::StartPending, 2, 3000},
                     ServiceStatus{ServiceStatus::StartPending, 3, 3000}, ServiceStatus{ServiceStatus::Running, 0, 0}};
    EXPECT_TRUE(service.start(false));
    EXPECT_EQ(control.starts, 1);
    EXPECT_EQ(clock.sleeps(), (QVector<int>{1000, 1000, 1000}));
}

// A hint of 0 still allows one poll of 1000 ms, and the state read after it counts before the wait
// is given up.
TEST_F(SupportService, AServiceThatComesUpAfterOnePollRuns)
{
    control.after = {ServiceStatus{ServiceStatus::StartPending, 0, 0}, ServiceStatus{ServiceStatus::Running, 0, 0}};
    EXPECT_TRUE(service.start(false));
    EXPECT_EQ(clock.sleeps(), QVector<int>{1000});
}

// Leaving the pending state ends the wait, but only Running counts as success.
TEST_F(SupportService, AStartThatEndsStoppedIsFalse)
{
    control.after = {ServiceStatus{ServiceStatus::StartPending, 1, 2000}, ServiceStatus{ServiceStatus::Stopped, 0, 0}};
    EXPECT_FALSE(service.start(false));
}

// The give-up test is strictly more than the hint. For 5000 ms, five polls of 1000 ms reach
// exactly 5000 and a sixth is needed. For 200000 ms the tenth is cut to 10000, so 20 polls reach
// the hint and the 21st passes it.
TEST_F(SupportService, AStalledStartPollsAtATenthOfItsWaitHintThenGivesUp)
{
    struct Case
    {
        quint32 waitHint;
        int poll;
        int polls;
    };
    // Polls at a tenth of the hint, 1 to 10 s, until more than the hint passed without progress.
    const Case cases[] = {{0, 1000, 1}, {5000, 1000, 6}, {30000, 3000, 11}, {200000, 10000, 21}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.waitHint);
        // Each case needs its own control and clock, because the start count and the recorded
        // sleeps would otherwise carry over from the case before.
        FakeServiceControl stalled;
        stalled.after = {ServiceStatus{ServiceStatus::StartPending, 0, c.waitHint}};
        ManualClock ticks;
        BluetoothSupportService starter(stalled, ticks, elevated);
        EXPECT_FALSE(starter.start(false));
        // This QVector constructor takes the count first and the value second: polls entries, each
        // equal to poll.
        EXPECT_EQ(ticks.sleeps(), QVector<int>(c.polls, c.poll));
    }
}

TEST_F(SupportService, TheTickCountMayWrapDuringTheWait)
{
    // The clock begins 4096 ms before 2^32, so the fifth sleep of 1000 ms carries a 32-bit tick
    // count past its end. The six polls are the same as for a 5000 ms hint without a wrap, so
    // elapsed time must come out right across it.
    ManualClock nearWrap(0xFFFFF000LL);
    pendingForever(5000);
    BluetoothSupportService starter(control, nearWrap, elevated);
    EXPECT_FALSE(starter.start(false));
    EXPECT_EQ(nearWrap.sleeps(), QVector<int>(6, 1000));
}

// Without permission to elevate, a denied open is followed by a second one that asks for the query
// right alone. The result then says whether the service runs anyway, not whether this call started
// it.
TEST_F(SupportService, DeniedWithoutElevationReportsWhetherItRunsWithQueryRightsOnly)
{
    for (const quint32 state : {quint32(ServiceStatus::Running), quint32(ServiceStatus::Stopped)}) {
        SCOPED_TRACE(state);
        FakeServiceControl denied;
        denied.openResult = ServiceControl::AccessDenied;
        denied.before = {state, 0, 0};
        BluetoothSupportService starter(denied, clock, elevated);
        EXPECT_EQ(starter.start(false), state == ServiceStatus::Running);
        // The order matters here: the full rights are tried first, and the weaker ones only after
        // the denial.
        EXPECT_EQ(denied.opens, (std::vector<ServiceControl::Access>{ServiceControl::Access::QueryAndStart,
                                                                      ServiceControl::Access::Query}));
        EXPECT_EQ(denied.starts, 0);
    }
    EXPECT_EQ(elevated.launches, 0);
}

TEST_F(SupportService, DeniedWithElevationLaunchesTheStarterAndReadsTheOutcome)
{
    // Only the open with start rights is denied; queryOnlyOpenResult stays 0, so the state can
    // still be read after the launch.
    control.openResult = ServiceControl::AccessDenied;
    // The user declines: nothing runs, the service stays stopped.
    EXPECT_FALSE(service.start(true));
    EXPECT_EQ(elevated.launches, 1);

    // The user agrees: the elevated copy starts the service.
    elevated.accept = true;
    // The lambda changes before and not after, because the start does not go through this control:
    // its starts stays 0 and query() keeps answering from before.
    elevated.whenLaunched = [this] { control.before = {ServiceStatus::Running, 0, 0}; };
    EXPECT_TRUE(service.start(true));
    // The earlier refusal is not remembered: a new call to start() asks again.
    EXPECT_EQ(elevated.launches, 2);
}

TEST_F(SupportService, AStartRefusedForRightsCountsAsDenied)
{
    // Here the open succeeds and the denial comes from start() itself. It must lead to the same
    // elevation step, and since accept is false the call ends as false.
    control.startResult = ServiceControl::AccessDenied;
    EXPECT_FALSE(service.start(true));
    EXPECT_EQ(elevated.launches, 1);
}

// An error other than AccessDenied is final: it gives false without an elevation request, even
// where start(true) would allow one.
TEST_F(SupportService, FailuresReadAsFalse)
{
    FakeServiceControl failedOpen;
    failedOpen.openResult = 1060;
    // isRunning() is checked on this control too, so the query-only open has to fail as well.
    failedOpen.queryOnlyOpenResult = 1060;
    EXPECT_FALSE(BluetoothSupportService(failedOpen, clock, elevated).start(true));
    EXPECT_FALSE(BluetoothSupportService(failedOpen, clock, elevated).isRunning());
    EXPECT_EQ(elevated.launches, 0);

    FakeServiceControl failedStart;
    failedStart.startResult = 1058;
    EXPECT_FALSE(BluetoothSupportService(failedStart, clock, elevated).start(false));

    FakeServiceControl failedQuery;
    failedQuery.failQueries = true;
    EXPECT_FALSE(BluetoothSupportService(failedQuery, clock, elevated).start(false));
    // A state that can't be read ends the call before any start is tried.
    EXPECT_EQ(failedQuery.starts, 0);
}

// The argument right after the program name must match in full, with the same case and no extra
// blanks or value. Arguments behind it are ignored, and a list without that position, even an
// empty one, gives false.
TEST(StartBtServiceMode, OnlyTheExactFirstArgumentSelectsIt)
{
    struct Case
    {
        QStringList arguments;
        bool selected;
    };
    const Case cases[] = {
        {{"kivostudio", "--start-bt-service"}, true},
        {{"kivostudio", "--start-bt-service", "extra"}, true},
        {{"kivostudio", "chair.kci", "--start-bt-service"}, false},
        {{"kivostudio", "--start-bt-service=1"}, false},
        {{"kivostudio", "--START-BT-SERVICE"}, false},
        {{"kivostudio", " --start-bt-service"}, false},
        {{"kivostudio"}, false},
        {{}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(isStartBtServiceMode(c.arguments), c.selected);
    }
}

// A reloading unit still counts as running and a failed one as stopped. A state name with no
// mapping yields 0.
TEST(SystemdServiceControl, ActiveStatesMapToServiceStates)
{
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("active")), ServiceStatus::Running);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("reloading")), ServiceStatus::Running);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("activating")), ServiceStatus::StartPending);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("deactivating")), ServiceStatus::StopPending);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("inactive")), ServiceStatus::Stopped);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("failed")), ServiceStatus::Stopped);
    EXPECT_EQ(SystemdServiceControl::stateForActiveState(QStringLiteral("maintenance")), 0u);
}

TEST(SystemdServiceControl, WithoutASystemBusTheServiceReadsAsNotRunning)
{
    // The socket path does not exist, so the connection fails on any machine and the real system
    // bus is never involved.
    const QDBusConnection noBus = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=/nonexistent/kivo-test-system-bus"), QStringLiteral("kivo-no-system-bus"));
    // Asserted rather than expected, since the checks below mean nothing on a live connection.
    ASSERT_FALSE(noBus.isConnected());
    SystemdServiceControl control(noBus);
    ManualClock clock;
    FakeElevatedStarter elevated;
    BluetoothSupportService service(control, clock, elevated);
    EXPECT_FALSE(service.isRunning());
    EXPECT_FALSE(service.start(true));
    // A missing bus must not look like a denial, or start(true) would ask the user for elevation
    // that can't help.
    EXPECT_EQ(elevated.launches, 0);
    ServiceStatus status;
    // The control itself reports the failure through non-zero codes; the service above turns them
    // into false.
    EXPECT_NE(control.query(status), 0);
    EXPECT_NE(control.start(), 0);
}
