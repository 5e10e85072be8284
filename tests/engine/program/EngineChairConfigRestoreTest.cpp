// Restoring a stored configuration (or the default one) while live update
// is on: it is off before the chair is asked, and a chair that copied the
// configuration but could not be rebooted or read again is let go, so the
// program from before the restore is no longer taken for the chair's.
#include "WriteSession.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t RestoreType = KivoComms::RestoreChairConfig::Type;
constexpr uint8_t CopyStatusType = KivoComms::RequestChairConfigCopyStatus::Type;
constexpr uint8_t CopyReplyType = KivoComms::ReplyChairConfigCopyStatus::Type;
constexpr uint8_t ModeSwitchType = KivoComms::RequestModeSwitch::Type;
constexpr uint8_t ReadV2Type = KivoComms::ReadParamsV2::Type;

bool restoreSlot(KivoEngine* e)
{
    return e->restoreChairConfig(2);
}

bool restoreDefault(KivoEngine* e)
{
    return e->restoreOEMDefaults();
}

} // namespace

TEST(EngineChairConfigRestore, LiveUpdateIsOffForTheRestoreAndAChairNotReadAgainIsLetGo)
{
    const struct
    {
        const char* what;
        std::function<bool(KivoEngine*)> task;
        std::optional<ChairFault> fault;
        bool ok;
        int code; // the step's own that failed
        bool connected;
        bool liveUpdate;
    } cases[] = {
        {"restored and read again", restoreSlot, std::nullopt, true, 0, true, true},
        {"the restore refused, nothing copied", restoreSlot, ChairFault::generalStatus(RestoreType, 1), false, 0,
         true, false},
        {"the copy fails", restoreSlot, ChairFault::replyInstead(CopyStatusType, CopyReplyType, {3, 0, 0}).nth(2), false,
         EngineError::ChairConfigOperationFailed, true, false},
        {"the reboot refused", restoreSlot, ChairFault::generalStatus(ModeSwitchType, 1), false, EngineError::Unknown,
         false, false},
        {"the read after the reboot refused", restoreSlot, ChairFault::generalStatus(ReadV2Type, 1).times(50), false,
         EngineError::ReadFailedEmptyStore, false, false},
        {"the default restored and read again", restoreDefault, std::nullopt, true, 0, true, true},
        {"the default's reboot refused", restoreDefault, ChairFault::generalStatus(ModeSwitchType, 1), false,
         EngineError::Unknown, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteSession session;
        ASSERT_TRUE(session.begin());
        session.rig.engine().setCliMode(false);
        session.rig.answerDialogs({{0}}); // Overwrite
        ASSERT_TRUE(session.rig.engine().liveUpdateEnabled());
        const auto before = session.remote()->parameterSet();
        if (c.fault)
            session.chair->addFault(*c.fault);

        const Outcome outcome = session.run(c.task);
        session.settle();

        EXPECT_EQ(outcome.result, c.ok);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(session.rig.engine().isConnected(), c.connected);
        EXPECT_EQ(session.rig.engine().liveUpdateEnabled(), c.liveUpdate);
        if (c.ok) {
            // The chair's program is the one read after the restore.
            EXPECT_NE(session.remote()->parameterSet(), before);
        }
    }
}
