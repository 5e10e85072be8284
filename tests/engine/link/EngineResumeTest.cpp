// The session resume: the simulated chair power-cycled behind a link that
// stays up (the heartbeat queues the resume), or its link dropped and came
// back; what the chair is and holds afterwards decides between taking the
// session up again silently, asking, and giving up with the old document.
#include "tests/engine/ConnectedChair.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/EditPermission.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/messages/AccessCertificateMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <optional>

using KivoChairSim::ChairFault;
using KivoChairSim::SimulatedChair;

namespace {

// The level the sample key's certificate grants.
constexpr int KeyLevel = 16;
constexpr uint8_t MainNode = 4;
constexpr uint32_t ChangedScalar = 0x01000014;
const QString Resume = QStringLiteral("resetAndResumeConnection");

bool waitUntil(const std::function<bool()>& condition, int boundMs = 15000)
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

// What the views offer of a set at the current access level: the
// parameters they show and those the user may change.
struct Offered
{
    int shown = 0;
    int editable = 0;
};

Offered offered(const Kivo::ParameterSet& set)
{
    const int level = int(AccessLevels::instance()->currentAccessLevel());
    Offered counts;
    for (const auto& parameter : set.parameters()) {
        if (!parameter || parameter->visibleAccessLevel() > level)
            continue;
        ++counts.shown;
        if (Kivo::userMayEdit(*parameter, level))
            ++counts.editable;
    }
    return counts;
}

// One engine, one simulated chair with a main module, connected and read
// with the key's own level; outside command-line mode a receiver on the
// test's thread answers the questions given.
class ResumeSession
{
public:
    explicit ResumeSession(bool cliMode = true, std::vector<int> answers = {})
        : chair(std::make_shared<SimulatedChair>(withFeatures(1, 2)))
    {
        AccessLevels::instance()->clearKeyAccessLevel();
        rig.plugInChair(chair);
        rig.start();
        rig.engine().setCliMode(cliMode);
        // As the GUI does: answered on this thread while the engine waits.
        rig.answerDialogs({std::move(answers)}, EngineRig::Receiver::Queued);
        ready = rig.connectChair() && read();
        if (ready) {
            documentBefore = rig.engine().remoteSystem();
            setBefore = documentBefore->parameterSet();
        }
        ready = ready && setBefore;
    }
    ~ResumeSession()
    {
        rig.stop();
        AccessLevels::instance()->clearKeyAccessLevel();
    }

    bool read()
    {
        bool ok = false;
        rig.runTask([&ok](KivoEngine* e) { ok = e->read(e->remoteSystem()->handle()); });
        return ok;
    }

    // Off once the heartbeat has seen the chair running (a power cycle, not
    // the first beat of a record), until the engine has taken note of it.
    bool powerOff()
    {
        if (!waitUntil([&] { return rig.engine().powerCycleState() == 1; }))
            return false;
        chair->setPowered(false);
        return waitUntil([&] { return !rig.engine().chairPowered(); })
               && waitUntil([&] { return int(AccessLevels::instance()->currentAccessLevel()) == 0; });
    }

    // On again: the heartbeat queues the resume; true once it ran.
    bool powerOnAndResume()
    {
        const std::size_t handshakes = chair->requestCount(KivoComms::ToolVersion::Type);
        chair->setPowered(true);
        // Queued, running, or already over: a resume that gives up at once
        // can come and go between two looks; its handshake stays counted.
        if (!waitUntil([&] { return resumeAhead() || chair->requestCount(KivoComms::ToolVersion::Type) > handshakes; }))
            return false;
        // A task of the default priority runs after the queued resume.
        rig.runTask([](KivoEngine*) {});
        // Other work may follow the resume (a live-update packet, say).
        return waitUntil([&] { return !resumeAhead(); });
    }

    bool resumeAhead()
    {
        return rig.engine().pendingTaskNames().contains(Resume) || rig.engine().currentTaskName() == Resume;
    }

    int questions() const
    {
        int asked = 0;
        for (const QString& line : rig.log())
            asked += line.startsWith(QStringLiteral("question ")) ? 1 : 0;
        return asked;
    }

