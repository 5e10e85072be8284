// The diagnostics reads, the statistics reset, the log clear and the chair
// configuration slots against the simulated chair.
#include "tests/engine/ConnectedChair.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"


#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/LogAndStatisticsMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <gtest/gtest.h>

#include <algorithm>

using KivoChairSim::ChairFault;
using KivoChairSim::ChairProfile;
using KivoChairSim::SimulatedChair;

namespace {

// Builds a log record that differs from its neighbours only in its code. The node address is fixed
// at 1 and the other fields keep their defaults, so the tests can identify an entry by code alone.
KivoComms::EventRecord event(uint8_t code)
{
    KivoComms::EventRecord record;
    record.nodeName.address = 1;
    record.code = code;
    return record;
}

// Holds the request helpers shared by the tests below. ConnectedChair is inherited as protected,
// so begin(), run(), requests() and settle() are used directly in a test body. A test must call
// begin() before it looks at the remote system or the chair's requests.
class EngineDiagnostics : public ::testing::Test, protected ConnectedChair
{
protected:
    // The number of statistic ids in each request of that type.
    std::vector<int> idCounts(uint8_t type, size_t from = 0) const
    {
        std::vector<int> counts;
        // The first payload byte is taken as the id count. An empty payload gives -1, because
        // front() on an empty vector is undefined, and -1 can't be mistaken for a real chunk size
        // in the comparisons.
        for (const auto& request : requests(type, from))
            counts.push_back(request.payload.empty() ? -1 : request.payload.front());
        return counts;
    }

    // Parameter writes (either write version) of the blob 0xC00001, prefix 1.
    std::vector<SimulatedChair::Request> stampWrites(size_t from) const
    {
        // The prefix byte comes first, then the parameter id from its high byte down: prefix 1 and
        // 0xC00001 give 01 C0 00 01. The sequence is searched for anywhere in the payload, so the
        // header lengths of the two write versions don't matter.
        const KivoComms::ByteVector id{0x01, 0xC0, 0x00, 0x01};
        std::vector<SimulatedChair::Request> found;
        for (uint8_t type : {KivoComms::WriteParams::Type, KivoComms::WriteParamsV2::Type})
            for (const auto& request : requests(type, from))
                if (std::search(request.payload.begin(), request.payload.end(), id.begin(), id.end())
                    != request.payload.end())
                    found.push_back(request);
        // The matches are grouped by write type, not by the time they were sent, so front() is the
        // earliest write only when a single version was used.
        return found;
    }
};

// Reduces a log to its codes in stored order, which lets a test check both content and ordering
// with one comparison.
std::vector<int> codesOf(const Container<Kivo::SystemLog>& log)
{
    std::vector<int> codes;
    for (const auto& entry : log.snapshot())
        codes.push_back(entry->record().code);
    return codes;
}

} // namespace

