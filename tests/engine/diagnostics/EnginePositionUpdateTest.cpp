// The position update as the engine's task against the simulated chair: the
// sample program's position 1 taught from the chair's angle streams, and
// what a chair that answers short, or not at all, leaves behind.
#include "tests/engine/ConnectedChair.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/LogCapture.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/LiveDiagnosticsChairSide.h"
#include "comms/messages/LiveDiagnosticsMessages.h"
#include "simulator/ChairFault.h"

#include <gtest/gtest.h>

using Kivo::PId;
using KivoChairSim::ChairFault;

namespace {

constexpr uint8_t StartType = KivoComms::LDStartSession::Type;
constexpr uint8_t PollType = KivoComms::LDRequestStreams::Type;
constexpr uint8_t StopType = KivoComms::LDStopSession::Type;

// Actuator 17's angle target at position 1 (its source 261 is stream 252).
const PId TargetOfActuator17(100143, 1, true);

// The chair's modules 1 and 2 offering these streams.
KivoChairSim::ChairProfile offering(std::vector<uint16_t> first, std::vector<uint16_t> second)
{
    KivoChairSim::ChairProfile profile = withFeatures(1, 2);
    profile.node(1)->liveDiagnostics = std::move(first);
    profile.node(2)->liveDiagnostics = std::move(second);
    return profile;
}

// The connected chair with the sample program on its document. The set is
// made and used on the engine's thread, as the program's own are: the link's
// beats and the task's writes reach it there.
struct TaughtChair : ConnectedChair
{
    ~TaughtChair() { AccessLevels::instance()->clearKeyAccessLevel(); }

    // The sample program on the chair's document, its actuators 1 and 17
    // angle-controlled and taking part in position 1; an OEM may teach it.
    [[nodiscard]] bool withProgram(KivoChairSim::ChairProfile profile)
    {
        if (!begin(std::move(profile)))
            return false;
        // The angle sensors' follow-up read decides the streams the chair
        // offers: let it run before the test works out the position's.
        settle();
        AccessLevels::instance()->setKeyAccessLevel(Enums::AccessLevel_OEM);
        bool found = false;
        rig.runTask([this, &found](KivoEngine* e) {
            set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            e->remoteSystem()->setParameterSet(set);
            putHere(PId(690, 1, false), 1);
            putHere(PId(691, 1, false), 3);
            putHere(PId(100111, 1, true), 1);
            putHere(PId(690, 17, false), 1);
            putHere(PId(691, 17, false), 261);
            putHere(PId(100123, 1, true), 1);
            const std::shared_ptr<Kivo::Parameter> marker = set->findParameter(PId(0x800036, 1, false));
            const Kivo::TreeNodeSource* node = marker ? marker->treeNodeSource() : nullptr;
            while (node && node->data()->displayType() != CommonDefs::TreeNodeDisplayType_Position)
                node = node->parent();
            if (node) {
                uid = node->uid();
                found = true;
            }
        });
        if (!found) {
            ADD_FAILURE() << "the sample program has no position 1";
            return false;
        }
        // The GUI's path: the notifications reach a receiver.
        rig.engine().setCliMode(false);
        rig.answerDialogs({});
        return true;
    }
    void put(PId id, int32_t raw)
    {
        rig.runTask([this, id, raw](KivoEngine*) { putHere(id, raw); });
    }
    int32_t rawOf(PId id)
    {
        int32_t raw = 0;
        rig.runTask([this, id, &raw](KivoEngine*) { raw = set->findParameter(id)->wordValue().raw(); });
        return raw;
    }
    // What the position takes from which (module, stream), as the program
    // works it out from the streams the chair offers.
    std::vector<Kivo::PositionUpdateEntry> targets()
    {
        std::vector<Kivo::PositionUpdateEntry> entries;
        rig.runTask([this, &entries](KivoEngine* e) {
            std::vector<Kivo::LiveStreamEntry> offered;
            for (const auto& stream : e->activeChairAngleLDStreams())
                offered.push_back({stream.address, stream.streamId});
            int issues = 0;
            entries = set->computePositionUpdate(uid, offered, issues);
        });
        return entries;
    }
    Outcome update(uint handle)
    {
        return run([this, handle](KivoEngine* e) {
            e->updatePosition(handle, uid);
            return e->taskSucceeded();
        });
    }
    std::shared_ptr<Kivo::ParameterSet> set;
    unsigned uid = 0;

private:
    // On the engine's thread.
    void putHere(PId id, int32_t raw) const
    {
        if (!set->findParameter(id))
            set->addParameterById(id);
        set->findParameter(id)->setWordValue(Kivo::ScalarValue::fromRaw(raw));
    }
};

// A reply to the poll that carries only module 1's stream 206.
KivoComms::ByteVector shortReply()
{
    KivoComms::LDReplyStreams reply;
    reply.values.push_back({1, 206, 6.0});
    reply.count = 1;
    return KivoComms::encodeReply(reply);
}

} // namespace