    // The document the GUI shows was swapped: closed, then the new one opened.
    bool swapped(const std::shared_ptr<Kivo::System>& now) const
    {
        const auto lines = rig.log();
        const auto closed = std::find(lines.begin(), lines.end(), QStringLiteral("closed %1").arg(documentBefore->handle()));
        return closed != lines.end()
               && std::find(closed, lines.end(), QStringLiteral("opened %1").arg(now->handle())) != lines.end();
    }

    EngineRig rig{false};
    std::shared_ptr<SimulatedChair> chair;
    std::shared_ptr<Kivo::System> documentBefore;
    std::shared_ptr<Kivo::ParameterSet> setBefore;
    bool ready = false;
};

QString questionLine(const char* titleId)
{
    return QStringLiteral("question %1").arg(qtTrId(titleId));
}

} // namespace

TEST(EngineResume, APowerCycleOfTheSameChairKeepsTheSetAndBringsTheKeysLevelBack)
{
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    ASSERT_EQ(int(AccessLevels::instance()->currentAccessLevel()), KeyLevel);
    const Offered before = offered(*session.setBefore);
    const std::size_t certificateReads = session.chair->requestCount(KivoComms::ReadAccessCertificate::Type);

    ASSERT_TRUE(session.powerOff());
    // Without the key's level the views offer less: the level matters here.
    EXPECT_LT(offered(*session.setBefore).editable, before.editable);
    ASSERT_TRUE(session.powerOnAndResume());

    auto& engine = session.rig.engine();
    const auto now = engine.remoteSystem();
    ASSERT_TRUE(now);
    EXPECT_NE(now, session.documentBefore);
    EXPECT_EQ(now->parameterSet(), session.setBefore) << "the very set object goes on";
    EXPECT_TRUE(now->readAttempted());
    EXPECT_TRUE(session.swapped(now));
    EXPECT_EQ(session.questions(), 0);
    EXPECT_TRUE(engine.isConnected());
    EXPECT_NE(engine.powerCycleState(), 2);
    EXPECT_FALSE(engine.disconnectOnPowerOff());
    // A new record: the handshake and the certificate were done again, and
    // the key's level is back with every parameter it shows.
    const auto record = engine.connectionRecord();
    ASSERT_TRUE(record);
    EXPECT_TRUE(*record->lockedCertificate());
    EXPECT_GT(session.chair->requestCount(KivoComms::ReadAccessCertificate::Type), certificateReads);
    EXPECT_EQ(int(AccessLevels::instance()->currentAccessLevel()), KeyLevel);
    const Offered after = offered(*now->parameterSet());
    EXPECT_EQ(after.shown, before.shown);
    EXPECT_EQ(after.editable, before.editable);
}

