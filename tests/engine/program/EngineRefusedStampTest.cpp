// Stamp and default-slot writes the chair answers with a refusal: the write
// counts as not done, for the stamp itself and for each task that writes
// it (the configuration store, the live-update session, the statistics
// reset).
#include "LiveUpdateSession.h"
#include "WriteSession.h"

#include "tests/simulator/WriteTestSupport.h"

#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QScopeGuard>

#include <gtest/gtest.h>

using KivoChairSim::ChairFault;

namespace {

constexpr uint32_t SlotId = 0x01000076;
constexpr uint32_t UsageStamp = 0x01C00001;
constexpr uint8_t WriteType = KivoComms::WriteParamsV2::Type;
constexpr uint8_t WriteReplyType = KivoComms::WriteParamsReply::Type;

// The chair refuses the nth write from now on with that status.
ChairFault refusedWrite(int nth, uint8_t status, uint8_t type = WriteType)
{
    return ChairFault::replyInstead(type, WriteReplyType, {0, status}).nth(nth);
}

// The sample chair taking WriteParamsV2 only, its program read, with a core
// whose identifier the chair already holds: the program's stamp is one
// write, so the nth write of a task is known.
struct RefusingChair : WriteSession
{
    [[nodiscard]] bool begin()
    {
        KivoChairSim::ChairProfile profile = writableChair();
        profile.store.writeParamsV2Only = true;
        if (!WriteSession::begin(std::move(profile)))
            return false;
        const auto identifier = parameter(IdentifierBlob);
        if (!identifier) {
            ADD_FAILURE() << "the program has no identifier";
            return false;
        }
        core.emplace(QString::fromUtf8(identifier->blobValue()));
        publishKivoCoreApi(&*core);
        return true;
    }
    ~RefusingChair()
    {
        if (core)
            publishKivoCoreApi(nullptr);
    }
    std::shared_ptr<Kivo::Parameter> parameter(uint32_t fullId)
    {
        const auto set = rig.engine().remoteParameterSet();
        return set ? set->findParameter(Kivo::PId::fromFullId(fullId, false)) : nullptr;
    }

    std::optional<KivoTest::IdentifierCore> core;
};

} // namespace

TEST(EngineRefusedStamp, ARefusedStampOrIdentifierFailsTheStampWrite)
{
    const struct
    {
        const char* name;
        int refused; // the write refused, counted from the stamp
        uint8_t status;
    } cases[] = {
        {"the stamp, the store full", 1, 0x36},
        {"the identifier, the object missing", 2, 0x34},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingChair session;
        ASSERT_TRUE(session.begin());
        // A core the chair does not know yet: the identifier is written too.
        KivoTest::IdentifierCore other(QStringLiteral("Test tool 1.2"));
        publishKivoCoreApi(&other);
        const auto stamp = session.parameter(StampBlob);
        const auto identifier = session.parameter(IdentifierBlob);
        ASSERT_TRUE(stamp && identifier);
        const QByteArray stampBefore = stamp->blobValue();
        bool ok = true;
        session.onEngine([&](KivoEngine* e) {
            session.chair->addFault(refusedWrite(c.refused, c.status));
            KivoComms::HeartbeatStateInfo state;
            ok = e->writeProgramModificationParameters(state);
        });
        EXPECT_FALSE(ok);
        EXPECT_TRUE(identifier->isDirty());
        EXPECT_NE(identifier->blobValue(), QByteArray("Test tool 1.2"));
        if (c.refused == 1) {
            EXPECT_EQ(stamp->blobValue(), stampBefore);
        }
        EXPECT_FALSE(session.rig.engine().taskFailed());
        publishKivoCoreApi(&*session.core);
    }
}

// The store's copy succeeds; then the program's stamp or the default slot
// is refused: the task fails with 35 and the slot is not recorded as the
// chair's default.
TEST(EngineRefusedStamp, AStoreWhoseStampOrDefaultSlotIsRefusedFails)
{
    const struct
    {
        const char* name;
        int refused; // the write after the copy
        uint8_t status;
        bool slotLeftModified;
    } cases[] = {
        {"the stamp", 1, 0x36, false},
        {"the default slot", 2, 0x34, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RefusingChair session;
        ASSERT_TRUE(session.begin());
        const auto slot = session.parameter(SlotId);
        ASSERT_TRUE(slot);
        const int32_t slotBefore = slot->wordValue().raw();
        const Outcome outcome = session.run([&](KivoEngine* e) {
            session.chair->addFault(refusedWrite(c.refused, c.status));
            return e->storeChairConfig(4);
        });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::ChairConfigOperationFailed);
        EXPECT_EQ(session.chairScalar(SlotId), uint32_t(slotBefore));
        EXPECT_EQ(slot->isDirty(), c.slotLeftModified);
        if (!c.slotLeftModified) {
            EXPECT_EQ(slot->wordValue().raw(), slotBefore);
        }
    }
}

// The reset's program stamp or its group's own stamp is refused: the task
// fails and the group's stamp stays to be written.
TEST(EngineRefusedStamp, AStatisticsResetWhoseStampIsRefusedFails)
{
    for (const int refused : {1, 2}) {
        SCOPED_TRACE(refused);
        RefusingChair session;
        ASSERT_TRUE(session.begin());
        const auto stamp = session.parameter(UsageStamp);
        ASSERT_TRUE(stamp);
        const Outcome outcome = session.run([&](KivoEngine* e) {
            session.chair->addFault(refusedWrite(refused, 0x36));
            return e->resetStats(QStringLiteral("Usage"), true);
        });
        EXPECT_FALSE(outcome.result);
        EXPECT_TRUE(stamp->isDirty());
    }
}

// The session's stamp is refused (the store full): no value goes, live
// update is off and the tool's identifier is left to write.
TEST(EngineRefusedStamp, ARefusedLiveUpdateSessionStampSendsNoValueAndSwitchesLiveUpdateOff)
{
    LiveUpdateSession session;
    ASSERT_TRUE(session.begin());
    const auto scalars = session.addScalars(2);
    const auto stamp = session.parameter(StampBlob);
    const auto identifier = session.parameter(IdentifierBlob);
    ASSERT_TRUE(stamp && identifier);
    const QByteArray stampBefore = stamp->blobValue();
    session.chair.chair->addFault(refusedWrite(1, 0x36, KivoComms::WriteParams::Type));
    const std::size_t from = session.requestCount();
    session.edit(scalars, 1);
    session.drain();

    const auto packets = session.packets(from);
    ASSERT_EQ(packets.size(), 1u);
    EXPECT_EQ(packets[0].blobId, StampBlob);
    EXPECT_FALSE(session.liveUpdate());
    for (const auto& parameter : scalars)
        EXPECT_TRUE(parameter->isDirty());
    EXPECT_EQ(stamp->blobValue(), stampBefore);
    EXPECT_TRUE(identifier->isDirty());
}
