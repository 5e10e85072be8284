// The read operation's whole initialisation ladder against the simulated
// chair behind a socket (the steady clock, real time), each run on a fresh
// connection record and remote system, so every step does its work:
// handshake, heartbeat, node list, version information, mode, features,
// clock, certificate, hardware parameters, NAPI, angle sensors, live
// diagnostics and the write-version check.
//
// Counters: requests, the chair's requests during one ladder (heartbeats
// included); exchanges_ms, the same number of bare version-information
// exchanges on the same link, one after the other; overhead_ms, the ladder
// minus those exchanges (the engine's own share; budget 50 ms at 0 ms
// latency); expected_ms, requests x the round trip; ratio, the ladder over
// expected_ms (budget 1.10 at a 30 ms round trip).
#include "ChairStreamLink.h"

#include "simulator/LinkModel.h"
#include "simulator/SimulatedChair.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/Messages.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace KivoComms;
using Clock = std::chrono::steady_clock;

void climbReadLadder(KivoEngine& engine)
{
    engine.init_normalMode(true);
    engine.init_certificate();
    engine.init_versionInfo();
    engine.init_versionInfoHardwareParams(-1);
    engine.init_versionInfoNAPI();
    engine.init_AngleSensorVersionInfo();
    engine.init_versionInfoLiveDiagnostics();
    engine.init_writeVersion();
}

// What the next ladder must find: no record (its periodic heartbeat
// withdrawn) and a remote system without nodes.
void forgetTheChair(KivoEngine& engine, const std::shared_ptr<KivoWheelchairConnection>& link,
                    const KivoWheelchair& chair)
{
    if (const auto record = engine.connectionRecord()) {
        std::shared_ptr<KivoTransaction> heartbeat;
        {
            auto guard = record->lockedHeartbeatTransaction();
            heartbeat = std::move(*guard);
            *guard = nullptr;
        }
        if (heartbeat)
            link->dequeue(heartbeat);
    }
    engine.setConnectionRecord(nullptr);
    engine.recreateRemoteSystem(chair);
}

void initLadder(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.*.debug=false\nlog.*.info=false\nkivo.*.info=false"));
    const auto roundTrip = std::chrono::milliseconds(state.range(0));
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
    chair->setLinkModel(KivoChairSim::LinkModel::of(roundTrip, 0));
    const KivoWheelchair chairRecord{"bench", "bench", 0, 0};
    ChairStreamLink stream(chair, chairRecord);
    const std::shared_ptr<StreamConnection>& link = stream.link();

    KivoEngine engine;
    engine.setConnection(link);
    if (!link->connect([&engine](KivoWheelchairConnection::State s) { engine.connection_callback(s); })
        || !engine.waitForConnectionState(KivoWheelchairConnection::Connected)) {
        state.SkipWithError("the link did not come up");
        return;
    }

    double requests = 0;
    double ladderMs = 0;
    double exchangesMs = 0;
    for (auto _ : state) {
        forgetTheChair(engine, link, chairRecord);
        const std::size_t before = chair->requestCount();
        const auto start = Clock::now();
        try {
            climbReadLadder(engine);
        } catch (...) {
            state.SkipWithError("the ladder failed");
            break;
        }
        const auto ladder = Clock::now() - start;
        const std::size_t asked = chair->requestCount() - before;
        state.SetIterationTime(std::chrono::duration<double>(ladder).count());

        // The exchanges alone, outside the timed part (no periodic heartbeat
        // in between).
        forgetTheChair(engine, link, chairRecord);
        const auto exchangesStart = Clock::now();
        for (std::size_t i = 0; i < asked; ++i)
            if (!isReplyOk(link->sync_transaction<RequestVersionInfo>(uint8_t(16), VersionInformation::NodeVersionInfo))) {
                state.SkipWithError("a bare exchange failed");
                break;
            }
        requests = double(asked);
        ladderMs += std::chrono::duration<double, std::milli>(ladder).count();
        exchangesMs += std::chrono::duration<double, std::milli>(Clock::now() - exchangesStart).count();
        QCoreApplication::processEvents();
    }
    const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["requests"] = requests;
    state.counters["exchanges_ms"] = exchangesMs / runs;
    state.counters["overhead_ms"] = (ladderMs - exchangesMs) / runs;
    const double expectedMs = requests * double(roundTrip.count());
    state.counters["expected_ms"] = expectedMs;
    if (expectedMs > 0)
        state.counters["ratio"] = ladderMs / runs / expectedMs;
    forgetTheChair(engine, link, chairRecord);
    link->disconnect();
    engine.setConnection(nullptr);
}

} // namespace

BENCHMARK(initLadder)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(initLadder)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
