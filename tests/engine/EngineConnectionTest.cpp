// The link's lifecycle seen from the engine: connecting to the simulated
// chair over the simulated radio, the state reports, closing and cleaning
// up, and chairs that connect in.
#include "EngineRig.h"

#include "engine/RecentDevicesModel.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoWheelchairConnection.h"

#include <gtest/gtest.h>

using KivoComms::KivoWheelchair;
using State = KivoComms::KivoWheelchairConnection::State;

namespace {

// Each test gets a rig of its own, with the engine running and the chair plugged in but not yet
// connected.
class EngineConnection : public ::testing::Test
{
protected:
    // The rig is told not to start by itself, so that the chair's radio device is in place before
    // the engine thread runs.
    EngineConnection()
        : rig(false)
    {
        device = rig.plugInChair();
        rig.start();
    }

    EngineRig rig;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> device;
};

} // namespace

TEST_F(EngineConnection, ConnectsToTheChairWithAFreshRemoteSystemAndClosesCleanly)
{
    // The handle of the system held before connecting, or 0 if there is none; the connection has
    // to bring a different one.
    const uint before = rig.engine().remoteSystem() ? rig.engine().remoteSystem()->handle() : 0;
    ASSERT_TRUE(rig.connectChair());
    EXPECT_TRUE(rig.waitFor(QStringLiteral("finished functor ok 0")));
    EXPECT_TRUE(rig.engine().isConnected());
    EXPECT_EQ(rig.engine().connectionState(), State::Connected);
    const auto system = rig.engine().remoteSystem();
    ASSERT_TRUE(system);
    EXPECT_NE(system->handle(), before);
    EXPECT_EQ(rig.engine().lastActiveUserFunction(), -1);

    bool closed = false;
    // Disconnecting runs as a task on the engine's thread. runTask waits for it, so the flag and
    // the engine state can be read right after.
    rig.runTask([&closed](KivoEngine* engine) { closed = engine->disconnectRemoteConnection(false); });
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rig.engine().connection());
    EXPECT_FALSE(rig.engine().connectionRecord());
    EXPECT_EQ(rig.engine().connectionState(), State::Disconnected);
    EXPECT_GE(rig.count(QStringLiteral("kskDisconnected")), 1);
}