// Whichever modules offer a stream id, each (module, stream) pair is asked
// once and counted once; the session is ended after the poll.
TEST(EnginePositionUpdate, ACompleteFirstReplyTeachesThePositionAndEndsTheSession)
{
    const struct
    {
        const char* what;
        std::vector<uint16_t> first;
        std::vector<uint16_t> second;
    } cases[] = {
        {"one module per stream", {206}, {252}},
        {"two modules share stream 206", {206, 252}, {206}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TaughtChair t;
        ASSERT_TRUE(t.withProgram(offering(c.first, c.second)));
        const std::vector<Kivo::PositionUpdateEntry> targets = t.targets();
        ASSERT_EQ(targets.size(), 2u);
        // The chair's angles: 20 and 30 degrees.
        KivoComms::LDReplyStreams angles;
        for (size_t i = 0; i < targets.size(); ++i)
            angles.values.push_back({targets[i].nodeId, targets[i].streamId, 20.0 + 10.0 * double(i)});
        angles.count = uint16_t(angles.values.size());
        t.chair->addFault(ChairFault::replyInstead(PollType, KivoComms::LDReplyStreams::Type,
                                                   KivoComms::encodeReply(angles)));
        const Outcome outcome = t.update(t.remote()->handle());
        EXPECT_TRUE(outcome.result) << outcome.code;
        const auto started = t.requests(StartType);
        ASSERT_EQ(started.size(), 1u);
        // A 16-bit count and three bytes a stream: each pair once.
        EXPECT_EQ(started[0].payload.size(), 2u + 3u * targets.size());
        EXPECT_EQ(t.requests(PollType).size(), 1u);
        EXPECT_EQ(t.requests(StopType).size(), 1u);
        EXPECT_EQ(t.rig.count(QStringLiteral("notification KivoEngine.position_update.missing_stream.title")), 0);
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(t.rawOf(targets[i].target), 20 + 10 * int32_t(i)) << i; // whole degrees
    }
}

// A chair that reports one of the two angles, poll after poll: the first
// and ten more, then the user is told; nothing is taught.
TEST(EnginePositionUpdate, AChairThatAnswersShortIsPolledElevenTimesAndTheSessionStillEnds)
{
    TaughtChair t;
    ASSERT_TRUE(t.withProgram(offering({206}, {252})));
    t.chair->addFault(ChairFault::replyInstead(PollType, KivoComms::LDReplyStreams::Type, shortReply()).times(11));
    LogCapture log("log.engine");
    const int32_t before = t.rawOf(TargetOfActuator17);
    const Outcome outcome = t.update(t.remote()->handle());
    EXPECT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(t.requests(PollType).size(), 11u);
    EXPECT_EQ(t.requests(StopType).size(), 1u);
    EXPECT_EQ(t.rig.count(QStringLiteral("notification KivoEngine.position_update.missing_stream.title")), 1);
    // Short replies are answers: no failed-request warnings.
    EXPECT_EQ(log.count(QStringLiteral("attempts left")), 0);
    EXPECT_EQ(t.rawOf(TargetOfActuator17), before);
}

TEST(EnginePositionUpdate, WhatCannotBeTaughtIsShownAndNothingIsAsked)
{
    TaughtChair t;
    ASSERT_TRUE(t.withProgram(offering({206}, {252})));
    // Another document's handle.
    Outcome outcome = t.update(t.remote()->handle() + 100);
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(t.rig.count(QStringLiteral("notification KivoEngine.position_update.generic_error.title")), 1);
    // Actuator 17's source streamed by nobody.
    t.put(PId(691, 17, false), 262);
    outcome = t.update(t.remote()->handle());
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(t.rig.count(QStringLiteral("notification KivoEngine.position_update.missing_angles.title")), 1);
    EXPECT_TRUE(t.requests(StartType).empty());
    EXPECT_TRUE(t.requests(PollType).empty());

    // While the diagnostics view streams, its session is left alone.
    ASSERT_TRUE(t.run([](KivoEngine* e) { return e->setupLDSession({{1, 206}}); }).result);
    const size_t starts = t.requests(StartType).size();
    outcome = t.update(t.remote()->handle());
    EXPECT_TRUE(outcome.result);
    EXPECT_EQ(t.rig.count(QStringLiteral("notification KivoEngine.position_update.generic_error.title")), 2);
    EXPECT_EQ(t.requests(StartType).size(), starts);
    EXPECT_TRUE(t.requests(StopType).empty());
    t.run([](KivoEngine* e) { return e->stopLDSession(); });

    // Without the chair's document.
    t.rig.runTask([](KivoEngine* e) { e->disconnectRemoteConnection(true); });
    t.rig.runTask([](KivoEngine* e) { e->setRemoteSystem(nullptr); });
    outcome = t.update(0);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::ConnectionLost);
}
