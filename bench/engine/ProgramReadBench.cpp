// The engine's program read (store information, parameter search over the
// central directory, the set populated) of a simulated chair whose store is
// at the chair's limits (KivoTest::storeAtTheLimit, which the engine's read
// test holds at 294 directory entries and 446 blocks with about 3,100
// parameters): 40 functions each in a profile of its own, every addable
// channel kind at its most, the remote's settings for every profile and one
// blob grown. Over the loopback link at 0 ms and at 30 ms a round trip.
// Budget: 40 ms at 0 ms; at 30 ms requests x 30 ms + 25 ms.
// Counters: requests (the chair's), modelled_ms (requests x round trip),
// over_model (the read's time over modelled_ms, the engine's share),
// model_ratio (the read's time over its budget: modelled_ms + 25 ms, or
// 40 ms at 0 ms a round trip; at most 1 meets it), first_ms (its first read;
// the process's first one also fills the metadata reader's caches) and
// later_ms (the mean of the reads after it),
// parameters, directory_entries and blocks as the store size counts the set,
// chair_directory (the chair's own entries), populated (1: the read ends
// with a complete program), well_formed (1: it has no well-formedness
// issue) and code (0 then).
// With KIVO_SET_DUMP_DIR set, the whole observable state of the last set read
// goes to read-at-the-limit.txt there: a speed change must leave it unchanged.
#include "ChairStreamLink.h"

#include "simulator/SimulatedChair.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "tests/common/kivoparams/set/SetStateDump.h"
#include "tests/fixtures/chair/StoreAtTheLimit.h"

#include <QFile>
#include <QJsonObject>
#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace KivoComms;

KivoChairSim::ChairProfile chairAtTheLimit()
{
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    profile.store = KivoTest::storeAtTheLimit(profile.store);
    return profile;
}

void dumpState(const std::shared_ptr<Kivo::ParameterSet>& set)
{
    const QByteArray folder = qgetenv("KIVO_SET_DUMP_DIR");
    if (folder.isEmpty() || !set)
        return;
    QFile file(QString::fromLocal8Bit(folder) + QStringLiteral("/read-at-the-limit.txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(KivoTest::SetStateDump::of(*set).toUtf8());
}

void programReadAtTheLimit(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const auto roundTrip = std::chrono::milliseconds(state.range(0));
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>(chairAtTheLimit());
    chair->setLinkModel(KivoChairSim::LinkModel::of(roundTrip, 0));
    ChairStreamLink stream(chair);
    const std::shared_ptr<StreamConnection>& link = stream.link();
    link->connect({});

    KivoEngine engine;
    engine.setConnection(link);
    engine.setConnectionRecord(std::make_shared<Kivo::Connection>());
    engine.setRemoteSystem(Kivo::System::create());

    std::size_t requests = 0;
    std::size_t parameters = 0;
    QJsonObject size;
    bool populated = false;
    bool wellFormed = false;
    int code = 0;
    std::chrono::duration<double> total{0};
    std::chrono::duration<double> first{0};
    // Only when dumping: a set kept past its iteration would move the old
    // program's release out of the next read.
    const bool dumping = !qgetenv("KIVO_SET_DUMP_DIR").isEmpty();
    std::shared_ptr<Kivo::ParameterSet> last;
    for (auto _ : state) {
        const std::size_t before = chair->requestCount();
        const auto start = std::chrono::steady_clock::now();
        bool programRead = false;
        const std::shared_ptr<Kivo::ParameterSet> set = engine.readKivoProgram(programRead);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (total.count() == 0)
            first = elapsed;
        total += elapsed;
        requests = chair->requestCount() - before;
        populated = programRead;
        code = engine.taskErrorCode();
        if (!set) {
            state.SkipWithError("no set was read");
            return;
        }
        state.PauseTiming();
        parameters = set->parameters().size();
        wellFormed = set->firstWellFormednessIssue() == Kivo::ParameterSet::WellFormed::Ok;
        size = KivoQDX::instance().storeSize(set->napiTable().encode(), set->parameters());
        engine.clearTaskError();
        if (dumping)
            last = set;
        state.ResumeTiming();
    }
    dumpState(last);
    const double modelledMs = double(requests) * double(roundTrip.count());
    const double readMs = 1000.0 * total.count() / double(state.iterations());
    state.counters["requests"] = double(requests);
    state.counters["modelled_ms"] = modelledMs;
    state.counters["over_model"] = modelledMs > 0 ? readMs / modelledMs - 1.0 : 0.0;
    // The engine's own share: 25 ms beyond the link's time, 40 ms without one.
    const double budgetMs = modelledMs > 0 ? modelledMs + 25.0 : 40.0;
    state.counters["model_ratio"] = readMs / budgetMs;
    // The process's first read also loads what the metadata reader keeps
    // from then on; the later ones show a program's own cost.
    state.counters["first_ms"] = 1000.0 * first.count();
    state.counters["later_ms"] =
        state.iterations() > 1 ? 1000.0 * (total - first).count() / double(state.iterations() - 1) : 0.0;
    state.counters["parameters"] = double(parameters);
    state.counters["directory_entries"] = size.value(QStringLiteral("centralDirectoryCount")).toDouble();
    state.counters["blocks"] = size.value(QStringLiteral("storeBlockCount")).toDouble();
    state.counters["populated"] = populated ? 1 : 0;
    state.counters["well_formed"] = wellFormed ? 1 : 0;
    state.counters["code"] = code;
    const auto directory = chair->store().directory();
    state.counters["chair_directory"] =
        double(directory.idObjects.size() + directory.valueObjects.size() + directory.blobs.size());
    link->disconnect();
    stream.close();
}

} // namespace

BENCHMARK(programReadAtTheLimit)->Arg(0)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
