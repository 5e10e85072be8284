// The tuning procedures' two ways of following the chair, over the stream
// link to the simulated chair on virtual time with 20 ms of link latency:
//  - the ALC polling loop for 2 minutes of link time: its period between
//    status records (budget 250 ms +-10 ms; period_min_ms, period_max_ms,
//    period_mean_ms);
//  - the sip-and-puff repeating status request for 10 minutes of link time:
//    queue_growth is the engine tasks queued by the end plus the requests
//    sent but not answered (0: nothing piles up), records the records
//    delivered, period_mean_ms their spacing.
#include "tests/simulator/ChairRig.h"

#include "engine/core/KivoEngine.h"
#include "engine/tuning/TuningProcedures.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "comms/link/Connection.h"
#include "simulator/LinkModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <vector>

namespace {

using namespace KivoComms::ChairTuning;

// Runs the ALC and the sip-and-puff status procedures against a simulated chair and turns the
// timing of their records into counters. Each benchmark builds a new TuningBench, sends the Start
// command itself and only then calls runStatusLoop. The ALC loop holds the thread until a record
// handler interrupts it, whereas the sip-and-puff call returns once the request is set up and the
// benchmark pumps events to keep it going. Run lengths and periods are read from the rig's clock,
// not from wall time.
void quietLogs()
{
    QLoggingCategory::setFilterRules(QStringLiteral(
        "log.comms.debug=false\nlog.transport.debug=false\nlog.engine.debug=false\nkivo.chairsim.debug=false"));
}

// The engine over the rig's link, not started: the bench's thread is its thread.
struct TuningBench
{
    // The link model and the tuning clock are set before connecting, so the connection is made
    // over the delayed link. The engine then gets the connection and a connection record whose
    // version is built from a default interface record. Returns false if the rig cannot connect,
    // and the engine is then left without a connection.
    bool begin()
    {
        rig.chair->setLinkModel(KivoChairSim::LinkModel::of(std::chrono::milliseconds(20), 115200));
        // The lambda keeps its own copy of the clock handle, so the chair's tuning time and the
        // rig's time come from the same clock.
        const auto clock = rig.clock;
        rig.chair->setTuningClock([clock] { return clock->msSinceStart(clock->now()); });
        if (!rig.connect())
            return false;
        engine.setConnection(rig.connection);
        auto record = std::make_shared<Kivo::Connection>();
        record->version = std::make_shared<Kivo::Version>(std::make_shared<Kivo::InterfaceVersionRecord>());
        engine.setConnectionRecord(record);
        return true;
    }

