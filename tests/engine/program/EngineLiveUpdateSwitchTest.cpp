// The live-update switch and the user-function status the heartbeat
// handling asks for.
#include "tests/engine/EngineRig.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/ChairServiceChairSide.h"
#include "comms/messages/ChairServiceMessages.h"

#include <gtest/gtest.h>

using namespace KivoComms;

namespace {

// Sets just the two numbers these tests vary, the diagnostics interface version and the write
// version. The caller shares ownership, so a test can still change the record after the engine has
// it.
std::shared_ptr<Kivo::Connection> record(int32_t writeVersion, uint8_t diagnostics = 2)
{
    auto version = std::make_shared<Kivo::InterfaceVersionRecord>();
    version->diagnostics = diagnostics;
    auto connection = std::make_shared<Kivo::Connection>();
    connection->version = std::make_shared<Kivo::Version>(version);
    connection->writeVersion = writeVersion;
    return connection;
}

// The set holds no parameters, so none can be dirty or invalid. With forcedModified the set's own
// flag says modified all the same.
std::shared_ptr<Kivo::System> systemWithSet(bool forcedModified = false)
{
    auto system = Kivo::System::create();
    auto set = Kivo::ParameterSet::createEmpty();
    set->setModified(forcedModified);
    system->setParameterSet(set);
    return system;
}

class LiveUpdateSwitch : public ::testing::Test
{
protected:
    LiveUpdateSwitch()
    {
        // The direct connection writes the log line in the emitting thread before the signal
        // returns, so the counts are up to date when runTask comes back. A queued one could still
        // be waiting when a test reads them.
        QObject::connect(&rig.engine(), &KivoEngine::statusChanged, &rig.engine(),
                         [this] { rig.record(QStringLiteral("statusChanged")); }, Qt::DirectConnection);
    }

    // The result is the task's, not the switch's new position: a refused request to switch on can
    // return true and leave live update off, so the tests ask liveUpdateEnabled() as well. The
    // engine takes mute before on, the reverse of this helper.
    bool setLiveUpdate(bool on, bool mute = false)
    {
        bool result = false;
        rig.runTask([&](KivoEngine* e) { result = e->setLiveUpdate(mute, on); });
        return result;
    }

    EngineRig rig;
};

} // namespace

TEST_F(LiveUpdateSwitch, AnUnknownWriteVersionKeepsItOffAfterOneNotification)
{
    rig.engine().setCliMode(false);
    rig.answerDialogs({});
    rig.engine().setRemoteSystem(systemWithSet());
    rig.engine().setConnectionRecord(record(2));
    ASSERT_TRUE(setLiveUpdate(true));
    ASSERT_TRUE(rig.engine().liveUpdateEnabled());

    // The record is changed in place while live update is on, and no setter tells the engine. The
    // next request to switch on has to find the 0 by itself.
    rig.engine().connectionRecord()->writeVersion = 0;
    // The switch-on above has already signalled, so the later count is compared with this one. The
    // request that finds version 0 turns live update off, and that single change gives seen + 1.
    const int seen = rig.count(QStringLiteral("statusChanged"));
    EXPECT_TRUE(setLiveUpdate(true));
    EXPECT_FALSE(rig.engine().liveUpdateEnabled());
    EXPECT_EQ(rig.count(QStringLiteral("notification ")), 1);
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), seen + 1);

    // Muted: no notification.
    EXPECT_TRUE(setLiveUpdate(true, true));
    EXPECT_EQ(rig.count(QStringLiteral("notification ")), 1);
}

TEST_F(LiveUpdateSwitch, OnlyAChangeOfStateIsSignalled)
{
    rig.engine().setRemoteSystem(systemWithSet());
    rig.engine().setConnectionRecord(record(3));
    // Off to off signals nothing, off to on makes 1, on to on stays at 1 and on to off makes 2:
    // the count follows transitions, not calls.
    EXPECT_TRUE(setLiveUpdate(false));
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), 0);
    EXPECT_TRUE(setLiveUpdate(true));
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), 1);
    EXPECT_TRUE(setLiveUpdate(true));
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), 1);
    EXPECT_TRUE(setLiveUpdate(false));
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), 2);
}

TEST_F(LiveUpdateSwitch, AModifiedSetIsRefusedWithOneLineAndAMissingOneFailsTheTask)
{
    LogCapture log(QStringList{QStringLiteral("log.engine")});
    rig.engine().setConnectionRecord(record(2));
    // The set is flagged modified but has no parameter to blame, so the refusal logs its general
    // line and no line per parameter. The task itself still succeeds.
    rig.engine().setRemoteSystem(systemWithSet(true));
    EXPECT_TRUE(setLiveUpdate(true));
    EXPECT_FALSE(rig.engine().liveUpdateEnabled());
    EXPECT_EQ(rig.count(QStringLiteral("statusChanged")), 0);
    const QStringList warnings = log.messages(QtWarningMsg);
    EXPECT_EQ(warnings.filter(QStringLiteral("live update not set due to invalid or dirty parameters")).size(), 1);
    EXPECT_TRUE(warnings.filter(QStringLiteral("dirty parameter: ")).isEmpty());
    EXPECT_TRUE(warnings.filter(QStringLiteral("invalid parameter: ")).isEmpty());

    // First no set in the document, then no document at all: here the task returns false, where
    // the modified set above gave true.
    rig.engine().setRemoteSystem(Kivo::System::create());
    EXPECT_FALSE(setLiveUpdate(true));
    rig.engine().setRemoteSystem(nullptr);
    EXPECT_FALSE(setLiveUpdate(true));
    EXPECT_FALSE(rig.engine().liveUpdateEnabled());
}