TEST(EngineResume, WhatTheChairBecameDecidesBetweenResumingAskingAndGivingUp)
{
    enum class Change { None, Program, Identity };
    struct Case
    {
        const char* name;
        Change change;
        bool cliMode;
        std::vector<int> answers;
        const char* question; // title id of the one question asked, or none
        bool resumed;
    };
    const Case cases[] = {
        {"same program", Change::None, false, {}, nullptr, true},
        {"changed program, yes", Change::Program, false, {0}, "gui.dialog.reconnect_configuration_changed.title", true},
        {"changed program, no", Change::Program, false, {1}, "gui.dialog.reconnect_configuration_changed.title", false},
        {"another chair, yes", Change::Identity, false, {0}, "gui.dialog.reconnect_system_changed.title", true},
        {"another chair, no", Change::Identity, false, {1}, "gui.dialog.reconnect_system_changed.title", false},
        {"changed program, command line", Change::Program, true, {}, nullptr, false},
        {"another chair, command line", Change::Identity, true, {}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResumeSession session(c.cliMode, c.answers);
        ASSERT_TRUE(session.ready);
        ASSERT_TRUE(session.documentBefore->mainNode());
        ASSERT_EQ(session.documentBefore->mainNode()->nodeId(), MainNode);
        const uint32_t stored = *session.chair->store().scalar(ChangedScalar);
        ASSERT_TRUE(session.powerOff());
        if (c.change == Change::Program) {
            ASSERT_EQ(session.chair->changeStoredScalar(ChangedScalar, stored + 1), KivoChairSim::ParameterStore::Accepted);
        }
        if (c.change == Change::Identity) {
            ASSERT_TRUE(session.chair->setNodeSerial(MainNode, 99004));
        }
        const std::size_t searchesBefore = session.chair->requestCount(KivoComms::ReadParamsV2::Type);
        ASSERT_TRUE(session.powerOnAndResume());

        auto& engine = session.rig.engine();
        const auto now = engine.remoteSystem();
        ASSERT_TRUE(now);
        EXPECT_EQ(session.questions(), c.question ? 1 : 0);
        if (c.question) {
            EXPECT_EQ(session.rig.count(questionLine(c.question)), 1);
        }
        EXPECT_EQ(engine.isConnected(), c.resumed);
        if (!c.resumed) {
            // The old document is back, as the GUI still shows it.
            EXPECT_EQ(now, session.documentBefore);
            EXPECT_EQ(now->parameterSet(), session.setBefore);
            EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(now->handle())), 0);
            EXPECT_FALSE(engine.connectionRecord());
            if (c.change == Change::Identity && !c.cliMode) {
                EXPECT_EQ(session.chair->requestCount(KivoComms::ReadParamsV2::Type), searchesBefore)
                    << "another chair is asked about before its program is read";
            }
            continue;
        }
        EXPECT_NE(now, session.documentBefore);
        EXPECT_TRUE(session.swapped(now));
        ASSERT_TRUE(now->parameterSet());
        EXPECT_EQ(now->parameterSet() == session.setBefore, c.change == Change::None);
        if (c.change == Change::Program) {
            const auto changed = now->parameterSet()->findParameter(Kivo::PId::fromFullId(ChangedScalar, false));
            ASSERT_TRUE(changed);
            EXPECT_EQ(uint32_t(changed->wordValue().raw()), stored + 1);
        }
        if (c.change == Change::Identity) {
            EXPECT_EQ(now->mainNode()->serial(), 99004u);
        }
    }
}

TEST(EngineResume, ALinkThatDroppedAndCameBackIsConnectedAgainBeforeTheLadder)
{
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    auto& engine = session.rig.engine();
    ASSERT_TRUE(waitUntil([&] { return engine.powerCycleState() == 1; }));
    // Lost while running: the engine keeps the link object to resume on and
    // drops the record.
    session.chair->dropLinkAfterReplies(1);
    ASSERT_TRUE(waitUntil([&] { return !engine.connectionRecord(); }));
    ASSERT_TRUE(engine.connection());
    EXPECT_FALSE(engine.isConnected());
    const std::size_t handshakes = session.chair->requestCount(KivoComms::ToolVersion::Type);

    // The key is back: the engine's wait for it queues the resume.
    ASSERT_TRUE(QMetaObject::invokeMethod(&engine, "awaitResumedConnection", Qt::QueuedConnection));
    ASSERT_TRUE(waitUntil([&] {
        return engine.pendingTaskNames().contains(Resume) || engine.currentTaskName() == Resume || engine.isConnected();
    }));
    session.rig.runTask([](KivoEngine*) {});

    const auto now = engine.remoteSystem();
    ASSERT_TRUE(now);
    EXPECT_TRUE(engine.isConnected());
    EXPECT_TRUE(engine.connectionRecord());
    EXPECT_GT(session.chair->requestCount(KivoComms::ToolVersion::Type), handshakes);
    EXPECT_NE(now, session.documentBefore);
    EXPECT_EQ(now->parameterSet(), session.setBefore);
    EXPECT_TRUE(session.swapped(now));
    EXPECT_EQ(int(AccessLevels::instance()->currentAccessLevel()), KeyLevel);
}

