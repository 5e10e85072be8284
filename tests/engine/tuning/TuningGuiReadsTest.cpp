// The tuning interrupt and queries called on the GUI thread while the
// engine thread replaces the session record and the documents, restarts
// joystick shaping (a new prefix, a new repeating request) and the link's
// worker runs the repeating request's handler. Run under ThreadSanitizer
// (scripts/test --tsan), it shows whether the GUI side reads only snapshots
// and atomics.
#include "TuningSession.h"

#include "KivoCommon/system/System.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

TEST(TuningGuiReads, TheInterruptReadsSnapshotsWhileTheEngineReplacesWhatItReads)
{
    TuningChair t;
    ASSERT_TRUE(t.begin());
    KivoEngine& engine = t.engine();
    const auto record = engine.connectionRecord();
    const auto system = engine.remoteSystem();
    ASSERT_TRUE(record && system);
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->startSipAndPuffTuning(); }).result.toBool());

    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    engine.enqueue(QueueItem::function([&](KivoEngine* e) {
        while (!stop.load()) {
            e->setConnectionRecord(nullptr);
            e->setRemoteSystem(Kivo::System::create());
            if (rounds % 8 == 0)
                e->addDocument(Kivo::System::create());
            QThread::usleep(200);
            e->setConnectionRecord(record);
            e->setRemoteSystem(system);
            if (rounds % 4 == 0)
                e->startJoystickShaping(2);
            ++rounds;
        }
    }));
    for (int i = 0; i < 40 || rounds.load() < 10; ++i) {
        engine.interruptChairTuning();
        (void)engine.joystickShapingPrefix();
        (void)engine.isChairTuningSupported();
        (void)engine.kskSupportsJoystickShaping();
        (void)engine.hasGyroModule();
        (void)engine.hasSipAndPuffModule();
        (void)engine.sipAndPuffCalibrationActive();
        if (i > 10000)
            break;
    }
    stop = true;
    t.session.chair.settle();
    engine.interruptChairTuning();
    EXPECT_FALSE(engine.sipAndPuffCalibrationActive());
    EXPECT_FALSE(engine.joystickShapeCalibrationActive());
    EXPECT_FALSE(engine.tuningRun().holds(TuningRun::SipAndPuff));
    EXPECT_FALSE(engine.tuningRun().holds(TuningRun::JoystickShaping));
    EXPECT_EQ(engine.connectionRecord(), record);
}
