// The chair configurations on the simulated chair (slots 1 Indoor and 2
// Outdoor): storing into a slot and making it the default, restoring a slot
// or the default one, deleting slots, the copy the chair runs meanwhile, and
// the access levels at which each is refused.
#include "WriteSession.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"


#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

using KivoChairSim::ChairFault;

namespace {

// The scalar holding the number of the default slot. The tests look at it from both ends: in the
// chair's store through chairScalar and in the document's set through findParameter.
constexpr uint32_t SlotId = 0x01000076;
constexpr uint8_t StoreType = KivoComms::StoreChairConfig::Type;
constexpr uint8_t RestoreType = KivoComms::RestoreChairConfig::Type;
constexpr uint8_t DeleteType = KivoComms::DeleteChairConfig::Type;
constexpr uint8_t CopyStatusType = KivoComms::RequestChairConfigCopyStatus::Type;
constexpr uint8_t CopyReplyType = KivoComms::ReplyChairConfigCopyStatus::Type;
constexpr uint8_t WriteV2Type = KivoComms::WriteParamsV2::Type;

// The sample chair taking WriteParamsV2 only: the link's write version is 3.
KivoChairSim::ChairProfile v3WriteChair()
{
    KivoChairSim::ChairProfile profile = writableChair();
    // With this set, the write of the default slot arrives as WriteParamsV2. The store tests
    // depend on that: they find, decode and count the write by that one type.
    profile.store.writeParamsV2Only = true;
    return profile;
}

// The index of the last request of that type, -1 for none.
long lastIndexOf(const std::vector<KivoChairSim::SimulatedChair::Request>& all, uint8_t type)
{
    // The index is signed so that an empty list works: size 0 gives a start of -1, the loop does
    // not run and -1 is returned. An unsigned index would wrap round instead.
    for (long i = long(all.size()) - 1; i >= 0; --i)
        if (all[size_t(i)].type == type)
            return i;
    return -1;
}

// The requests that change the chair's configurations or program.
std::size_t changingRequests(const WriteSession& session)
{
    // The sum means nothing by itself. Callers take it before and after a task, and an equal sum
    // shows that the task sent none of these requests. Copy status polls count too, so a copy that
    // was merely watched would also show.
    std::size_t count = 0;
    // The loop deduces its element type from the braced list, which works only if all entries have
    // the same type; hence the casts to uint8_t.
    for (const uint8_t type : {StoreType, RestoreType, DeleteType, CopyStatusType, WriteV2Type,
                               uint8_t(KivoComms::WriteParams::Type), uint8_t(KivoComms::ClearParamStore::Type)})
        count += session.chair->requestCount(type);
    return count;
}

// Run this through onEngine, so that the set is changed on the engine's thread. It needs a program
// that has been read: without the parameter the assertion fails and leaves this helper only, not
// the calling test.
void setSlotWord(KivoEngine* e, int32_t raw)
{
    const auto parameter = e->remoteParameterSet()->findParameter(Kivo::PId::fromFullId(SlotId, false));
    ASSERT_TRUE(parameter);
    parameter->setWordValue(Kivo::ScalarValue::fromRaw(raw));
}

// Records the messages of the questions asked (the rig logs only titles).
struct QuestionMessages
{
    explicit QuestionMessages(KivoEngine& engine)
    {
        // The direct connection runs the lambda on the thread that emits the question, while the
        // test reads the list from its own; hence the mutex on both sides. It records only and
        // never calls the answer function, so the question still needs answerDialogs to be
        // answered.
        QObject::connect(&engine, &KivoEngine::question, &engine,
                         [this](QString, QString message, QStringList, uint, std::function<void(int)>,
                                CommonDefs::DialogType) {
                             std::lock_guard<std::mutex> lock(mutex);
                             messages.push_back(message);
                         },
                         Qt::DirectConnection);
    }
    std::vector<QString> taken()
    {
        // The list is copied while the lock is held, so the caller can compare it at leisure even
        // if another question arrives.
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }
    std::mutex mutex;
    std::vector<QString> messages;
};

} // namespace

