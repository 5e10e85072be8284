// The tuning interrupt and queries called on the GUI thread while the
// engine thread replaces the link, the session record and the documents,
// restarts joystick shaping (a new prefix) and sets up the repeating status
// requests whose handlers run on the link's worker. Run under
// ThreadSanitizer (scripts/test --tsan), it shows whether the GUI side reads
// only snapshots and atomics. The engine thread is a stand-in of standard
// primitives and the chair answers over a socket pair on the steady clock,
// so the sanitizer sees every hand-over.
#include "TuningSession.h"

#include "tests/common/system/SystemTestSupport.h"

#include "engine/core/KivoEngine.h"
#include "engine/tuning/TuningProcedures.h"

#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "simulator/ChairStreamEndpoint.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

constexpr int Rounds = 60;
constexpr uint8_t RemoteNode = 2;
constexpr uint16_t RemoteVariant = 109; // one joystick channel, prefix 1

std::shared_ptr<Kivo::Connection> tuningRecord()
{
    auto record = std::make_shared<Kivo::Connection>();
    auto interfaces = std::make_shared<Kivo::InterfaceVersionRecord>();
    interfaces->chairTuning = 1;
    record->version = std::make_shared<Kivo::Version>(interfaces);
    return record;
}

} // namespace

TEST(TuningGuiReads, TheInterruptReadsSnapshotsWhileTheEngineReplacesWhatItReads)
{
    KivoTest::AccessLevelScope level(Enums::AccessLevel_OEM);
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>(TuningChair::profile(TuningFitting()));
    KivoChairSim::ChairStreamEndpoint endpoint(chair);
    endpoint.runOnOwnThread();
    const KivoComms::KivoWheelchair record{"Test chair", "02:4B:56:30:00:02", KivoComms::KivoWheelchair::Bluetooth, 0};
    auto link = std::make_shared<KivoComms::StreamConnection>(std::weak_ptr<KivoComms::IncomingLinkBroker>(), record,
                                                              endpoint.connector());
    link->startWorker();
    ASSERT_TRUE(link->connect({}));

    KivoEngine engine; // never started: the stand-in thread is its thread here
    KivoTest::EngineThread engineThread;
    std::shared_ptr<Kivo::System> remote;
    engineThread.run([&] {
        remote = Kivo::System::create();
        remote->addNode(KivoTest::node(RemoteNode, 61002, RemoteVariant));
        engine.setConnection(link);
        engine.setConnectionRecord(tuningRecord());
        engine.setRemoteSystem(remote);
    });

    std::atomic<bool> done{false};
    engineThread.post([&] {
        for (int round = 0; round < Rounds; ++round) {
            engine.setConnection(round % 5 == 4 ? nullptr : link);
            engine.setConnectionRecord(round % 3 == 2 ? nullptr : tuningRecord());
            engine.setRemoteSystem(round % 2 == 0 ? remote : Kivo::System::create());
            if (round % 10 == 0)
                engine.addDocument(Kivo::System::create());
            // Stores the prefix, then stops at live update (off).
            engine.startJoystickShaping(RemoteNode);
            engine.clearTaskError();
            if (round % 2 == 0)
                KivoTuning::tuningProcedureJoystickShaping().runStatusLoop(engine);
            else
                KivoTuning::tuningProcedureSipAndPuff().runStatusLoop(engine);
        }
        engine.setConnection(link);
        engine.setRemoteSystem(remote);
        done = true;
    });
    int reads = 0;
    while (!done.load() || reads < 20) {
        engine.interruptChairTuning();
        (void)engine.joystickShapingPrefix();
        (void)engine.isChairTuningSupported();
        (void)engine.kskSupportsJoystickShaping();
        (void)engine.hasGyroModule();
        (void)engine.hasSipAndPuffModule();
        (void)engine.sipAndPuffCalibrationActive();
        ++reads;
    }
    engine.interruptChairTuning();
    EXPECT_EQ(engine.joystickShapingPrefix(), 1);
    EXPECT_FALSE(engine.tuningRun().holds(TuningRun::SipAndPuff));
    EXPECT_FALSE(engine.tuningRun().holds(TuningRun::JoystickShaping));
    EXPECT_FALSE(engine.joystickShapeCalibrationActive());
    engineThread.run([&] {
        engine.setConnection(nullptr);
        engine.setConnectionRecord(nullptr);
        engine.setRemoteSystem(nullptr);
        remote.reset();
    });
    link->disconnect();
}