TEST_F(EngineDiagnostics, ReadDiagnosticsStoresKnownErrorsAndTheEventLogNewestFirstRunningMuted)
{
    ChairProfile profile = withFeatures(1, 2);
    // Only the first error is expected in activeErrors, at address 1. The second is there to show
    // that an error the engine doesn't recognise is left out.
    profile.errors = {{3, 1, 1}, {4, 0, 77}};
    // The chair holds 10, 11, 12 and the engine must present 12, 11, 10, so this order has to
    // differ from its own reverse for the check to mean anything.
    profile.logs[KivoComms::EventLog] = {event(10), event(11), event(12)};
    profile.logs[KivoComms::ErrorLog] = {event(20)};
    ASSERT_TRUE(begin(profile));
    // In each row the flag afterwards equals the flag beforehand, whatever the argument. The first
    // row matters most: an unmuted engine asked to run muted must end unmuted again.
    const struct
    {
        bool mutedBefore;
        bool argument;
        bool mutedAfter;
    } cases[] = {{false, true, false}, {true, false, true}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mutedBefore << " " << c.argument);
        // The rig's log keeps growing across the cases, so its length marks where the lines of
        // this case begin.
        const size_t before = rig.log().size();
        // Starts as the opposite of the expected value, so the check fails if the task never gets
        // to assign it.
        bool mutedAfter = !c.mutedAfter;
        const Outcome outcome = run([&](KivoEngine* e) {
            e->setMuted(c.mutedBefore);
            const bool ok = e->readDiagnostics(c.argument);
            // The flag has to be sampled before the next line clears it, which is done so that no
            // case leaves the engine muted.
            mutedAfter = e->muted();
            e->setMuted(false);
            return ok;
        });
        ASSERT_TRUE(outcome.result) << outcome.code;
        EXPECT_EQ(mutedAfter, c.mutedAfter);
        const auto log = rig.log();
        EXPECT_TRUE(std::none_of(log.begin() + long(before), log.end(),
                                 [](const QString& line) { return line.startsWith("progressStart"); }));
    }
    // Three reads have run by now, yet one error and three events are expected: a new read
    // replaces the stored entries and doesn't add to them.
    const auto errors = remote()->activeErrors()->snapshot();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors.front()->address(), 1);
    EXPECT_EQ(codesOf(*remote()->eventLog()), (std::vector<int>{12, 11, 10}));
    // The error log is read by a task that readDiagnostics queues, so it may not be there when
    // run() returns. Without settling first the next check would race that task.
    settle();
    EXPECT_EQ(codesOf(*remote()->errorLog()), (std::vector<int>{20}));
    EXPECT_TRUE(remote()->diagnosticsReadTime().isValid());
}

TEST_F(EngineDiagnostics, OnlyLogFeatureVersionTwoQueuesTheConfigurationLog)
{
    // This is the literal text logged when the read is queued, including its arguments and
    // priority. A change to any of these in the engine's call needs the same change here.
    const QString configurationLine = QStringLiteral(
        "ENQUEUE_IN_ENGINE_X macro: this->readLog(true, KivoComms::TypeOfLog::ConfigurationLog) [QueuePriority::REFRESH]");
    // Version 3 is included to show that the condition is an exact match: a test for version 2 or
    // above would pass for 1 and 2 but fail here.
    for (uint8_t version : {1, 2, 3}) {
        SCOPED_TRACE(int(version));
        // Each version gets its own chair, since the features are part of the profile given to
        // begin(). The fixture's own connection stays unused in this test.
        ConnectedChair local;
        LogCapture logs("log.engine");
        ASSERT_TRUE(local.begin(withFeatures(1, version)));
        ASSERT_TRUE(local.run([](KivoEngine* e) { return e->readDiagnostics(true); }).result);

        // Both the log lines and the uploads are counted after the queued reads have had time to
        // run.
        local.settle();
        const bool expected = version == 2;
        EXPECT_EQ(logs.count(configurationLine), expected ? 1 : 0);
        EXPECT_EQ(logs.count(QStringLiteral("ENQUEUE_IN_ENGINE_X macro: this->readLog(true, "
                                            "KivoComms::TypeOfLog::ErrorLog) [QueuePriority::REFRESH]")),
                  1);
        std::vector<int> logTypes;
        for (const auto& request : local.requests(KivoComms::ELUploadRequest::Type))
            logTypes.push_back(request.payload.at(0));
        // The event log, type 2, comes first because readDiagnostics reads it itself. The error
        // log, type 1, and the configuration log, type 3, follow from the queue.
        EXPECT_EQ(logTypes, expected ? (std::vector<int>{2, 1, 3}) : (std::vector<int>{2, 1}));
    }
}

