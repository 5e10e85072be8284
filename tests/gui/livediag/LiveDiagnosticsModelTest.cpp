// The live-diagnostics screen model on the fake engine: the catalogue, which
// session changes reach the chair, where samples go, the drive current
// bound, and the waits of the session start and stop, inside which the
// window may change screen, open a section or close.
#include "gui/livediag/LiveDiagnosticsModel.h"

#include "tests/common/system/SystemTestSupport.h"
#include "tests/gui/FakeKivoEngine.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"
#include "KivoCommon/system/System.h"

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Entries = std::vector<KivoComms::LDStartSessionEntry>;

// What the sample chair might offer: node 1 the drive streams 0-4 and 10,
// node 5 actuator channels 2 (status only) and 3 (status and current), in
// the engine's order (by node, then stream id).
Entries offered()
{
    // Node 5 carries the status streams 27 and 28 but the current stream 14 alone, so its first
    // channel has no current to show. The model is expected to list both channels all the same.
    return {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 10}, {5, 14}, {5, 27}, {5, 28}};
}

// Joins the recorded calls into one string, so a single comparison checks which calls were made,
// their arguments and their order. With nothing recorded the result is "".
std::string callsOf(const FakeKivoEngine& engine)
{
    return engine.ldCalls.join(QStringLiteral(" | ")).toStdString();
}

// The first field is 1 for each sample. The actuator test feeds such samples to rows whose streams
// were offered by node 5 and expects them to arrive, so the stream id is what finds the row there.
KivoComms::LDValue sample(uint16_t id, double value)
{
    return KivoComms::LDValue{1, id, value};
}

class LiveDiagnosticsModelTest : public ::testing::Test
{
protected:
    void SetUp() override { engine.ldOffered = offered(); }

    // A wait like the engine's: a local event loop of a few milliseconds.
    void waitInEventLoop()
    {
        engine.ldWait = [] {
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        };
    }

    // As a fixture member the engine outlives the models local to a test body. That matters
    // because a model's destructor still calls stop on its engine.
    FakeKivoEngine engine;
};

} // namespace

TEST(LDCatalogue, HoldsTheStreamsOfEachScreen)
{
    // The six screen counts below add up to the same total: 11 + 34 + 33 + 16 + 76 + 18 = 188. A
    // stream added to the catalogue changes both this figure and the count of its screen.
    EXPECT_EQ(ldStreamDescriptors().size(), 188u);
    const std::pair<CommonDefs::LDScreens, size_t> screens[] = {
        {CommonDefs::LD_Drive, 11},       {CommonDefs::LD_ActuatorChannel, 34}, {CommonDefs::LD_AngleSensor, 33},
        {CommonDefs::LD_AngleSource, 16}, {CommonDefs::LD_ControlInput, 76},    {CommonDefs::LD_LinearSensor, 18},
    };
    for (const auto& [screen, count] : screens) {
        SCOPED_TRACE(screen);
        const auto streams = LiveDiagnosticsModel::streamsForScreen(screen);
        EXPECT_EQ(streams.size(), count);
        for (const auto& entry : streams)
            EXPECT_EQ(entry.second, ldStreamDescriptors().at(entry.first));
    }
    // Id 11 is not in the catalogue, and the lookup answers with a zeroed record instead of
    // failing. Its screen reads LD_Drive, so the screen alone does not tell an unknown id from a
    // drive stream.
    const StreamInfo none{CommonDefs::LD_UNITLESS, CommonDefs::LD_Drive, 0, 0};
    EXPECT_EQ(ldStreamInfo(LD_Dictionary(11)), none);
}

TEST_F(LiveDiagnosticsModelTest, SettingTheEngineStartsTheDriveSessionOnceAndFillsTheDriveRows)
{
    LiveDiagnosticsModel model;
    model.useEngine(&engine);
    model.useEngine(&engine); // QML may assign it again
    // One start after two assignments: the second one with the same engine is ignored. Node 5's
    // streams are offered too but stay out, as they belong to no drive row.
    EXPECT_EQ(callsOf(engine), "start 1:0 1:1 1:2 1:3 1:4 1:10");
    LDSimpleMeasurementModel* drive = model.driveViewModel();
    ASSERT_EQ(drive->rowCount(), 6);
    EXPECT_EQ(drive->get(0).value("channelName").toString(), "gui.live_diagnostics.drive_view.battery_voltage");
    // Rows follow the order of the offer, not the stream id: row 5 holds stream 10.
    EXPECT_EQ(drive->get(5).value("dataType").toInt(), int(CommonDefs::LD_SOC_AS_PERCENTAGE));
    EXPECT_EQ(drive->proxyModel()->rowCount(), 4) << "streams 1-4 are charted";
    EXPECT_EQ(model.actuatorChannelModel()->rowCount(), 0);
    // The drive session runs, yet this list is empty. It holds what setStreamEntries was given,
    // not the streams the drive screen starts by itself.
    EXPECT_TRUE(model.streamEntries().empty());

    // One sample reaches its row once, however often the engine was set.
    QSignalSpy chart(drive, &LDSimpleMeasurementModel::newChartValue);
    // Stream 3 is charted and has a row. Ids 11 and 999 have none and must be dropped quietly. A
    // second connection to the engine would make the chart count 2 instead of 1.
    emit engine.newLDValues({sample(3, 7.5), sample(11, 1.0), sample(999, 2.0)}, 4.0);
    ASSERT_EQ(chart.size(), 1);
    EXPECT_EQ(drive->get(3).value("value").toDouble(), 7.5);
}

