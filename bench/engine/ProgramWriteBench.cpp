// The engine's program write (KivoEngine::writeKivoProgram: the store
// version read, then the writer of that store in one transaction) to a
// simulated chair over the loopback link at 30 ms a round trip:
//   arg 0: one changed scalar on a chair holding about 3,000 parameters (the
//          sample program's NAPIs plus a scaled NAPI over 32 functions), a
//          version-3 store;
//   arg 1: a whole write of the sample program to a first-generation store
//          (store version 2.99: clear, every id added, every value written).
// Budget: packets x round trip + 10 %.
// Counters: packets (the chair's requests), modelled_ms (packets x round
// trip), budget_ratio (the write's time over modelled_ms + 10 %; at most 1
// meets it), parameters (the set's), ok (1: the write succeeded) and code.
#include "ChairStreamLink.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/Version.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "simulator/SimulatedChair.h"
#include "simulator/StoreProfile.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/simulator/WriteTestSupport.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int Functions = 32;
constexpr int RoundTripMs = 30;
constexpr double Margin = 1.10;
constexpr uint32_t V3Store = 0x00030000;
constexpr uint32_t V299Store = 0x0002FD70;
constexpr uint32_t UserProfileTable = 0x0180002A;

// The sample NAPIs plus NAPI 100 of the scaled metadata over many functions.
std::shared_ptr<Kivo::ParameterSet> bigProgram()
{
    KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
    table.vectors.push_back({{KivoComms::Blobs::NapiName(100), 1}});
    const Kivo::Store::MetaDataSource& source = KivoTest::scaledSource();
    KivoTest::ChairValueOptions options;
    options.functions = Functions;
    const KivoTest::ChairValues values = KivoTest::generateChairValues(table, options, &source);
    std::vector<KivoComms::BlobParameter> blobs = KivoTest::blobRecords(values);
    // The set builds its profile table from its function parameters.
    blobs.erase(std::remove_if(blobs.begin(), blobs.end(),
                               [](const KivoComms::BlobParameter& b) { return b.id == UserProfileTable; }),
                blobs.end());
    std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(table, &source);
    if (set)
        set->populate(KivoTest::scalarRecords(values), blobs, values.directory, 0);
    return set;
}

std::shared_ptr<Kivo::Connection> programmingRecord()
{
    auto versions = std::make_shared<Kivo::InterfaceVersionRecord>();
    versions->programming = 3;
    auto record = std::make_shared<Kivo::Connection>();
    record->version = std::make_shared<Kivo::Version>(versions);
    record->writeVersion.store(Kivo::Connection::WriteParamsV2Version);
    return record;
}

// The first stored, non-blob parameter: the one value that changes.
std::shared_ptr<Kivo::Parameter> firstScalar(const Kivo::ParameterSet& set)
{
    for (const auto& parameter : set.parameters())
        if (!parameter->pid().isVirtual() && !parameter->pid().isBlob())
            return parameter;
    return nullptr;
}

void programWrite(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const bool whole = state.range(0) == 1;
    const std::shared_ptr<Kivo::ParameterSet> set
        = whole ? KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions()) : bigProgram();
    if (!set) {
        state.SkipWithError("no program");
        return;
    }
    KivoChairSim::ChairProfile profile = KivoTest::chairHolding(*set);
    profile.store.scalars[KivoChairSim::StoreProfile::StoreVersionId] = whole ? V299Store : V3Store;
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>(profile);
    chair->setLinkModel(KivoChairSim::LinkModel::of(std::chrono::milliseconds(RoundTripMs), 0));
    ChairStreamLink stream(chair);
    const std::shared_ptr<KivoComms::StreamConnection>& link = stream.link();
    link->connect({});
    KivoTest::markReadFrom(*set, *chair);
    const std::shared_ptr<Kivo::Parameter> changed = firstScalar(*set);

    KivoEngine engine;
    engine.setConnection(link);
    engine.setConnectionRecord(programmingRecord());
    KivoComms::WriteOptions options;
    options.fullWrite = whole;

    std::size_t packets = 0;
    bool ok = false;
    int code = 0;
    std::chrono::duration<double> total{0};
    int32_t next = 1;
    for (auto _ : state) {
        state.PauseTiming();
        if (!whole && changed)
            changed->setWordValue(Kivo::ScalarValue::fromRaw(changed->writtenWordValue().raw() + next++));
        engine.clearTaskError();
        const std::size_t before = chair->requestCount();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        ok = engine.writeKivoProgram(set, options);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        total += elapsed;
        packets = chair->requestCount() - before;
        code = engine.taskErrorCode();
        if (!ok) {
            state.SkipWithError("the write failed");
            break;
        }
    }
    const double modelledMs = double(packets) * RoundTripMs;
    const double writeMs = 1000.0 * total.count() / double(std::max<int64_t>(state.iterations(), 1));
    state.counters["packets"] = double(packets);
    state.counters["modelled_ms"] = modelledMs;
    state.counters["budget_ratio"] = modelledMs > 0 ? writeMs / (modelledMs * Margin) : 0.0;
    state.counters["parameters"] = double(set->parameters().size());
    state.counters["ok"] = ok ? 1 : 0;
    state.counters["code"] = code;
    link->disconnect();
    stream.close();
}

} // namespace

BENCHMARK(programWrite)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(programWrite)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
