// The global state's reads on the GUI thread while the engine thread makes,
// replaces and drops what they read. Run under ThreadSanitizer
// (scripts/test --tsan), these show whether every such read goes through a
// snapshot that the engine's writes respect. The engine thread is the
// stand-in of standard primitives, so the sanitizer sees every hand-over.
#include "tests/common/system/SystemTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <memory>

namespace {

constexpr int rounds = 200;

// A link to a peer that never answers: connected as long as the test runs.
struct SilentPeer
{
    SilentPeer()
    {
        int pair[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0) {
            ours = pair[0];
            theirs = pair[1];
        }
    }
    ~SilentPeer()
    {
        if (theirs >= 0)
            ::close(theirs);
    }
    int ours = -1;
    int theirs = -1;
};

std::shared_ptr<KivoComms::StreamConnection> silentLink(SilentPeer& peer)
{
    const KivoComms::KivoWheelchair chair{"Test chair", "02:4B:56:30:00:01", KivoComms::KivoWheelchair::Bluetooth, 0};
    int descriptor = peer.ours;
    auto link = std::make_shared<KivoComms::StreamConnection>(std::weak_ptr<KivoComms::IncomingLinkBroker>(), chair,
                                                              [descriptor] { return descriptor; });
    link->startWorker();
    return link->connect({}) ? link : nullptr;
}

} // namespace

// Each round the engine drops or replaces the link, makes a new session
// record and fills in its key node as the ladder does, and swaps the remote
// document between a fresh one and the chair's program while more documents
// are opened (the list reallocates).
TEST(GlobalStateGuiReads, TheViewsReadWhileTheEngineReplacesLinkRecordAndDocuments)
{
    KivoTest::AccessLevelScope level(Enums::AccessLevel_Dealer);
    SilentPeer peer;
    const auto link = silentLink(peer);
    ASSERT_TRUE(link && link->isConnected());
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> set =
        KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable(), {}, nullptr, &populated);
    ASSERT_TRUE(set && populated);

    KivoEngine engine; // never started: the stand-in thread is its thread here
    engine.setChairPowered(true);
    GlobalState global(&engine);
    KivoTest::EngineThread engineThread;
    std::shared_ptr<Kivo::System> program;
    engineThread.run([&] {
        program = Kivo::System::create();
        program->setParameterSet(set);
    });

    std::atomic<bool> done{false};
    engineThread.post([&] {
        for (int round = 0; round < rounds; ++round) {
            engine.setConnection(round % 3 == 0 ? nullptr : link);
            auto record = std::make_shared<Kivo::Connection>();
            engine.setConnectionRecord(record);
            // The ladder learns the key node after the record is published.
            auto key = KivoTest::node(16, 1000 + round);
            key->setUpgradeAvailable(round % 2 == 0);
            record->setKeyNode(std::move(key));
            engine.setRemoteSystem(round % 2 == 0 ? Kivo::System::create() : program);
            if (round % 10 == 0)
                engine.addDocument(Kivo::System::create());
        }
        engine.setConnection(link);
        engine.setRemoteSystem(program);
        done = true;
    });
    int reads = 0;
    while (!done.load() || reads < 50) {
        global.refreshState();
        (void)global.kskName();
        (void)global.hasKSKUpgrade();
        ++reads;
    }
    global.refreshState();
    EXPECT_EQ(global.state(), CommonDefs::ConnectionState_BulkEdit);
    EXPECT_EQ(global.kskName(), QStringLiteral("Test chair"));
    engineThread.run([&] {
        engine.setConnection(nullptr);
        engine.setConnectionRecord(nullptr);
        engine.setRemoteSystem(nullptr);
        program.reset();
    });
}