TEST_F(LiveUpdateSwitch, UserFunctionStatusNeedsNapi11AtVersion3AndDiagnostics2)
{
    struct Case
    {
        const char* name;
        uint8_t diagnostics;
        uint8_t napiVersion;
        bool withNode;
        bool supported;
    };
    // Both versions are minimums: 3 and 4 pass for the NAPI, 2 and 3 for the diagnostics.
    // Diagnostics 255 means absent and must give false, which a bare comparison with 2 would get
    // wrong, as 255 is greater.
    const Case cases[] = {
        {"supported", 2, 3, true, true},
        {"newer", 3, 4, true, true},
        {"napi version 2", 2, 2, true, false},
        {"diagnostics 1", 1, 3, true, false},
        {"diagnostics absent", 255, 3, true, false},
        {"no main node", 2, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto system = Kivo::System::create();
        if (c.withNode) {
            auto node = KivoTest::node(1, 1001, 10);
            node->setNapiData(std::make_shared<const Kivo::NodeNapis>(
                Kivo::NodeNapis{{Blobs::NapiData{Blobs::NapiName(11), c.napiVersion}}}));
            system->addNode(node);
        }
        rig.engine().setRemoteSystem(system);
        rig.engine().setConnectionRecord(record(2, c.diagnostics));
        EXPECT_EQ(rig.engine().supportsUserFunctionStatus(), c.supported);
    }
    rig.engine().setConnectionRecord(nullptr);
    EXPECT_FALSE(rig.engine().supportsUserFunctionStatus());
}

TEST(EngineUserFunctionStatus, TheChairsValueOr1WhenNoneCame)
{
    EngineRig rig(false);
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
    HeartbeatReply heartbeat;
    heartbeat.activeUserFunction = 4;
    chair->setHeartbeat(heartbeat);
    ASSERT_TRUE(rig.startWith(chair));
    // Both start at -1, which is neither expected answer, so a task that did not run cannot pass.
    // The heartbeat names function 4 as active: asking for 4 gives 1, asking for 5 gives 0.
    int32_t active = -1;
    int32_t other = -1;
    rig.runTask([&](KivoEngine* e) {
        active = e->userFunctionStatus(4);
        other = e->userFunctionStatus(5);
    });
    EXPECT_EQ(active, 1);
    EXPECT_EQ(other, 0);

    chair->addFault(KivoChairSim::ChairFault::replyInstead(RequestUserFunctionStatus::Type,
                                                           ReplyUserFunctionStatus::Type,
                                                           encodeReply(ReplyUserFunctionStatus())));
    // Function 5 gave 0 a moment ago, so the 1 is the engine's default for a reply that brings no
    // status.
    int32_t empty = -1;
    rig.runTask([&](KivoEngine* e) { empty = e->userFunctionStatus(5); });
    EXPECT_EQ(empty, 1);
}

TEST(EngineUserFunctionStatus, TheHeartbeatAsksOnlyWhenTheActiveFunctionChangesOrIsFlagged)
{
    EngineRig rig(false);
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
    ASSERT_TRUE(rig.startWith(chair));
    auto system = Kivo::System::create();
    auto node = KivoTest::node(1, 1001, 10);
    node->setNapiData(
        std::make_shared<const Kivo::NodeNapis>(Kivo::NodeNapis{{Blobs::NapiData{Blobs::NapiName(11), 3}}}));
    system->addNode(node);
    system->setParameterSet(Kivo::ParameterSet::createEmpty());
    rig.engine().setRemoteSystem(system);
    rig.engine().setConnectionRecord(record(2, 2));

    struct Beat
    {
        bool valid;
        int function;
        bool refresh;
        std::size_t asked;
    };
    // The last number is the chair's running total. The first 3 is new and asks (1), its repeat
    // does not; 4 asks (2), and again when flagged (3). The invalid beat asks nothing in spite of
    // its flag, and its 5 is not remembered, so the final 4 is no change and the total stays 3.
    const Beat beats[] = {
        {true, 3, false, 1}, {true, 3, false, 1}, {true, 4, false, 2},
        {true, 4, true, 3},  {false, 5, true, 3}, {true, 4, false, 3},
    };
    for (const Beat& b : beats) {
        HeartbeatStateInfo state;
        state.activeFunctionValid = b.valid;
        state.activeUserFunction = b.function;
        state.userFunctionRefresh = b.refresh;
        rig.runTask([state](KivoEngine* e) { e->newHeartbeatData(state, false, false); });
        EXPECT_EQ(chair->requestCount(RequestUserFunctionStatus::Type), b.asked);
    }
    EXPECT_EQ(rig.engine().lastActiveUserFunction(), 4);
}
