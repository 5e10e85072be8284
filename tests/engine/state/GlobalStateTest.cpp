// The global state the views bind to, on this (the GUI) thread, against the
// engine on its own thread talking to the simulated chair.
#include "tests/engine/ConnectedChair.h"
#include "tests/engine/EngineRig.h"
#include "tests/common/system/SystemTestSupport.h"

#include "engine/state/GlobalState.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/KivoCore.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/ParameterStoreMessages.h"
#include "simulator/ChairFault.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

using KivoTest::processEventsUntil;

namespace {

using State = CommonDefs::ConnectionState;

// Every notify signal of the global state, counted on this thread.
struct Notifications
{
    explicit Notifications(GlobalState& global)
    {
        QObject::connect(&global, &GlobalState::stateChanged, [this] { ++state; });
        QObject::connect(&global, &GlobalState::connectedChanged, [this](bool) { ++connected; });
        QObject::connect(&global, &GlobalState::kskChanged, [this] { ++ksk; });
        QObject::connect(&global, &GlobalState::accessLevelChanged, [this] { ++accessLevel; });
        QObject::connect(&global, &GlobalState::accessLevelNameChanged, [this] { ++accessLevelName; });
        QObject::connect(&global, &GlobalState::inInterruptChanged, [this](bool) { ++inInterrupt; });
        QObject::connect(&global, &GlobalState::writeEnabledChanged, [this](bool) { ++writeEnabled; });
        QObject::connect(&global, &GlobalState::foundRadioChanged, [this](bool) { ++foundRadio; });
        QObject::connect(&global, &GlobalState::rememberedDialogDirectoryChanged, [this] { ++dialogDirectory; });
        QObject::connect(&global, &GlobalState::nullNotify, [this] { ++null; });
    }
    int state = 0, connected = 0, ksk = 0, accessLevel = 0, accessLevelName = 0, inInterrupt = 0, writeEnabled = 0,
        foundRadio = 0, dialogDirectory = 0, null = 0;
};

// Lets what the engine thread queued for this thread arrive.
void drain()
{
    for (int round = 0; round < 5; ++round)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString notConnectedText()
{
    return qtTrId("KivoEngine.ksk.not.connected");
}

} // namespace

// One session as a user has it, each step checked as the views see it.
// Between steps only what the step names changes.
TEST(GlobalState, TheConnectionStateFollowsTheProgramTheLinkThePowerAndLiveUpdate)
{
    KivoTest::AccessLevelScope level(Enums::AccessLevel_Dealer);
    EngineRig rig(false);
    const auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
    rig.plugInChair(chair);
    rig.start();
    rig.answerDialogs({});
    GlobalState global(&rig.engine(), rig.radio().task());
    Notifications seen(global);
    // What a view bound to kskName shows: the name read at its last notification.
    QString kskAtLastReport = global.kskName();
    QObject::connect(&global, &GlobalState::kskChanged, [&] { kskAtLastReport = global.kskName(); });
    const KivoComms::KivoWheelchair record = rig.chairRecord();
    const QString chairName = QString::fromStdString(record.name);
    ASSERT_FALSE(chairName.isEmpty());

    const auto onEngine = [&rig](std::function<bool(KivoEngine*)> step) {
        return [&rig, step] {
            bool ok = false;
            rig.runTask([&](KivoEngine* e) { ok = step(e); });
            return ok;
        };
    };
    const auto onChair = [&chair](std::function<void(KivoChairSim::SimulatedChair&)> change) {
        return [&chair, change] {
            change(*chair);
            return true;
        };
    };
    const struct Step
    {
        const char* what;
        std::function<bool()> act;
        std::function<bool()> settled; // the engine has taken the change in
        int state;
        bool connected;
        QString kskName;
        int stateSignals;     // stateChanged during the step (-1: one or two)
        int connectedSignals; // connectedChanged during the step
    } steps[] = {
        {"no link", [] { return true; }, [] { return true; }, State::ConnectionState_NotConnected, false,
         notConnectedText(), 0, 0},
        // The link is up and the remote document made, but no program is in it.
        {"linked, nothing read", onEngine([record](KivoEngine* e) { return e->connect(record, false); }),
         [&rig] { return rig.engine().isConnected(); }, State::ConnectionState_NotConnected, false, chairName, 0, 0},
        // A read of the connected chair installs the program (bulk edit),
        // then arms live update: the views see bulk edit on the way, or not,
        // as their refresh falls.
        {"program read", onEngine([](KivoEngine* e) { return e->readRemote(); }),
         [&rig] { return rig.engine().chairPowered() && rig.engine().liveUpdateEnabled(); },
         State::ConnectionState_LiveUpdate, true, chairName, -1, 1},
        {"live update off", onEngine([](KivoEngine* e) { return e->setLiveUpdate(true, false); }),
         [&rig] { return !rig.engine().liveUpdateEnabled(); }, State::ConnectionState_BulkEdit, true, chairName, 1, 0},
        {"live update on", onEngine([](KivoEngine* e) { return e->setLiveUpdate(true, true); }),
         [&rig] { return rig.engine().liveUpdateEnabled(); }, State::ConnectionState_LiveUpdate, true, chairName, 1, 0},
        {"chair powered off", onChair([](KivoChairSim::SimulatedChair& c) { c.setPowered(false); }),
         [&rig] { return !rig.engine().chairPowered(); }, State::ConnectionState_PoweredOff, false, chairName, 1, 1},
        {"disconnected", onEngine([](KivoEngine* e) { return e->disconnectRemoteConnection(true); }),
         [&rig] { return !rig.engine().connection(); }, State::ConnectionState_NotConnected, false,
         notConnectedText(), 1, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const int stateBefore = seen.state;
        const int connectedBefore = seen.connected;
        ASSERT_TRUE(step.act());
        ASSERT_TRUE(processEventsUntil(step.settled));
        // Only the engine's own reports tell the views.
        processEventsUntil([&] { return global.state() == step.state; }, std::chrono::seconds(3));
        drain();
        EXPECT_EQ(global.state(), step.state);
        EXPECT_EQ(global.connected(), step.connected);
        EXPECT_EQ(global.kskName().toStdString(), step.kskName.toStdString());
        EXPECT_EQ(kskAtLastReport.toStdString(), step.kskName.toStdString());
        if (step.stateSignals < 0) {
            EXPECT_GE(seen.state - stateBefore, 1);
            EXPECT_LE(seen.state - stateBefore, 2);
        } else {
            EXPECT_EQ(seen.state - stateBefore, step.stateSignals);
        }
        EXPECT_EQ(seen.connected - connectedBefore, step.connectedSignals);
    }
    // Each status report also tells the views to read the name again.
    EXPECT_GE(seen.ksk, int(std::size(steps)));
    EXPECT_EQ(seen.null, 0);
}

// The chair is lost while its program is searched, the views watching: they
// never show it in live edit, end at "not connected", and the name they last
// read is the one the engine holds once it has let go.
TEST(GlobalState, AChairLostDuringItsReadEndsNotConnectedInTheViews)
{
    using KivoChairSim::ChairFault;
    constexpr int search = KivoComms::ReadParamsV2::Type;
    const struct
    {
        const char* what;
        std::function<void(KivoChairSim::SimulatedChair&)> loss; // at a link-clock step during the search
    } cases[] = {
        {"power cut", [](KivoChairSim::SimulatedChair& chair) { chair.setPowered(false); }},
        {"link dropped", [](KivoChairSim::SimulatedChair& chair) { chair.addFault(ChairFault::dropLink()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoTest::AccessLevelScope level(Enums::AccessLevel_Dealer);
        EngineRig rig(false);
        const auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
        rig.plugInChair(chair);
        rig.start();
        rig.answerDialogs({});
        ASSERT_TRUE(rig.connectChair());
        GlobalState global(&rig.engine(), rig.radio().task());
        std::vector<int> shown;
        QObject::connect(&global, &GlobalState::stateChanged, [&] { shown.push_back(global.state()); });
        QString kskAtLastReport = global.kskName();
        QObject::connect(&global, &GlobalState::kskChanged, [&] { kskAtLastReport = global.kskName(); });

        // The first search answered late enough for the loss to come first.
        chair->addFault(ChairFault::late(search, 3000).nth(2));
        const std::size_t searchesBefore = chair->requestCount(search);
        std::atomic<bool> lost{false};
        rig.setStepAction([&] {
            if (!lost && chair->requestCount(search) >= searchesBefore + 2) {
                c.loss(*chair);
                lost = true;
            }
        });
        std::atomic<bool> done{false};
        std::atomic<bool> read{true};
        rig.engine().enqueue(QueueItem::function([&](KivoEngine* e) {
            read = e->read(e->remoteSystem()->handle());
            done = true;
        }));
        ASSERT_TRUE(processEventsUntil([&] { return done.load(); }));
        rig.setStepAction({});
        ASSERT_TRUE(lost);
        EXPECT_FALSE(read);
        ASSERT_TRUE(processEventsUntil([&] { return !rig.engine().connectionRecord(); }));
        drain();
        EXPECT_EQ(global.state(), State::ConnectionState_NotConnected);
        EXPECT_FALSE(global.connected());
        // Never live edit; bulk edit may show for the moment between the
        // program's install and the link's report of the loss.
        for (int state : shown)
            EXPECT_NE(state, State::ConnectionState_LiveUpdate);
        if (!shown.empty()) {
            EXPECT_EQ(shown.back(), State::ConnectionState_NotConnected);
        }
        EXPECT_EQ(kskAtLastReport.toStdString(), global.kskName().toStdString());
    }
}

TEST(GlobalState, TheKeysUpgradeShowsOnlyOnceTheChairsProgramIsRead)
{
    KivoTest::AccessLevelScope level(Enums::AccessLevel_Dealer);
    ConnectedChair session;
    {
        EngineRig bare(false);
        EXPECT_FALSE(GlobalState(&bare.engine(), bare.radio().task()).hasKSKUpgrade()); // no session
    }
    ASSERT_TRUE(session.begin());
    session.rig.answerDialogs({});
    GlobalState global(&session.rig.engine(), session.rig.radio().task());
    const auto key = session.rig.engine().connectionRecord()->keyNode;
    ASSERT_TRUE(key);
    key->setUpgradeAvailable(true);
    // The remote document exists, but holds no program.
    ASSERT_TRUE(session.remote());
    EXPECT_FALSE(global.hasKSKUpgrade());

    ASSERT_TRUE(session.run([](KivoEngine* e) { return e->readRemote(); }).result);
    ASSERT_TRUE(session.rig.engine().remoteParameterSet());
    const auto keyAfterRead = session.rig.engine().connectionRecord()->keyNode;
    ASSERT_TRUE(keyAfterRead);
    keyAfterRead->setUpgradeAvailable(true);
    EXPECT_TRUE(global.hasKSKUpgrade());
    keyAfterRead->setUpgradeAvailable(false);
    EXPECT_FALSE(global.hasKSKUpgrade());
}

TEST(GlobalState, SetChairPoweredReportsOnlyAChangeAndMarksTheCycleToResume)
{
    const struct
    {
        const char* what;
        bool poweredBefore;
        int cycleBefore;
        bool powered;
        bool changed;
        int cycleAfter;
    } cases[] = {
        {"on while none runs", false, 0, true, true, 0},
        {"on while a connection runs", false, 1, true, true, 2},
        {"on while a resume is due", false, 2, true, true, 2},
        {"on again", true, 1, true, false, 1},
        {"off while a connection runs", true, 1, false, true, 1},
        {"off again", false, 1, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineRig rig(false); // no link: nothing else reports power
        KivoEngine& engine = rig.engine();
        if (c.poweredBefore) {
            ASSERT_TRUE(engine.setChairPowered(true));
        }
        engine.setPowerCycleState(c.cycleBefore);
        int reports = 0;
        const QMetaObject::Connection counter
            = QObject::connect(&engine, &KivoEngine::statusChanged, [&reports] { ++reports; });
        EXPECT_EQ(engine.setChairPowered(c.powered), c.changed);
        EXPECT_EQ(engine.chairPowered(), c.powered);
        EXPECT_EQ(engine.powerCycleState(), c.cycleAfter);
        EXPECT_EQ(reports, c.changed ? 1 : 0);
        QObject::disconnect(counter); // the count goes with this case
    }
}

TEST(GlobalState, TheFlagsAndTheDialogFolderNotifyOnlyWhenTheyChange)
{
    QSettings().remove(QStringLiteral("DialogDirectory"));
    EngineRig rig(false);
    rig.start();
    GlobalState global(&rig.engine(), rig.radio().task());
    Notifications seen(global);

    EXPECT_FALSE(global.writeEnabled());
    global.setWriteEnabled(false);
    global.setWriteEnabled(true);
    global.setWriteEnabled(true);
    EXPECT_TRUE(global.writeEnabled());
    EXPECT_EQ(seen.writeEnabled, 1);

    // The engine's report arrives queued from its thread.
    EXPECT_FALSE(global.inInterrupt());
    for (bool value : {false, true, true, false})
        emit rig.engine().updateInInterrupt(value);
    drain();
    EXPECT_FALSE(global.inInterrupt());
    EXPECT_EQ(seen.inInterrupt, 2);

    const QUrl documents = QUrl::fromLocalFile(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    EXPECT_EQ(global.rememberedDialogDirectory(), documents);
    // The default itself is no change: nothing is stored for it.
    global.setRememberedDialogDirectory(documents);
    EXPECT_FALSE(QSettings().contains(QStringLiteral("DialogDirectory")));
    EXPECT_EQ(seen.dialogDirectory, 0);

    const QUrl chosen = QUrl::fromLocalFile(QStringLiteral("/tmp/chair programs"));
    global.setRememberedDialogDirectory(chosen);
    global.setRememberedDialogDirectory(chosen);
    EXPECT_EQ(seen.dialogDirectory, 1);
    EXPECT_EQ(QSettings().value(QStringLiteral("DialogDirectory")).toUrl(), chosen);
    // Another object of the program reads what this one stored.
    EXPECT_EQ(GlobalState(&rig.engine(), rig.radio().task()).rememberedDialogDirectory(), chosen);
    QSettings().remove(QStringLiteral("DialogDirectory"));
    EXPECT_FALSE(global.isEngSample());
    EXPECT_FALSE(global.isDebug());
    EXPECT_EQ(seen.null, 0);
}

TEST(GlobalState, TheNameAndVersionIsTheLongOneFromEngineeringUp)
{
    QCoreApplication* app = QCoreApplication::instance();
    const QString version = QCoreApplication::applicationVersion();
    app->setProperty("appProgramIdentifier", QStringLiteral("Kivo Studio PC"));
    app->setProperty("appVersionLong", QStringLiteral("2026.1.0 (build 77)"));
    app->setProperty("appYear", 2026);
    QCoreApplication::setApplicationVersion(QStringLiteral("2026.1.0"));
    const auto restore = qScopeGuard([&] {
        app->setProperty("appProgramIdentifier", QVariant());
        app->setProperty("appVersionLong", QVariant());
        app->setProperty("appYear", QVariant());
        QCoreApplication::setApplicationVersion(version);
        publishKivoCoreApi(nullptr);
    });
    EngineRig rig(false);
    GlobalState global(&rig.engine(), rig.radio().task());
    EXPECT_EQ(global.appYear(), QStringLiteral("2026"));

    const struct
    {
        int level;
        bool withCore;
        QString expected;
    } cases[] = {
        {Enums::AccessLevel_Any, false, QStringLiteral("Kivo Studio PC 2026.1.0")},
        {Enums::AccessLevel_OEM, true, QStringLiteral("Kivo Studio PC 2026.1.0")},
        {Enums::AccessLevel_HVREngineering, true, QStringLiteral("Kivo Studio PC 2026.1.0 (build 77)")},
        {Enums::AccessLevel_HVREngineering, false, QStringLiteral("Kivo Studio PC 2026.1.0 (build 77)")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        publishKivoCoreApi(c.withCore ? KivoCore::create() : nullptr);
        KivoTest::AccessLevelScope level(c.level);
        EXPECT_EQ(global.nameAndVersion(), c.expected);
    }
}

TEST(GlobalState, AccessLevelChangesReachTheViewsAndTheTemporaryLevelIsTheCurrentOne)
{
    EngineRig rig(false);
    GlobalState global(&rig.engine(), rig.radio().task());
    Notifications seen(global);
    {
        KivoTest::AccessLevelScope level(Enums::AccessLevel_OEM);
        EXPECT_EQ(global.accessLevel(), Enums::AccessLevel_OEM);
        EXPECT_EQ(global.highestAccessLevel(), Enums::AccessLevel_OEM);
        ASSERT_TRUE(AccessLevels::instance()->setTemporaryAccessLevel(Enums::AccessLevel_Dealer));
        EXPECT_EQ(global.accessLevel(), Enums::AccessLevel_Dealer);
        EXPECT_EQ(global.highestAccessLevel(), Enums::AccessLevel_OEM);
        ASSERT_TRUE(AccessLevels::instance()->setTemporaryAccessLevel(Enums::AccessLevel_OEM));
    }
    EXPECT_EQ(global.highestAccessLevel(), Enums::AccessLevel_Any);
    // Key on, view as Dealer, view as OEM again, key off.
    EXPECT_EQ(seen.accessLevel, 4);
    EXPECT_EQ(seen.accessLevelName, 4);
}

TEST(GlobalState, TheRadioIsFoundWhenOneComesAndTheViewsAreTold)
{
    RadioRig bare(false);
    const int index = bare.kit->addRadio(
        {RadioRig::RadioAddress, QStringLiteral("Plugged in later"), KivoBluetooth::BtStackKind::Microsoft, false});
    EngineRig rig(false);
    GlobalState global(&rig.engine(), bare.task());
    Notifications seen(global);
    EXPECT_FALSE(global.foundRadio());
    EXPECT_EQ(global.btStack(), QStringLiteral("Unknown"));

    bare.kit->setRadioAvailable(index, true);
    global.refreshRadio();
    EXPECT_TRUE(global.foundRadio());
    EXPECT_EQ(seen.foundRadio, 1);
    EXPECT_EQ(global.btStack(), QStringLiteral("Microsoft"));
    // A status report looks again; the same answer tells nobody.
    emit rig.engine().statusChanged();
    drain();
    global.refreshRadio();
    EXPECT_EQ(seen.foundRadio, 1);
}

TEST(GlobalState, TheDatabaseVersionsAreThoseOfTheFilesInUse)
{
    EngineRig rig(false);
    GlobalState global(&rig.engine(), rig.radio().task());
    EXPECT_EQ(global.qdxVersion(), KivoQDX::instance().versionText());
    EXPECT_FALSE(global.qdxVersion().isEmpty());
    // The test tree ships no OEM restrictions database.
    EXPECT_EQ(global.oemVersion(), QString());
}

TEST(GlobalStateDeathTest, ANullEngineStopsTheProgram)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    EXPECT_DEATH(GlobalState(nullptr), "GlobalState needs an engine");
}
