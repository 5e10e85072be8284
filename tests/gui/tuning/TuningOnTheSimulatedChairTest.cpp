// The tuning view types on the real engine (not in command-line mode) with
// the simulated chair fitted for tuning, over the simulated radio: the
// bridge starts each procedure as the dialogs do, the chair's records reach
// the types across threads, and the interrupts stop the chair.
#include "tests/support/QueuedSignalSpy.h"
#include "tests/engine/tuning/TuningSession.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"
#include "gui/tuning/ALCTuning.h"
#include "gui/tuning/GyroTuning.h"
#include "gui/tuning/JoystickShaping.h"
#include "gui/tuning/SipAndPuff.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t CommandType = 0x39;
constexpr uint32_t ProgramPrefix = 0x01000000;

// Serves the GUI thread's events (the link's clock moves meanwhile) until
// the condition holds, in a bounded real time.
bool serveUntil(const std::function<bool()>& condition, int boundMs = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > boundMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace

TEST(TuningOnTheSimulatedChair, TheViewTypesFollowEachProcedureAndItsInterruptStopsTheChair)
{
    TuningChair t;
    KivoChairSim::TuningBehaviour behaviour;
    // Long phases: a status exchange on the rig's radio takes up to a
    // second of its time, and the link's own waits move that time on while
    // a loaded machine keeps the engine's polls or this thread waiting.
    behaviour.gyroStateMs = 30000;
    behaviour.alcProgressStepMs = 200;
    ASSERT_TRUE(t.begin(TuningChair::Fitting(), behaviour));
    t.engine().unsetCliMode();
    GuiIO io(&t.engine(), nullptr, nullptr, nullptr);
    EngineWiring::connectAll(&t.engine(), &io);
    QueuedSignalSpy results(&io, &GuiIO::success);
    const std::shared_ptr<Kivo::System> remote = t.session.chair.remote();
    ASSERT_TRUE(remote);
    const int handle = int(remote->handle());
    const auto lastCommand = [&] {
        const auto commands = t.tuningRequests(CommandType);
        return commands.empty() ? KivoComms::ByteVector() : commands.back();
    };

    // ALC: configuring follows the idle procedure; Start (interrupt, then
    // start) runs it, and the direct interrupt ends the polling task.
    ALCTuning alc;
    alc.set_kivoEngine(&t.engine());
    io.configureALCTuning();
    ASSERT_TRUE(serveUntil([&] { return alc.tuningStatus() != ALCTuning::NotInTuningMode; }));
    io.interruptChairTuning();
    ASSERT_TRUE(serveUntil([&] { return results.count() >= 1; }));
    io.startALCTuning();
    ASSERT_TRUE(serveUntil([&] {
        return alc.tuningStatus() == ALCTuning::InProgress && alc.tuningProgressM1() > 0.0;
    }));
    EXPECT_LT(alc.tuningProgressM2(), 100.0);
    EXPECT_EQ(alc.issuesCategory(), ALCTuning::NoIssues);
    io.interruptChairTuning();
    ASSERT_TRUE(serveUntil([&] { return results.count() >= 2; }));
    for (const QList<QVariant>& result : results)
        EXPECT_TRUE(result.at(0).toBool());
    results.clear();

    // Gyro: the calibration runs through its phases to its results; the
    // completion never leaves 0..100.
    GyroTuning gyro;
    gyro.set_kivoEngine(&t.engine());
    QSignalSpy completion(&gyro, &GyroTuning::percentageOfCompletionChanged);
    QList<int> seenPhases;
    QObject::connect(&gyro, &GyroTuning::gyroTuningStatusChanged, &gyro,
                     [&seenPhases](GyroTuning::GyroTuningStatus status) { seenPhases << int(status); });
    io.startGyroTuning();
    ASSERT_TRUE(serveUntil([&] { return results.count() >= 1; }, 60000));
    EXPECT_TRUE(results.takeLast().at(0).toBool());
    ASSERT_TRUE(serveUntil([&] { return gyro.gyroTuningStatus() == GyroTuning::CalibrationFinished; }));
    EXPECT_EQ(gyro.rotationalOffsetInXAxis(), 0) << "0.25 rounds to 0";
    EXPECT_DOUBLE_EQ(gyro.turnDemandPerDps(), 1.5);
    EXPECT_TRUE(seenPhases.contains(GyroTuning::CollectingData));
    for (const QList<QVariant>& value : completion) {
        EXPECT_GE(value.at(0).toDouble(), 0.0);
        EXPECT_LE(value.at(0).toDouble(), 100.0);
    }

    // Sip and puff: the records cross from the link's worker.
    SipAndPuff snp;
    snp.set_kivoEngine(&t.engine());
    snp.set_handle(handle);
    io.startSipAndPuffTuning();
    ASSERT_TRUE(serveUntil([&] { return snp.pressurePercentage() > 0 && results.count() >= 1; }));
    EXPECT_TRUE(results.takeLast().at(0).toBool());
    EXPECT_EQ(snp.state(), 1);
    io.queuedInterruptChairTuning();
    ASSERT_TRUE(serveUntil([&] { return lastCommand() == KivoComms::ByteVector({2, 2}); }));

    // Joystick shaping of the sample remote (its joystick channel has prefix
    // 1); the commit lands in the program at that prefix.
    const uint nodeId = 2;
    JoystickShaping shaping;
    shaping.set_kivoEngine(&t.engine());
    shaping.set_handle(handle);
    QSignalSpy committed(&io, &GuiIO::joystickShapingCommitComplete);
    io.startJoystickShaping(uint8_t(nodeId));
    ASSERT_TRUE(serveUntil([&] { return shaping.ready(); }));
    EXPECT_EQ(shaping.prefix(), 1);
    // The simulated stick goes round at full deflection.
    ASSERT_TRUE(serveUntil([&] { return shaping.parametersChanged(); }));
    // What commit hands over; records go on arriving afterwards.
    auto* rows = qobject_cast<QAbstractItemModel*>(shaping.parameterListModel());
    const struct
    {
        uint32_t id;
        int row;
    } directions[] = {{JoystickShaping::ForwardId, JoystickShaping::Forward},
                      {JoystickShaping::ReverseId, JoystickShaping::Backward},
                      {JoystickShaping::LeftId, JoystickShaping::Left},
                      {JoystickShaping::RightId, JoystickShaping::Right}};
    std::vector<std::pair<double, bool>> handed;
    for (const auto& d : directions) {
        const QModelIndex row = rows->index(d.row, 0);
        handed.emplace_back(row.data(JoystickShaping::ValueRole).toDouble(),
                            row.data(JoystickShaping::InitialValueRole).toBool());
    }
    shaping.commit();
    ASSERT_TRUE(serveUntil([&] { return committed.count() == 1; }));
    t.session.drain();
    int recorded = 0;
    for (std::size_t i = 0; i < handed.size(); ++i) {
        SCOPED_TRACE(directions[i].id);
        const std::shared_ptr<Kivo::Parameter> parameter = t.session.parameter(ProgramPrefix | directions[i].id);
        ASSERT_TRUE(parameter);
        const auto [value, initial] = handed[i];
        if (initial || value < 1.0)
            continue;
        ++recorded;
        // Read from the chair as 0, now the session's test kind's form of the
        // number: setting that number again changes nothing.
        const int32_t committedWord = parameter->wordValue().raw();
        EXPECT_NE(committedWord, 0) << value;
        t.run([&, value = value](KivoEngine*) {
            parameter->setValue(QVariant(value));
            return true;
        });
        EXPECT_EQ(parameter->wordValue().raw(), committedWord) << value;
    }
    EXPECT_GE(recorded, 1);
    io.queuedInterruptChairTuning();
    ASSERT_TRUE(serveUntil([&] { return lastCommand() == KivoComms::ByteVector({3, 2, 1}); }));
}