TEST(EngineResume, WithoutALinkOrADocumentTheResumeFailsAndLeavesThingsAsTheyWere)
{
    EngineRig rig(false);
    rig.start();
    EngineRig::TaskOutcome outcome = rig.runSteps([](KivoEngine* e) { e->resetAndResumeConnection(); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, EngineError::None);

    // A link but no document to resume.
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    session.rig.engine().setRemoteSystem(nullptr);
    outcome = session.rig.runSteps([](KivoEngine* e) { e->resetAndResumeConnection(); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, EngineError::None);
    EXPECT_TRUE(session.rig.engine().isConnected());
    EXPECT_EQ(session.rig.engine().powerCycleState(), 0);
}

TEST(EngineResume, AKeyThatNoLongerAnswersTheHandshakeFailsTheResumeWithTheLaddersCode)
{
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    auto& engine = session.rig.engine();
    // The key ignores the handshake of the new session; the heartbeat of the
    // old one still ran, so the link itself is up.
    session.chair->addFault(ChairFault::silence(KivoComms::ToolVersion::Type).times(1000));
    const EngineRig::TaskOutcome outcome = session.rig.runSteps([](KivoEngine* e) { e->resetAndResumeConnection(); });
    EXPECT_TRUE(outcome.failed);
    // The handshake leaves no code of its own: the ladder's failure is Unknown.
    EXPECT_EQ(outcome.code, EngineError::Unknown);
    EXPECT_FALSE(engine.isConnected());
    EXPECT_FALSE(engine.connectionRecord());
    EXPECT_FALSE(engine.disconnectOnPowerOff());
    EXPECT_EQ(engine.remoteSystem(), session.documentBefore);
    EXPECT_EQ(engine.remoteSystem()->parameterSet(), session.setBefore);
    EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(session.documentBefore->handle())), 0);
}

// The chair loses power again in the middle of its resume: the resume ends
// on the closed link without a hang, with the old document back, nothing
// left queued and nothing half-connected.
TEST(EngineResume, APowerLossDuringTheResumeEndsItWithTheOldDocumentAndNoLink)
{
    struct Case
    {
        const char* name;
        int requestType; // answered late, the power cut meanwhile
        int nth;
    };
    const Case cases[] = {
        {"in the ladder, at the certificate", KivoComms::ReadAccessCertificate::Type, 1},
        {"in the program search", KivoComms::ReadParamsV2::Type, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResumeSession session;
        ASSERT_TRUE(session.ready);
        ASSERT_TRUE(session.powerOff());
        const std::size_t before = session.chair->requestCount(uint8_t(c.requestType));
        session.chair->addFault(ChairFault::late(c.requestType, 3000).nth(c.nth));
        std::atomic<bool> cut{false};
        const auto chair = session.chair;
        const int type = c.requestType;
        const std::size_t wanted = before + std::size_t(c.nth);
        session.rig.setStepAction([chair, type, wanted, &cut] {
            if (!cut && chair->requestCount(uint8_t(type)) >= wanted) {
                chair->setPowered(false);
                cut = true;
            }
        });
        ASSERT_TRUE(session.powerOnAndResume());
        session.rig.setStepAction({});
        ASSERT_TRUE(cut);

        auto& engine = session.rig.engine();
        EXPECT_FALSE(engine.isConnected());
        EXPECT_FALSE(engine.connection());
        EXPECT_FALSE(engine.connectionRecord());
        EXPECT_EQ(engine.powerCycleState(), 0);
        EXPECT_FALSE(engine.disconnectOnPowerOff());
        EXPECT_EQ(engine.remoteSystem(), session.documentBefore);
        EXPECT_EQ(engine.remoteSystem()->parameterSet(), session.setBefore);
        EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(session.documentBefore->handle())), 0);
        EXPECT_EQ(session.questions(), 0);
        EXPECT_TRUE(engine.pendingTaskNames().isEmpty());
        EXPECT_EQ(int(AccessLevels::instance()->currentAccessLevel()), 0);

        // Power back on a chair nobody is connected to: nothing happens.
        session.chair->setPowered(true);
        session.rig.runTask([](KivoEngine*) {});
        EXPECT_TRUE(engine.pendingTaskNames().isEmpty());
        EXPECT_FALSE(engine.isConnected());
    }
}

