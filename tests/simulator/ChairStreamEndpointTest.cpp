// The simulated chair's stream endpoint on a thread of its own.
#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include "comms/link/StreamConnection.h"
#include "comms/messages/Messages.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace KivoComms;
using namespace std::chrono_literals;

// A link that opens while the thread idles is served at once: the first
// request must not wait for the idle wait to run out (with an idle wait of a
// minute, a request sent at once would time out).
TEST(ChairStreamEndpoint, ALinkOpenedWhileTheThreadIdlesIsServedAtOnce)
{
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>(KivoChairSim::ChairProfile::sample());
    KivoChairSim::ChairStreamEndpoint endpoint(chair);
    endpoint.runOnOwnThread(60s);
    std::this_thread::sleep_for(20ms); // the thread is in its idle wait by now
    KivoWheelchair record{"Simulated chair", "02:4B:56:00:00:01", KivoWheelchair::Bluetooth, 0};
    auto link = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(), record, endpoint.connector());
    link->startWorker();
    ASSERT_TRUE(link->connect({}));
    const auto start = std::chrono::steady_clock::now();
    const auto reply = link->sync_transaction<Heartbeat>();
    EXPECT_TRUE(isReplyOk(reply));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    // The link goes first: the endpoint's thread then sees the far end close.
    link.reset();
}