TEST_F(EngineDiagnostics, AFailedEventLogReadKeepsTheNewErrorsAmongTheEvents)
{
    ASSERT_TRUE(begin());
    chair->addFault(ChairFault::generalStatus(KivoComms::ELUploadRequest::Type, 1));
    const Outcome outcome = run([](KivoEngine* e) { return e->readDiagnostics(false); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::GenericCommsError);
    // The errors are fetched before the event log, so the failed upload comes too late to lose
    // them, and the one active error also appears in events().
    EXPECT_EQ(remote()->activeErrors()->size(), 1u);
    EXPECT_EQ(remote()->events()->size(), 1u);
}

TEST_F(EngineDiagnostics, ALogOfAnotherTypeIsReadAndDropped)
{
    ASSERT_TRUE(begin());
    // Fills the event log with two entries first, so that the second read has something it could
    // wrongly overwrite.
    ASSERT_TRUE(run([](KivoEngine* e) { return e->readLog(false, KivoComms::EventLog); }).result);
    const Outcome outcome = run([](KivoEngine* e) { return e->readLog(false, KivoComms::TypeOfLog(4)); });
    EXPECT_TRUE(outcome.result);
    // The request did reach the chair with type 4, so the unchanged event log below shows that the
    // reply was discarded, not that the read was skipped.
    EXPECT_EQ(requests(KivoComms::ELUploadRequest::Type).back().payload.at(0), 4);
    EXPECT_EQ(remote()->eventLog()->size(), 2u);
}

TEST_F(EngineDiagnostics, ThirtySevenStatisticsGoOutAsSixteenSixteenAndFiveAndAFailureKeepsTheOldOnes)
{
    ASSERT_TRUE(begin());
    ASSERT_TRUE(run([](KivoEngine* e) { return e->readStatistics(); }).result);
    // A request carries at most 16 ids here, so 37 ids split into 16 + 16 + 5.
    EXPECT_EQ(idCounts(KivoComms::StatsRecorderRequestValues::Type), (std::vector<int>{16, 16, 5}));
    std::vector<uint32_t> ids;
    for (const auto& statistic : remote()->statistics()->snapshot())
        ids.push_back(statistic->id());
    // Sorted because the order in which statistics are stored isn't part of what is checked. Nine
    // of the 37 requested ids end up stored.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 4, 5, 34, 36, 39, 54}));

    const size_t before = chair->requests().size();
    // The second chunk fails, so the expected requests are 16 and 16 and the last five ids are
    // never asked for. The first chunk did succeed, which makes the size check below prove that
    // partial results don't replace the old nine.
    chair->addFault(ChairFault::generalStatus(KivoComms::StatsRecorderRequestValues::Type, 1).nth(2));
    const Outcome outcome = run([](KivoEngine* e) { return e->readStatistics(); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::GenericCommsError);
    EXPECT_EQ(idCounts(KivoComms::StatsRecorderRequestValues::Type, before), (std::vector<int>{16, 16}));
    EXPECT_EQ(remote()->statistics()->size(), ids.size());
}

TEST_F(EngineDiagnostics, AChairWithoutAStatisticsInterfaceIsNeitherAskedNorReset)
{
    ChairProfile profile = withFeatures(1, 2);
    // Without the interface both calls count as success with nothing to do, so the proof lies in
    // the two empty request lists.
    profile.interface.statistics = KivoComms::InterfaceVersion::Absent;
    ASSERT_TRUE(begin(profile));
    EXPECT_TRUE(run([](KivoEngine* e) { return e->readStatistics(); }).result);
    EXPECT_TRUE(run([](KivoEngine* e) { return e->resetStats(QStringLiteral("Usage"), true); }).result);
    EXPECT_TRUE(requests(KivoComms::StatsRecorderRequestValues::Type).empty());
    EXPECT_TRUE(requests(KivoComms::StatsRecorderRequestReset::Type).empty());
}

TEST_F(EngineDiagnostics, AResetIsDecidedBeforeTheChairIsTouched)
{
    ChairProfile profile = withFeatures(1, 2);
    // A non-zero start value is needed for the zero checked at the end to show that a reset took
    // place.
    profile.statistics[6] = 3;
    profile.statistics[33] = 9;
    ASSERT_TRUE(begin(profile));
    // Made on the engine thread, where the chair's program lives.
    std::shared_ptr<Kivo::ParameterSet> set;
    run([&set](KivoEngine*) {
        set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
        return true;
    });
    ASSERT_TRUE(set);
    // The stamp must exist in the set, or the stamped cases would fail for a reason other than the
    // one they test.
    ASSERT_TRUE(set->findParameter(Kivo::PId(0xC00001, 1, false)));
    const struct
    {
        const char* what;
        QString group;
        bool withSet;
        bool quiet;
        bool ok;
        int code;
        // The id counts of the reset requests in order: {16, 12} means 28 statistics sent in two
        // chunks, and an empty list means that no reset was sent.
        std::vector<int> resetChunks;
        bool stampWritten;
    } cases[] = {
        {"a stamped group writes its stamp", QStringLiteral("Usage"), true, true, true, 0, {5}, true},
        {"a group without a stamp resets and succeeds", QStringLiteral("Service"), false, true, true, 0, {16, 12},
         false},
        {"a stamped group without a program is refused first", QStringLiteral("Dealer data"), false, true, false,
         EngineError::GenericOperationError, {}, false},
        {"the command line declines the question", QStringLiteral("Usage"), true, false, true, 0, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run([&](KivoEngine*) {
            // Each case sets or removes the program explicitly, so it doesn't depend on what the
            // case before it left behind.
            remote()->setParameterSet(c.withSet ? set : nullptr);
            return true;
        });
        const size_t before = chair->requests().size();
        const Outcome outcome = run([&](KivoEngine* e) { return e->resetStats(c.group, c.quiet); });
        EXPECT_EQ(outcome.result, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(idCounts(KivoComms::StatsRecorderRequestReset::Type, before), c.resetChunks);
        const auto writes = stampWrites(before);
        // Has to be an ASSERT, since writes.front() below is undefined on an empty vector.
        ASSERT_EQ(writes.size(), c.stampWritten ? 1u : 0u);
        if (c.stampWritten) {
            const auto stamp = set->findParameter(Kivo::PId(0xC00001, 1, false));
            EXPECT_EQ(stamp->blobValue().size(), 25);
            // A clean parameter shows that the engine regards the new stamp as written, not as an
            // edit still waiting to be sent.
            EXPECT_FALSE(stamp->isDirty());
            // The stamp travels whole at the end of the write.
            const auto& payload = writes.front().payload;
            ASSERT_GE(payload.size(), 25u);
            const QByteArray blob = stamp->blobValue();
            EXPECT_EQ(KivoComms::ByteVector(payload.end() - 25, payload.end()),
                      KivoComms::ByteVector(blob.begin(), blob.end()));
        }
        // A successful reset is followed by a fresh read of the statistics, so the local values
        // don't stay at their old numbers. The declined question succeeds without resetting, hence
        // the second condition.
        if (c.ok && !c.resetChunks.empty()) {
            EXPECT_FALSE(requests(KivoComms::StatsRecorderRequestValues::Type, before).empty());
        }
    }
    // Statistics 1 and 6 were cleared by the cases that went through. Statistic 3 still holds 42,
    // so neither of those resets touched it.
    EXPECT_EQ(chair->snapshot().statistics.at(1), 0u);
    EXPECT_EQ(chair->snapshot().statistics.at(6), 0u);
    EXPECT_EQ(chair->snapshot().statistics.at(3), 42u);
}

TEST_F(EngineDiagnostics, TheResetAndTheLogClearAreRefusedBelowDealerLevel)
{
    ASSERT_TRUE(begin());
    // The scope object holds the lowered level until the test ends. It needs a name, as an unnamed
    // temporary would be destroyed at once and the tasks would run at the previous level.
    const KivoTest::AccessLevelScope factory(8);
    const size_t before = chair->requests().size();
    const std::function<bool(KivoEngine*)> tasks[] = {
        [](KivoEngine* e) { return e->resetStats(QStringLiteral("Service"), true); },
        [](KivoEngine* e) { return e->clearLog(true); },
    };
    for (const auto& task : tasks) {
        const Outcome outcome = run(task);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::GenericOperationError);
        EXPECT_EQ(outcome.text, QStringLiteral("insufficient access level"));
    }
    // Heartbeats go out on their own while the tasks run, so they are the one request type
    // tolerated after the mark.
    const auto all = chair->requests();
    EXPECT_TRUE(std::all_of(all.begin() + long(before), all.end(),
                            [](const auto& r) { return r.type == KivoComms::Heartbeat::Type; }));
}

TEST_F(EngineDiagnostics, ClearLogEmptiesTheChairsEventLogAndTheLocalLogs)
{
    ASSERT_TRUE(begin());
    ASSERT_TRUE(run([](KivoEngine* e) { return e->readDiagnostics(false); }).result);
    settle();
    // Guards the checks below: an event log that was empty from the start would make them pass
    // without any clearing.
    ASSERT_GT(remote()->eventLog()->size(), 0u);
    EXPECT_TRUE(run([](KivoEngine* e) { return e->clearLog(true); }).result);
    EXPECT_EQ(requests(KivoComms::ELClearLog::Type).size(), 1u);
    EXPECT_EQ(remote()->eventLog()->size(), 0u);
    EXPECT_EQ(remote()->errorLog()->size(), 0u);
    // The active errors survive the clear, so events() shrinks to exactly those and not to zero.
    EXPECT_EQ(remote()->events()->size(), remote()->activeErrors()->size());
}

TEST_F(EngineDiagnostics, ChairConfigSlotsFollowTheMaskWithTrimmedNames)
{
    ChairProfile profile = withFeatures(1, 2);
    // The padding covers leading spaces, a trailing space and a trailing tab, all of which must be
    // gone from the stored names.
    profile.chairConfigs = {{1, "  Indoor "}, {3, "Outdoor\t"}};
    ASSERT_TRUE(begin(profile));
    ASSERT_TRUE(run([](KivoEngine* e) { return e->readChairConfigs(); }).result);
    const auto configs = remote()->chairConfigs()->snapshot();
    // All eight slots are listed although two are filled. The empty ones are marked as such and
    // have no name.
    ASSERT_EQ(configs.size(), 8u);
    for (const auto& slot : configs) {
        SCOPED_TRACE(slot->chairConfigSlotID());
        const int id = slot->chairConfigSlotID();
        EXPECT_EQ(slot->isChairConfigSlotEmpty(), id != 1 && id != 3);
        EXPECT_EQ(slot->chairConfigSlotName(),
                  id == 1 ? QStringLiteral("Indoor") : id == 3 ? QStringLiteral("Outdoor") : QString());
    }
    std::vector<int> asked;
    for (const auto& request : requests(KivoComms::RequestChairConfigName::Type))
        asked.push_back(request.payload.at(0));
    // Names are requested for the occupied slots alone, so the six empty slots cost no exchange.
    EXPECT_EQ(asked, (std::vector<int>{1, 3}));
}

TEST_F(EngineDiagnostics, ChairConfigsNeedFeatureOneAtVersionOne)
{
    // The first argument is the version that counts here: 1 is accepted in the test above, and 2
    // is refused although it is higher.
    ASSERT_TRUE(begin(withFeatures(2, 2)));

    const Outcome outcome = run([](KivoEngine* e) { return e->readChairConfigs(); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::ChairConfigsNotSupported);
    // The refusal comes before the slot mask is requested, so the chair sees nothing of the
    // attempt.
    EXPECT_TRUE(requests(KivoComms::RequestValidChairConfigs::Type).empty());
}