TEST_F(LiveDiagnosticsModelTest, OfEveryDriveStreamOnlyOneToSixAreChartedFromTheStart)
{
    // Replaces the fixture's offer with the whole drive catalogue, so that streams 5 and 6, which
    // the fixture leaves out, are covered too.
    engine.ldOffered.clear();
    for (const auto& stream : LiveDiagnosticsModel::streamsForScreen(CommonDefs::LD_Drive))
        engine.ldOffered.push_back({1, uint16_t(stream.first)});
    LiveDiagnosticsModel model;
    model.useEngine(&engine);
    LDSimpleMeasurementModel* drive = model.driveViewModel();
    ASSERT_EQ(drive->rowCount(), int(engine.ldOffered.size()));
    for (int row = 0; row < drive->rowCount(); ++row) {
        const int id = drive->get(row).value("id").toInt();
        // The id decides, not the row: streams 1 to 6 start out charted, while stream 0 and those
        // above 6 have a row but are not charted until chosen.
        EXPECT_EQ(drive->get(row).value("streaming").toBool(), id >= 1 && id <= 6) << "stream " << id;
    }
}

TEST_F(LiveDiagnosticsModelTest, ClosingTheViewStopsItsSession)
{
    {
        LiveDiagnosticsModel model;
        model.useEngine(&engine);
        // Forgets the start of the drive session, so the stop seen after the brace can only come
        // from the model's destructor.
        engine.ldCalls.clear();
    }
    EXPECT_EQ(callsOf(engine), "stop");
}

TEST_F(LiveDiagnosticsModelTest, TheEngineOfTheQmlPropertyIsTheOneUsed)
{
    KivoEngine real; // never started: no chair, no streams
    LiveDiagnosticsModel model;
    ASSERT_TRUE(model.set_kivoEngine(&real));
    // The property takes a KivoEngine while the model keeps the EngineClient base. The cast makes
    // both sides the same pointer type before they are compared.
    EXPECT_EQ(model.engine(), static_cast<EngineClient*>(&real));
    EXPECT_EQ(model.driveViewModel()->rowCount(), 0);
    model.set_kivoEngine(nullptr);
    EXPECT_EQ(model.engine(), nullptr);
}

