// The log clear (with the statistics reset) and the clearing of the chair's
// parameter store on the simulated chair.
#include "WriteSession.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/LogAndStatisticsMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <gtest/gtest.h>

using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t ClearType = KivoComms::ClearParamStore::Type;
constexpr uint8_t StoreRefused = 0x31;

} // namespace

TEST(EngineStoreTasks, TheLogClearAsksFirstAndChecksTheChairsLogAfterwards)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    ASSERT_GT(session.chair->snapshot().logs[KivoComms::EventLog].size(), 0u);
    session.rig.engine().setCliMode(false);
    // No, then Yes twice.
    session.rig.answerDialogs({{1, 0, 0}});

    // Declined, the clear ends as cancelled, as a declined restore does.
    const Outcome declined = session.run([](KivoEngine* e) { return e->clearLog(); });
    EXPECT_FALSE(declined.result);
    EXPECT_EQ(declined.code, EngineError::OperationCancelled);
    EXPECT_EQ(session.chair->requestCount(KivoComms::ELClearLog::Type), 0u);
    EXPECT_GT(session.chair->snapshot().logs[KivoComms::EventLog].size(), 0u);

    // The chair did not take the clear: its log, read back, still has
    // entries, although the local logs went.
    session.chair->addFault(ChairFault::generalStatus(KivoComms::ELClearLog::Type, 1));
    std::size_t localAfter = 1;
    const Outcome kept = session.run([&localAfter](KivoEngine* e) {
        const bool ok = e->clearLog();
        localAfter = e->remoteSystem()->eventLog()->size();
        return ok;
    });
    EXPECT_FALSE(kept.result);
    EXPECT_EQ(kept.code, EngineError::GenericCommsError);
    EXPECT_EQ(localAfter, 0u);
    EXPECT_GT(session.chair->snapshot().logs[KivoComms::EventLog].size(), 0u);

    session.chair->clearFaults();
    const Outcome cleared = session.run([](KivoEngine* e) { return e->clearLog(); });
    EXPECT_TRUE(cleared.result) << cleared.code;
    EXPECT_TRUE(session.chair->snapshot().logs[KivoComms::EventLog].empty());
}

TEST(EngineStoreTasks, ClearingTheLogAndTheStatisticsAsksForEachReset)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    session.rig.engine().setCliMode(false);
    // The log goes unasked; the first reset is confirmed, the second declined.
    session.rig.answerDialogs({{0, 1}});
    const Outcome outcome = session.run([](KivoEngine* e) { return e->clearLogAndResetStats(true); });
    EXPECT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(session.chair->requestCount(KivoComms::ELClearLog::Type), 1u);
    EXPECT_EQ(session.rig.count(QStringLiteral("question ")), 2);
}

// The local program goes only once the chair has emptied its store.
TEST(EngineStoreTasks, TheStoreIsClearedLocallyOnlyAfterTheChairAcknowledged)
{
    const struct
    {
        const char* what;
        std::optional<ChairFault> fault;
        bool ok;
    } cases[] = {
        {"refused", ChairFault::programmingStatus(ClearType, StoreRefused), false},
        {"answered by a general status", ChairFault::generalStatus(ClearType, 1), false},
        {"acknowledged", std::nullopt, true},
    };
    WriteSession session;
    ASSERT_TRUE(session.begin());
    const std::size_t held = session.remote()->parameterSet()->parameters().size();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session.chair->clearFaults();
        if (c.fault)
            session.chair->addFault(*c.fault);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->clearParameterStore(); });
        EXPECT_EQ(outcome.result, c.ok);
        const auto set = session.remote()->parameterSet();
        ASSERT_TRUE(set);
        EXPECT_EQ(set->parameters().empty(), c.ok);
        if (!c.ok) {
            EXPECT_EQ(set->parameters().size(), held);
        }
        EXPECT_EQ(session.chair->store().directory().idObjects.empty(), c.ok);
    }

    // Without a chair's document there is nothing to clear.
    const Outcome none = session.run([](KivoEngine* e) {
        e->setRemoteSystem(nullptr);
        return e->clearParameterStore();
    });
    EXPECT_FALSE(none.result);
}