TEST(EngineChairConfigs, StoringIntoASlotCopiesItThenMakesItTheDefault)
{
    WriteSession session;
    ASSERT_TRUE(session.begin(v3WriteChair()));
    // Connecting and reading have already filled the request log. This mark lets the checks below
    // look only at what the store itself sent.
    const size_t before = session.chair->requests().size();
    const Outcome outcome = session.run([](KivoEngine* e) { return e->storeChairConfig(3); });
    ASSERT_TRUE(outcome.result) << outcome.code;

    const auto all = session.chair->requests();
    const std::vector<KivoChairSim::SimulatedChair::Request> sent(all.begin() + long(before), all.end());
    const auto stores = session.requests(StoreType, 0);
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores.front().payload, (KivoComms::ByteVector{3}));
    // The chair reports copying four times, then done. Polls already due go
    // out until the engine thread has seen the answer (on a loaded machine
    // the link's clock may pass several periods meanwhile), but none once
    // the task has ended: the poll is withdrawn.
    const size_t pollsAtTheEnd = session.chair->requestCount(CopyStatusType);
    // Four replies that say copying and one that says done take at least five polls. More may
    // occur, so this is a lower bound, while the check after the heartbeats is exact.
    EXPECT_GE(pollsAtTheEnd, 5u);
    // Three heartbeats later (six poll periods on the link's clock) still none.
    const size_t beats = session.chair->requestCount(KivoComms::Heartbeat::Type);
    ASSERT_TRUE(RadioRig::waitUntil(
        [&] { return session.chair->requestCount(KivoComms::Heartbeat::Type) >= beats + 3; }));
    EXPECT_EQ(session.chair->requestCount(CopyStatusType), pollsAtTheEnd);
    // The default slot is written after the copy ended.
    const long lastPoll = lastIndexOf(sent, CopyStatusType);
    // Both indexes count within the same slice, so comparing them compares the order of sending.
    // Writing the slot number before the copy had ended would name a default whose contents are
    // not yet complete.
    const long slotWrite = lastIndexOf(sent, WriteV2Type);
    EXPECT_GT(slotWrite, lastPoll);
    // This has to stay an ASSERT: a missing write gives -1, and cast to size_t that would index
    // far beyond the end of the list below.
    ASSERT_GE(slotWrite, 0);
    // One scalar, one packet, with the active user function of the heartbeat.
    KivoComms::WriteParamsV2 written;
    ASSERT_TRUE(KivoComms::decodeRequest(sent[size_t(slotWrite)].payload, written));
    ASSERT_EQ(written.params.size(), 1u);
    EXPECT_EQ(written.params.front().id, SlotId);
    EXPECT_EQ(written.params.front().value, 3u);
    // All three bits of the mask (0x01, 0x02 and 0x10) must be set. Other flag bits are ignored,
    // so 0x33 would pass and 0x03 would not.
    EXPECT_EQ(written.flags & 0x13, 0x13);
    EXPECT_EQ(written.functionIndex, 1);
    EXPECT_EQ(written.userFuncID, 1);
    EXPECT_EQ(session.chairScalar(SlotId), 3u);
    const auto slot = session.remote()->parameterSet()->findParameter(Kivo::PId::fromFullId(SlotId, false));
    ASSERT_TRUE(slot);
    EXPECT_EQ(slot->wordValue().raw(), 3);
    // The document holds the new number and does not count it as an unsaved edit, so chair and
    // document agree after the store.
    EXPECT_FALSE(slot->isDirty());
    // The slots were read again: slot 3 is there now.
    const auto configs = session.remote()->chairConfigs()->snapshot();
    // The list has one entry for each slot, empty or not, and starts at 0 while slots are numbered
    // from 1. Slot 3 is therefore at index 2.
    ASSERT_EQ(configs.size(), 8u);
    EXPECT_FALSE(configs.at(2)->isChairConfigSlotEmpty());
    EXPECT_EQ(session.rig.count(QStringLiteral("progressStart KivoEngine.status.store.config 0")), 1);
    EXPECT_GE(session.rig.count(QStringLiteral("progressUpdate 80")), 1);
}