    // Declared before the engine so that it is destroyed after it: the engine holds the rig's
    // connection.
    ChairRig rig;
    KivoEngine engine;
};

void alcPollingPeriod(benchmark::State& state)
{
    quietLogs();
    const int64_t runMs = state.range(0);
    std::vector<int64_t> periods;
    for (auto _ : state) {
        TuningBench bench;
        if (!bench.begin()) {
            state.SkipWithError("no link");
            return;
        }
        const auto started = bench.rig.connection->sync_transaction<CommandRequest<LoadCompensation, Start>>();
        if (!replyOk(started) || started->result != Started) {
            state.SkipWithError("ALC did not start");
            return;
        }
        std::vector<int64_t> times;
        // The direct connection runs the handler inside the emission, while runStatusLoop still
        // occupies this thread; a queued call would wait for the loop that it is meant to end. The
        // first record gives a span of 0, and the interrupt is requested once the span from first
        // to last record reaches runMs.
        QObject::connect(&bench.engine, &KivoEngine::aLCTuningStatusDataChanged, &bench.engine,
                         [&](ALCTuningStatusData) {
                             times.push_back(bench.rig.nowMs());
                             if (times.back() - times.front() >= runMs)
                                 bench.engine.tuningRun().requestInterrupt();
                         },
                         Qt::DirectConnection);
        const int code = KivoTuning::tuningProcedureAlc().runStatusLoop(bench.engine);
        // Two records are the least that give one period; without one, the minimum and maximum
        // below would be read through end iterators.
        if (code != 0 || times.size() < 2) {
            state.SkipWithError("the loop failed");
            return;
        }
        periods.clear();
        for (std::size_t i = 1; i < times.size(); ++i)
            periods.push_back(times[i] - times[i - 1]);
    }
    const auto [low, high] = std::minmax_element(periods.begin(), periods.end());
    double sum = 0;
    for (int64_t p : periods)
        sum += double(p);
    // Periods lie between records, so there is one fewer of them: 481 records at 250 ms give 480
    // periods and span 120,000 ms.
    state.counters["records"] = double(periods.size() + 1);
    state.counters["period_min_ms"] = double(*low);
    state.counters["period_max_ms"] = double(*high);
    state.counters["period_mean_ms"] = sum / double(periods.size());
}

void sipAndPuffRepeatingRequest(benchmark::State& state)
{
    quietLogs();
    const int64_t runMs = state.range(0);
    int64_t growth = 0;
    int64_t records = 0;
    double meanPeriod = 0;
    for (auto _ : state) {
        TuningBench bench;
        if (!bench.begin()) {
            state.SkipWithError("no link");
            return;
        }
        const auto started = bench.rig.connection->sync_transaction<CommandRequest<SipAndPuff, Start>>();
        if (!replyOk(started) || started->result != Started) {
            state.SkipWithError("sip and puff did not start");
            return;
        }
        std::atomic<int64_t> delivered{0};
        std::atomic<int> errors{0};
        QObject::connect(&bench.engine, &KivoEngine::sipAndPuffStatusDataChanged, &bench.engine,
                         [&delivered](SipAndPuffStatusData) { ++delivered; }, Qt::DirectConnection);
        QObject::connect(&bench.engine, &KivoEngine::sipAndPuffError, &bench.engine, [&errors] { ++errors; },
                         Qt::DirectConnection);
        // Taken before the loop is set up, so that requests already counted for this code are left
        // out of the difference below.
        const std::size_t before = bench.rig.chair->requestCount(0x3B);
        const int64_t startMs = bench.rig.nowMs();
        if (KivoTuning::tuningProcedureSipAndPuff().runStatusLoop(bench.engine) != 0) {
            state.SkipWithError("the repeating request was not set up");
            return;
        }
        QElapsedTimer real;
        real.start();
        // Ends on the virtual run length, on the first error, or after ten minutes of real time,
        // so a virtual clock that stops advancing cannot hang the benchmark.
        while (bench.rig.nowMs() - startMs < runMs && errors == 0 && real.elapsed() < 600000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const int64_t endMs = bench.rig.nowMs();
        // Read before the interrupt, so that nothing sent while stopping counts as part of the
        // run.
        const int64_t sent = int64_t(bench.rig.chair->requestCount(0x3B) - before);
        KivoTuning::interruptChairTuningNow(bench.engine);
        if (errors != 0) {
            state.SkipWithError("the repeating request failed");
            return;
        }
        records = delivered.load();
        // One request may still be on its way when the run ends, hence the 1 taken off. With 2,400
        // sent, 2,399 records give 0 and 2,390 give 9; the clamp keeps a surplus of records from
        // hiding queued tasks.
        growth = int64_t(bench.engine.pendingTaskNames().size()) + std::max<int64_t>(0, sent - records - 1);
        // The whole run divided by the records, so the wait for the first record is included:
        // 2,400 records in 600,000 ms give 250 ms.
        meanPeriod = records > 1 ? double(endMs - startMs) / double(records) : 0;
    }
    state.counters["queue_growth"] = double(growth);
    state.counters["records"] = double(records);
    state.counters["period_mean_ms"] = meanPeriod;
}

} // namespace

// The argument is the run length in virtual milliseconds. One iteration is enough, as each holds
// many periods, and the counters describe the last iteration only.
BENCHMARK(alcPollingPeriod)->Arg(120000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(sipAndPuffRepeatingRequest)->Arg(600000)->Unit(benchmark::kMillisecond)->Iterations(1);
