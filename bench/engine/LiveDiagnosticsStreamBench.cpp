// A live-diagnostics stream of 128 values every 50 ms for 10 minutes of link
// time (12,000 batches), over the stream link to the simulated chair on
// virtual time. Only the engine's share of each batch is timed: the finish
// callback that takes the reply and emits newLDValues to a receiver that
// keeps the values (budget: below 1 ms a batch). queue_growth is the number
// of engine tasks queued by the end plus the polls sent but not delivered
// (0: the stream adds nothing while it runs); link_minutes is the link time
// the batches took.
#include "tests/simulator/ChairRig.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "comms/link/Connection.h"
#include "comms/messages/LiveDiagnosticsMessages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>

namespace {

void liveDiagnosticsStream(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral(
        "log.comms.debug=false\nlog.transport.debug=false\nlog.engine.debug=false\nkivo.chairsim.debug=false"));
    const int batches = static_cast<int>(state.range(0));
    int64_t growth = 0;
    double linkMinutes = 0;
    for (auto _ : state) {
        ChairRig rig;
        if (!rig.connect()) {
            state.SkipWithError("no link");
            return;
        }
        KivoEngine engine;
        engine.setConnection(rig.connection);
        auto record = std::make_shared<Kivo::Connection>();
        record->version = std::make_shared<Kivo::Version>(std::make_shared<Kivo::InterfaceVersionRecord>());
        engine.setConnectionRecord(record);
        std::atomic<int64_t> values{0};
        QObject::connect(&engine, &KivoEngine::newLDValues, &engine,
                         [&values](std::vector<KivoComms::LDValue> data, double) { values += int64_t(data.size()); },
                         Qt::DirectConnection);

        std::vector<KivoComms::LDStartSessionEntry> streams;
        for (uint16_t id = 0; id < 128; ++id)
            streams.push_back({uint8_t(1 + id % 4), id});
        const int64_t startMs = rig.nowMs();
        if (!engine.setupLDSession(streams)) {
            state.SkipWithError("no session");
            return;
        }
        // The engine's callback, timed around as the worker calls it.
        std::atomic<int> delivered{0};
        std::atomic<int64_t> engineNs{0};
        ReadyFlag done;
        const auto poll = *record->lockedLiveDiagnosticsTransaction();
        poll->setOnFinished([&](KivoComms::KivoTransaction& finished) {
            const auto start = std::chrono::steady_clock::now();
            engine.handleLDReply(finished);
            engineNs += (std::chrono::steady_clock::now() - start).count();
            if (++delivered == batches)
                done.set();
        });
        QElapsedTimer real;
        real.start();
        while (!done.wait(std::chrono::milliseconds(50)) && real.elapsed() < 300000)
            QCoreApplication::processEvents();
        const int64_t endMs = rig.nowMs();
        engine.stopLDSession();
        if (delivered < batches) {
            state.SkipWithError("the stream stalled");
            return;
        }
        state.SetIterationTime(double(engineNs.load()) / 1e9);
        const int64_t polls = int64_t(rig.chair->requestCount(KivoComms::LDRequestStreams::Type));
        growth = int64_t(engine.pendingTaskNames().size()) + (polls - delivered.load() - 1 > 0 ? polls - delivered - 1 : 0);
        linkMinutes = double(endMs - startMs) / 60000.0;
        state.counters["per_batch_us"] = double(engineNs.load()) / 1000.0 / delivered.load();
        state.counters["values_per_batch"] = double(values.load()) / delivered.load();
    }
    state.counters["queue_growth"] = double(growth);
    state.counters["link_minutes"] = linkMinutes;
    state.SetItemsProcessed(int64_t(state.iterations()) * batches);
}

} // namespace

BENCHMARK(liveDiagnosticsStream)->Arg(12000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