TEST(EngineChairConfigs, BadSlotsAndChairsWithoutConfigurationsAreRefusedBeforeAnyRequest)
{
    const struct
    {
        const char* what;
        // The value of feature 1 on the chair the case needs. At 1 the slot number is what gets
        // refused, with 0 and 9 lying just outside the slots 1 to 8; at 2 the number is valid and
        // the missing support is what counts.
        uint8_t feature;
        std::function<bool(KivoEngine*)> task;
        int code;
    } cases[] = {
        {"store into slot 0", 1, [](KivoEngine* e) { return e->storeChairConfig(0); }, EngineError::GenericOperationError},
        {"store into slot 9", 1, [](KivoEngine* e) { return e->storeChairConfig(9); }, EngineError::GenericOperationError},
        {"restore slot 0", 1, [](KivoEngine* e) { return e->restoreChairConfig(0); }, EngineError::GenericOperationError},
        {"restore slot 9", 1, [](KivoEngine* e) { return e->restoreChairConfig(9); }, EngineError::GenericOperationError},
        {"delete slot 0", 1, [](KivoEngine* e) { return e->deleteChairConfig(0); }, EngineError::GenericOperationError},
        {"delete slot 9", 1, [](KivoEngine* e) { return e->deleteChairConfig(9); }, EngineError::GenericOperationError},
        {"store, feature 1 at 2", 2, [](KivoEngine* e) { return e->storeChairConfig(1); },
         EngineError::ChairConfigsNotSupported},
        {"restore, feature 1 at 2", 2, [](KivoEngine* e) { return e->restoreChairConfig(1); },
         EngineError::ChairConfigsNotSupported},
        {"defaults, feature 1 at 2", 2, [](KivoEngine* e) { return e->restoreOEMDefaults(); },
         EngineError::ChairConfigsNotSupported},
        {"delete, feature 1 at 2", 2, [](KivoEngine* e) { return e->deleteChairConfig(1); },
         EngineError::ChairConfigsNotSupported},
    };
    // One session serves all cases of a feature value, which works because a refused task must
    // leave the chair as it was. The counts are still taken anew for each case.
    for (const uint8_t feature : {1, 2}) {
        SCOPED_TRACE(int(feature));
        WriteSession session;
        ASSERT_TRUE(session.begin(withFeatures(feature, 2)));
        for (const auto& c : cases) {
            if (c.feature != feature)
                continue;
            SCOPED_TRACE(c.what);
            const std::size_t changing = changingRequests(session);
            const Outcome outcome = session.run(c.task);
            EXPECT_FALSE(outcome.result);
            EXPECT_EQ(outcome.code, c.code);
            EXPECT_EQ(changingRequests(session), changing);
        }
        if (feature == 2) {
            // Nothing to delete: all slots go without a request.
            const std::size_t changing = changingRequests(session);
            // Deleting a single slot on this chair fails with ChairConfigsNotSupported, but
            // deleting all of them succeeds, since there is nothing to do.
            EXPECT_TRUE(session.run([](KivoEngine* e) { return e->deleteAllChairConfigs(); }).result);
            EXPECT_EQ(changingRequests(session), changing);
        }
    }
}