TEST_F(LiveDiagnosticsModelTest, SetStreamEntriesChangesTheSessionOnlyForAnotherList)
{
    LiveDiagnosticsModel model;
    model.useEngine(&engine);
    engine.ldCalls.clear();
    const Entries list = {{5, 28}, {5, 14}};
    struct Case
    {
        const char* name;
        Entries entries;
        QStringList calls;
    };
    // The cases run in order on one model, each compared with the list the case before it left.
    // The first stop ends the drive session that useEngine started. Order counts as a difference,
    // so the permuted list restarts the session, while a repeated list, even an empty one, makes
    // no call.
    const Case cases[] = {
        {"a new list", list, {"stop", "start 5:28 5:14"}},
        {"the same list", list, {}},
        {"permuted", {{5, 14}, {5, 28}}, {"stop", "start 5:14 5:28"}},
        {"another node", {{6, 14}, {5, 28}}, {"stop", "start 6:14 5:28"}},
        {"empty", {}, {"stop"}},
        {"empty again", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.ldCalls.clear();
        model.setStreamEntries(c.entries);
        EXPECT_EQ(callsOf(engine), c.calls.join(" | ").toStdString());
        EXPECT_EQ(model.streamEntries().size(), c.entries.size());
    }
    LiveDiagnosticsModel without;
    // Without an engine the list is not even remembered, so a later useEngine finds no entries
    // waiting from this call.
    without.setStreamEntries(list);
    EXPECT_TRUE(without.streamEntries().empty()) << "no engine: nothing";
}

TEST_F(LiveDiagnosticsModelTest, TheActuatorScreenStopsTheDriveSessionAndStartsOnASection)
{
    LiveDiagnosticsModel model;
    model.useEngine(&engine);
    engine.ldCalls.clear();
    model.setScreenType(CommonDefs::LD_ActuatorChannel);
    // Opening the actuator screen ends the drive session and starts nothing: its streams wait
    // until a section is opened.
    EXPECT_EQ(callsOf(engine), "stop");
    EXPECT_EQ(model.driveViewModel()->rowCount(), 0);
    LDActuatorChannelModel* actuators = model.actuatorChannelModel();
    ASSERT_EQ(actuators->rowCount(), 2);
    EXPECT_EQ(actuators->get(0).value("currentId").toInt(), int(NOT_USED)) << "channel 2 offers no current";
    EXPECT_EQ(actuators->get(1).value("currentId").toInt(), 14);
    EXPECT_EQ(actuators->get(1).value("status").toString(), "gui.live_diagnostics.actuatorStatus.unknown");
    EXPECT_FALSE(actuators->get(1).value("moduleName").toString().isEmpty());
    // Both channels sit on node 5 and share its module name. That name is the key by which
    // updateStreaming opens their section.
    EXPECT_EQ(actuators->get(0).value("moduleName"), actuators->get(1).value("moduleName"));

    model.setScreenType(CommonDefs::LD_ActuatorChannel);
    // The calls were not cleared since the first switch, so a repeated opening would show here as
    // a second stop.
    EXPECT_EQ(callsOf(engine), "stop") << "the screen shown is not opened again";

    engine.ldCalls.clear();
    actuators->updateStreaming(actuators->get(0).value("moduleName").toString());
    // Each channel contributes its status stream and then its current stream. Channel 2 has no
    // current, and 1024 stands in that place, so the list keeps two entries per channel. The stop
    // comes first although no session is running.
    EXPECT_EQ(callsOf(engine), "stop | start 5:27 5:1024 5:28 5:14");
    // Calls the model's slot directly instead of going through the engine's signal. The status
    // arrives as the double 2.2 and must still be read as a state, here extending.
    model.liveDiagnosticsDataUpdated({sample(14, -12), sample(28, 2.2)}, 1.0);
    EXPECT_EQ(actuators->get(1).value("minCurrent").toDouble(), -12);
    EXPECT_EQ(actuators->get(1).value("status").toString(), "gui.live_diagnostics.actuatorStatus.extending");

    engine.ldCalls.clear();
    // A null name matches no module, so the open section closes, the list becomes empty and the
    // session stops without a new start.
    actuators->updateStreaming(QString());
    EXPECT_EQ(callsOf(engine), "stop");

    // Back to the drive screen: it starts at once.
    engine.ldCalls.clear();
    model.setScreenType(CommonDefs::LD_Drive);
    // Leaving a screen sends stop even when closing the section already ended the session, so the
    // drive start follows a stop here as well.
    EXPECT_EQ(callsOf(engine), "stop | start 1:0 1:1 1:2 1:3 1:4 1:10");
    EXPECT_EQ(actuators->rowCount(), 0);
}

TEST_F(LiveDiagnosticsModelTest, EndSessionEmptiesEveryScreenAndStops)
{
    LiveDiagnosticsModel model;
    model.useEngine(&engine);
    model.setScreenType(CommonDefs::LD_ActuatorChannel);
    model.actuatorChannelModel()->updateStreaming(model.actuatorChannelModel()->get(0).value("moduleName").toString());
    engine.ldCalls.clear();
    model.endSession();
    // Emptying the section's list and ending the session together send one stop, not one for each.
    EXPECT_EQ(callsOf(engine), "stop");
    EXPECT_EQ(model.actuatorChannelModel()->rowCount(), 0);
    EXPECT_TRUE(model.streamEntries().empty());
}

TEST(LiveDiagnosticsBound, FollowsTheMainModulesBoostedCurrent)
{
    // 120 is the bound used whenever no current can be read: for a null system here, and below for
    // one without a main module.
    EXPECT_EQ(LiveDiagnosticsModel::maxBoostedCurrentOf(nullptr), 120);
    const auto noMain = Kivo::System::create();
    EXPECT_EQ(LiveDiagnosticsModel::maxBoostedCurrentOf(noMain), 120) << "no main module";

    const auto system = Kivo::System::create();
    const auto main = KivoTest::node(1, 1001, 1);
    ASSERT_TRUE(main->isHardwareVariantInGroup(0));
    // The current is stored as the raw form of a scalar value, not as a plain number.
    main->addHardwareParameter(
        std::make_shared<Kivo::FactoryParameter>(std::make_pair(2u, uint32_t(Kivo::ScalarValue::fromDouble(42.1).raw()))));
    system->addNode(main);
    // The bound is rounded up to a whole number: 42.1 gives 43, where rounding to the nearest
    // would give 42 and cut off the top of the range.
    EXPECT_EQ(LiveDiagnosticsModel::maxBoostedCurrentOf(system), 43);

    // Through the document: the signal says when the bound changes.
    KivoEngine real; // never started
    real.addDocument(system);
    LiveDiagnosticsModel model;
    QSignalSpy bound(&model, &LiveDiagnosticsModel::maxBoostedCurrentChanged);
    model.set_kivoEngine(&real);
    model.set_handle(int(system->handle()));
    EXPECT_EQ(model.maxBoostedCurrent(), 43);
    // Setting the engine and then the handle gives one signal between them, for the change from
    // 120 to 43. Handle 0 names no document, so the bound falls back to 120 with a second signal.
    ASSERT_EQ(bound.size(), 1);
    model.set_handle(0);
    EXPECT_EQ(model.maxBoostedCurrent(), 120);
    EXPECT_EQ(bound.size(), 2);
}

// While a session start waits for the chair, the window changes screen,
// opens a section, ends the session or is closed: no second wait begins
// inside the first, the latest change is done after it, and a closed model
// leaves no session running.
TEST_F(LiveDiagnosticsModelTest, ChangesDuringAWaitRunAfterItNeverInsideIt)
{
    // The action gets a reference to the caller's pointer, so that a case which deletes the model
    // can also null it. The code after useEngine then knows there is nothing left to ask or
    // delete.
    struct Case
    {
        const char* name;
        std::function<void(LiveDiagnosticsModel*&)> during;
        QStringList calls;
    };
    const Case cases[] = {
        {"tab to the actuators",
         [](LiveDiagnosticsModel*& model) { model->setScreenType(CommonDefs::LD_ActuatorChannel); },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop"}},
        {"tab to the actuators and back",
         [](LiveDiagnosticsModel*& model) {
             // The screen ends up where it began, but the changes do not cancel out: the session
             // is stopped and started once more.
             model->setScreenType(CommonDefs::LD_ActuatorChannel);
             model->setScreenType(CommonDefs::LD_Drive);
         },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop", "start 1:0 1:1 1:2 1:3 1:4 1:10"}},
        {"a section", [](LiveDiagnosticsModel*& model) { model->setStreamEntries({{5, 28}}); },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop", "start 5:28"}},
        {"the window ends the session", [](LiveDiagnosticsModel*& model) { model->endSession(); },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop"}},
        {"the window closes",
         [](LiveDiagnosticsModel*& model) {
             // The model is destroyed while its own useEngine is still on the stack, waiting in
             // the engine. After the wait that code may not touch a member, yet it must still send
             // the stop for the session just started.
             delete model;
             model = nullptr;
         },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop"}},
        {"ended, then closed",
         [](LiveDiagnosticsModel*& model) {
             model->endSession();
             delete model;
             model = nullptr;
         },
         {"start 1:0 1:1 1:2 1:3 1:4 1:10", "stop"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Hides the fixture's engine on purpose, so each case begins with an empty call list and a
        // wait depth of its own.
        FakeKivoEngine engine;
        engine.ldOffered = offered();
        auto* model = new LiveDiagnosticsModel;
        bool done = false;
        engine.ldWait = [&] {
            // The change is posted during the first wait only. The waits of the stop and start
            // that follow from it run plainly, or the change would repeat without end.
            if (!done) {
                done = true;
                // The zero timer is queued before the loop below runs, so it fires inside the 20
                // ms wait, as a click in the window would.
                QTimer::singleShot(0, [&] { c.during(model); });
            }
            QEventLoop loop;
            QTimer::singleShot(20, &loop, &QEventLoop::quit);
            loop.exec();
        };
        model->useEngine(&engine);
        // A depth of 1 means no wait began while another was open. A change carried out at once
        // inside the event loop would make it 2.
        EXPECT_EQ(engine.ldDeepestWait, 1);
        // Read straight after useEngine returns: the change held back during the wait must be
        // finished by then, not left for a later turn of the event loop.
        EXPECT_EQ(callsOf(engine), c.calls.join(" | ").toStdString());
        if (model) {
            EXPECT_FALSE(model->isWaiting());
            delete model;
        }
    }
}
