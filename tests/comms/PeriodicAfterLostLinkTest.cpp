// A periodic transaction after its link was lost, over a real link to a
// scripted peer on virtual time.
#include "LinkRig.h"
#include "ProbeMessages.h"

#include "KivoCommon/ReadyFlag.h"

#include <gtest/gtest.h>

using namespace KivoComms;
using LinkProbe::ProbeReply;
using LinkProbe::ProbeRequest;
using Step = ScriptedPeer::Step;
using Schedule = KivoTransaction::Schedule;

TEST(KivoWheelchairConnection, PeriodicTransactionWhoseLinkWasLostNeverRunsAgain)
{
    // Its packet stays with the lost run: neither queuing it again nor a
    // dequeue and enqueue brings it back, the engine makes a new one.
    LinkRig rig;
    ASSERT_TRUE(rig.connect());
    rig.peer->answerNext({Step{0, {}, true}});
    auto lost = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(ByteVector{1}));
    lost->setClock(rig.clock);
    ASSERT_TRUE(lost->setPeriodic({Schedule::Periodic, 100, false}));
    auto lostRuns = std::make_shared<std::atomic<int>>(0);
    auto linkLost = std::make_shared<ReadyFlag>();
    lost->setOnFinished([lostRuns, linkLost](KivoTransaction& run) {
        ++*lostRuns;
        if (run.error() == KivoTransaction::LinkLost)
            linkLost->set();
    });
    rig.connection->enqueue(lost);
    ASSERT_TRUE(linkLost->wait(std::chrono::seconds(20)));

    rig.peer->setDefaultAnswer({Step{0, ScriptedPeer::frame(ProbeReply::Type, {0x01})}});
    ASSERT_TRUE(rig.connection->connect({}));
    rig.connection->enqueue(lost);
    EXPECT_EQ(lost->state(), KivoTransaction::Running) << "still active: not queued again";
    rig.connection->dequeue(lost);
    rig.connection->enqueue(lost);
    EXPECT_EQ(lost->state(), KivoTransaction::Queued);
    EXPECT_FALSE(lost->canRunNow());

    // Several of its periods pass while a new transaction runs in its place.
    auto fresh = std::make_shared<KivoTransaction>(std::make_unique<ProbeRequest>(ByteVector{2}));
    fresh->setClock(rig.clock);
    ASSERT_TRUE(fresh->setPeriodic({Schedule::Periodic, 100, false}));
    auto freshRuns = std::make_shared<ReadyFlag>();
    auto freshCount = std::make_shared<std::atomic<int>>(0);
    fresh->setOnFinished([freshRuns, freshCount](KivoTransaction& run) {
        if (run.error() == KivoTransaction::NoError && ++*freshCount == 3)
            freshRuns->set();
    });
    rig.connection->enqueue(fresh);
    ASSERT_TRUE(freshRuns->wait(std::chrono::seconds(20)));
    rig.connection->dequeue(fresh);
    rig.connection->dequeue(lost);

    EXPECT_EQ(lostRuns->load(), 1);
    const std::vector<ScriptedPeer::Request> requests = rig.peer->requests();
    ASSERT_GE(requests.size(), 4u);
    for (std::size_t i = 1; i < requests.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(requests[i].frame.payload(), (ByteVector{2})) << "only the new transaction was sent";
    }
}