// What the chair answers to the store request and how its copy ends decide
// the outcome; the default slot is written only after a copy that succeeded.
TEST(EngineChairConfigs, TheStoreFollowsTheChairsAnswerAndTheCopy)
{
    const struct
    {
        const char* what;
        // The outcome depends on the copy more than on the status. A failure status still ends
        // well if the copy runs, and without a copy the task fails with code 0, so the result has
        // to be checked along with the code.
        ChairFault fault;
        bool ok;
        int code;
        bool progressOpened;
    } cases[] = {
        {"no answer to the store request", ChairFault::silence(StoreType).times(10), false,
         EngineError::ChairConfigOperationFailed, false},
        {"a failure status, the copy started all the same", ChairFault::generalStatus(StoreType, 1).carriedOut(), true, 0,
         true},
        {"a failure status and no copy", ChairFault::generalStatus(StoreType, 1), false, 0, true},
        {"the copy fails", ChairFault::replyInstead(CopyStatusType, CopyReplyType, {3, 0, 0}).nth(2), false,
         EngineError::ChairConfigOperationFailed, true},
        {"the link goes during the copy", ChairFault::dropLink(CopyStatusType).nth(2), false, EngineError::ConnectionLost,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own session: a fault not used up, or a dropped link, would otherwise
        // carry over into the next case.
        WriteSession session;
        ASSERT_TRUE(session.begin(v3WriteChair()));
        session.chair->addFault(c.fault);
        const std::size_t writes = session.chair->requestCount(WriteV2Type);
        const Outcome outcome = session.run([](KivoEngine* e) { return e->storeChairConfig(4); });
        EXPECT_EQ(outcome.result, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.rig.count(QStringLiteral("progressStart KivoEngine.status.store.config 0")),
                  c.progressOpened ? 1 : 0);
        // The default slot is written exactly when the store succeeds. Comparing with the count
        // from before the task leaves out earlier writes.
        EXPECT_EQ(session.chair->requestCount(WriteV2Type) > writes, c.ok);
        // Without an answer to the store request the task gives up before it watches a copy, so
        // neither the progress nor the polling begins.
        if (!c.progressOpened) {
            EXPECT_EQ(session.chair->requestCount(CopyStatusType), 0u);
        }
        if (!c.ok) {
            // The sample chair starts with slot 1 as its default. A failed store into slot 4 must
            // leave that number in place, or the default would point at a slot whose copy did not
            // succeed.
            EXPECT_EQ(session.chairScalar(SlotId), 1u);
        }
    }
}

TEST(EngineChairConfigs, RestoringASlotAsksByItsNameThenRebootsAndReadsTheChair)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    // Outside command-line mode the engine asks its questions, and the answers given below are
    // used up in order, one for each question.
    session.rig.engine().setCliMode(false);
    QuestionMessages questions(session.rig.engine());
    // Cancel first, then Overwrite.
    session.rig.answerDialogs({{1, 0}});
    // Taken before both attempts. The check for exactly one more at the end thus also proves that
    // the declined restore did not reboot the chair.
    const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);

    const Outcome declined = session.run([](KivoEngine* e) { return e->restoreChairConfig(2); });
    EXPECT_FALSE(declined.result);
    EXPECT_EQ(declined.code, EngineError::OperationCancelled);
    EXPECT_EQ(session.chair->requestCount(RestoreType), 0u);

    const Outcome restored = session.run([](KivoEngine* e) { return e->restoreChairConfig(2); });
    ASSERT_TRUE(restored.result) << restored.code;
    const auto restores = session.requests(RestoreType);
    ASSERT_EQ(restores.size(), 1u);
    EXPECT_EQ(restores.front().payload, (KivoComms::ByteVector{2}));
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches + 1);
    // The expected texts are message ids. The named and the unnamed question have different ids,
    // so the id alone tells whether the slot's name was found. Both attempts asked, the declined
    // one included.
    EXPECT_EQ(questions.taken(), (std::vector<QString>{QStringLiteral("gui.dialog.confirm.chair_configs_load_named_as_current"),
                                                       QStringLiteral("gui.dialog.confirm.chair_configs_load_named_as_current")}));
    EXPECT_TRUE(session.remote()->parameterSet());
}

// Before any read of the slots (or for a slot the list lacks) the name is
// unknown: the question goes unnamed and nothing breaks.
TEST(EngineChairConfigs, ASlotNotReadYetIsRestoredUnnamed)
{
    WriteSession session;
    // The second argument leaves out the read, so the document has no slot names to offer.
    ASSERT_TRUE(session.begin(writableChair(), false));
    session.rig.engine().setCliMode(false);
    QuestionMessages questions(session.rig.engine());
    // Both questions are cancelled, so the loop tests the wording alone and slot 7 is never
    // requested from the chair.
    session.rig.answerDialogs({{1, 1}});
    for (const uint slot : {1u, 7u}) {
        SCOPED_TRACE(slot);
        const Outcome outcome = session.run([slot](KivoEngine* e) { return e->restoreChairConfig(slot); });
        EXPECT_EQ(outcome.code, EngineError::OperationCancelled);
    }
    EXPECT_EQ(questions.taken(), (std::vector<QString>{QStringLiteral("gui.dialog.confirm.chair_configs_load_unnamed_as_current"),
                                                       QStringLiteral("gui.dialog.confirm.chair_configs_load_unnamed_as_current")}));
}

TEST(EngineChairConfigs, TheDefaultsAreRestoredOnlyFromAStoredSlotTheChairNames)
{
    const struct
    {
        const char* what;
        bool read;
        int32_t slotWord; // -1: as read
        bool restores;
        bool readFirstWarning;
    } cases[] = {
        {"slot 1, stored", true, -1, true, false},
        {"slot 9", true, 9, false, false},
        {"slot 3, empty", true, 3, false, false},
        {"no program read", false, -1, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin(writableChair(), c.read));
        // Only cases with a program read may set a word, because setSlotWord needs the parameter
        // to exist. With -1 the chair's own number stays, which is 1.
        if (c.slotWord >= 0)
            session.onEngine([&c](KivoEngine* e) { setSlotWord(e, c.slotWord); });
        session.rig.engine().setCliMode(false);
        session.rig.answerDialogs({{0}});
        const Outcome outcome = session.run([](KivoEngine* e) { return e->restoreOEMDefaults(); });
        EXPECT_EQ(outcome.result, c.restores) << outcome.code;
        // A refusal here carries no error code: the result is false, the code stays 0, and the
        // notification checked next is what tells the user.
        EXPECT_EQ(outcome.code, 0);
        EXPECT_EQ(session.rig.count(QStringLiteral("notification gui.dialog.unable_to_restore_title")), c.restores ? 0 : 1);
        EXPECT_EQ(session.chair->requestCount(RestoreType), c.restores ? 1u : 0u);
        if (c.restores) {
            // The task takes no slot argument, so the 1 in the request can only come from the
            // default slot's word.
            EXPECT_EQ(session.requests(RestoreType).front().payload, (KivoComms::ByteVector{1}));
        }
    }
}