TEST(EngineResume, LiveUpdateIsArmedAgainAfterTheResumeAndOffOnceTheSetIsModified)
{
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    auto& engine = session.rig.engine();
    session.rig.runTask([](KivoEngine* e) { e->setLiveUpdate(false, true); });
    ASSERT_TRUE(engine.liveUpdateEnabled());
    ASSERT_TRUE(session.powerOff());
    EXPECT_FALSE(engine.liveUpdateEnabled());
    EXPECT_TRUE(engine.resumeLiveUpdate());
    ASSERT_TRUE(session.powerOnAndResume());
    EXPECT_TRUE(engine.liveUpdateEnabled()) << "armed again for the resumed set";

    // An edit made while the chair was away is not the chair's: the next
    // resume leaves live update off.
    ASSERT_TRUE(session.powerOff());
    session.setBefore->setModified(true);
    ASSERT_TRUE(session.powerOnAndResume());
    EXPECT_EQ(engine.remoteSystem()->parameterSet(), session.setBefore);
    EXPECT_FALSE(engine.liveUpdateEnabled());
}

// The chair's program cannot be read when it is on again (the program
// search refused): the chair may have changed while it was off, so the
// resume fails. The link goes, the document the views show stays as it was
// before the resume (its set, its values as last read), and live update,
// on before, stays off.
TEST(EngineResume, AResumeWhoseProgramReadFailsEndsAsAFailureWithTheOldDocument)
{
    ResumeSession session;
    ASSERT_TRUE(session.ready);
    auto& engine = session.rig.engine();
    session.rig.runTask([](KivoEngine* e) { e->setLiveUpdate(false, true); });
    ASSERT_TRUE(engine.liveUpdateEnabled());
    const auto shown = session.setBefore->findParameter(Kivo::PId::fromFullId(ChangedScalar, false));
    ASSERT_TRUE(shown);
    int32_t value = 0;
    int32_t written = 0;
    session.rig.runTask([&](KivoEngine*) {
        value = shown->wordValue().raw();
        written = shown->writtenWordValue().raw();
    });
    const uint32_t stored = *session.chair->store().scalar(ChangedScalar);
    ASSERT_TRUE(session.powerOff());
    ASSERT_EQ(session.chair->changeStoredScalar(ChangedScalar, stored + 0x10000), KivoChairSim::ParameterStore::Accepted);
    // The first ReadParamsV2 asks for the store's layout, the second begins the search.
    session.chair->addFault(ChairFault::generalStatus(KivoComms::ReadParamsV2::Type, 1).nth(2));
    ASSERT_TRUE(session.powerOnAndResume());

    EXPECT_EQ(session.rig.count(QStringLiteral("finished %1 ok 0").arg(Resume)), 0);
    int failures = 0;
    for (const QString& line : session.rig.log())
        failures += line.startsWith(QStringLiteral("finished %1 failed").arg(Resume)) ? 1 : 0;
    EXPECT_EQ(failures, 1);
    // The read's own code: the search's reply did not decode as one.
    EXPECT_EQ(session.rig.count(QStringLiteral("finished %1 failed %2").arg(Resume).arg(EngineError::ReadFailedDecodeError)),
              1);
    EXPECT_FALSE(engine.isConnected());
    EXPECT_FALSE(engine.connectionRecord());
    EXPECT_FALSE(engine.liveUpdateEnabled());
    EXPECT_TRUE(engine.remoteSystem() == session.documentBefore);
    EXPECT_TRUE(session.documentBefore->parameterSet() == session.setBefore);
    EXPECT_EQ(session.rig.count(QStringLiteral("closed %1").arg(session.documentBefore->handle())), 0);
    session.rig.runTask([&](KivoEngine*) {
        EXPECT_EQ(shown->wordValue().raw(), value);
        EXPECT_EQ(shown->writtenWordValue().raw(), written);
    });
}
