// The engine's handling of heartbeats that come through the loopback link
// from the simulated chair: 1,000 beats, each the reply's store under the
// record's lock, the power check, the queued heartbeat data and its run with
// a remote system and parameter set. Only the engine's share is timed (the
// exchange is not); budget below 1 ms a beat, 0.1 % of the 1000 ms period.
// queue_growth is the number of tasks left queued after the 1,000 beats (0:
// a chair whose diagnostics do not change queues nothing).
#include "ChairStreamLink.h"

#include "simulator/SimulatedChair.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/Messages.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace KivoComms;

void heartbeatHandling(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("log.comms.debug=false\nlog.transport.debug=false\nlog.engine.debug=false"));
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>();
    ChairStreamLink stream(chair);
    const std::shared_ptr<StreamConnection>& link = stream.link();
    link->connect({});

    KivoEngine engine;
    auto version = std::make_shared<Kivo::InterfaceVersionRecord>();
    version->diagnostics = 2;
    auto record = std::make_shared<Kivo::Connection>();
    record->version = std::make_shared<Kivo::Version>(version);
    record->writeVersion = 2;
    engine.setConnectionRecord(record);
    auto system = Kivo::System::create();
    system->setParameterSet(Kivo::ParameterSet::createEmpty());
    engine.setRemoteSystem(system);

    const int beats = static_cast<int>(state.range(0));
    int64_t queued = 0;
    for (auto _ : state) {
        std::chrono::nanoseconds handling{0};
        for (int i = 0; i < beats; ++i) {
            auto transaction = std::make_shared<KivoTransaction>(std::make_unique<Heartbeat>());
            auto done = std::make_shared<ReadyFlag>();
            transaction->setOnFinished([done](KivoTransaction&) { done->set(); });
            link->enqueue(transaction);
            if (!done->wait(std::chrono::seconds(10))) {
                state.SkipWithError("no heartbeat reply");
                return;
            }
            auto reply = transaction->takeReply<HeartbeatReply>(0);
            const auto start = std::chrono::steady_clock::now();
            engine.handleHeartbeatReply(std::move(reply));
            QCoreApplication::processEvents();
            handling += std::chrono::steady_clock::now() - start;
        }
        state.SetIterationTime(std::chrono::duration<double>(handling).count());
        queued = engine.pendingTaskNames().size();
    }
    state.counters["per_beat_us"] = benchmark::Counter(
        double(beats), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
    state.counters["queue_growth"] = double(queued);
    state.SetItemsProcessed(int64_t(state.iterations()) * beats);
    stream.close();
}

} // namespace

BENCHMARK(heartbeatHandling)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