TEST(EngineChairConfigs, DeletingASlotReadsTheSlotsAgainAndDeletingAllGoesThroughEverySlot)
{
    WriteSession session;
    ASSERT_TRUE(session.begin());
    const Outcome one = session.run([](KivoEngine* e) { return e->deleteChairConfig(1); });
    ASSERT_TRUE(one.result) << one.code;
    // Index 0 is slot 1 and index 1 is slot 2: the deleted slot is empty in the list read again,
    // and its neighbour is untouched.
    EXPECT_TRUE(session.remote()->chairConfigs()->snapshot().at(0)->isChairConfigSlotEmpty());
    EXPECT_FALSE(session.remote()->chairConfigs()->snapshot().at(1)->isChairConfigSlotEmpty());

    // A slot the chair refuses does not stop the others.
    session.chair->addFault(ChairFault::generalStatus(DeleteType, 1).nth(3));
    const Outcome all = session.run([](KivoEngine* e) { return e->deleteAllChairConfigs(); });
    // One refused slot makes the whole task fail, even though the remaining slots are still
    // deleted.
    EXPECT_FALSE(all.result);
    EXPECT_EQ(all.code, EngineError::ChairConfigOperationFailed);
    std::vector<int> deleted;
    for (const auto& request : session.requests(DeleteType))
        deleted.push_back(request.payload.at(0));
    // The first 1 is the single delete, and 1 to 8 follow from deleting all. Slots already empty
    // are requested too, and 4 to 8 show that the refusal at 3 did not end the loop.
    EXPECT_EQ(deleted, (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_TRUE(session.chair->snapshot().chairConfigs.empty());
}

// Each action is refused in the engine slot below the level at which the
// views offer it, before any request; the write has no level of its own.
TEST(EngineChairConfigs, EachChangingTaskIsRefusedBelowItsAccessLevel)
{
    const struct
    {
        const char* what;
        int level;
        std::function<bool(KivoEngine*)> task;
        // The refused cases use valid slot numbers on purpose: a bad slot gives the same
        // GenericOperationError and would hide a missing level check.
        bool refused;
    } cases[] = {
        {"store below OEM", DealerLevel, [](KivoEngine* e) { return e->storeChairConfig(3); }, true},
        {"delete below OEM", DealerLevel, [](KivoEngine* e) { return e->deleteChairConfig(2); }, true},
        {"restore below Dealer", 8, [](KivoEngine* e) { return e->restoreChairConfig(1); }, true},
        {"defaults below Dealer", 8, [](KivoEngine* e) { return e->restoreOEMDefaults(); }, true},
        {"clear the store below Developer", EngineeringLevel, [](KivoEngine* e) { return e->clearStore(); }, true},
        {"restore at Dealer", DealerLevel, [](KivoEngine* e) { return e->restoreChairConfig(1); }, false},
        {"write at Factory", 8, [](KivoEngine* e) { return e->writeWithoutReboot(e->remoteSystem()->handle()); },
         false},
    };
    WriteSession session;
    ASSERT_TRUE(session.begin());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is set after the session has begun, so connecting and reading are not affected
        // by it, and each case replaces the level of the one before.
        session.level.emplace(c.level);
        const std::size_t changing = changingRequests(session);
        const Outcome outcome = session.run(c.task);
        if (c.refused) {
            EXPECT_FALSE(outcome.result);
            EXPECT_EQ(outcome.code, EngineError::GenericOperationError);
            // The code is shared with other refusals, so the text is what proves that the access
            // level was the reason.
            EXPECT_EQ(outcome.text, QStringLiteral("insufficient access level"));
            EXPECT_EQ(changingRequests(session), changing);
        } else {
            // Only a refusal for the level is ruled out. Whether the task then succeeds is not
            // checked here, as it may still end for another reason.
            EXPECT_NE(outcome.text, QStringLiteral("insufficient access level"));
        }
    }
}
