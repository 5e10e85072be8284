// Filling and copying a parameter set of benchmark size: the sample program's
// NAPIs plus one scaled NAPI type, 40 functions (about 2,000 stored and
// 1,800 derived parameters). Goals: create + populate (the tree and finalise
// included) under 2 s, with the peak resident size recorded; one value edit,
// with its state change, under 20 ms and one stateChanged per flag change;
// equalValues and cloneWithReference under 50 ms. The populate and clone
// benchmarks both print populate_ms, clone_ms and x_populate (clone divided
// by create + populate), timed side by side in the same run.
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaDataSource.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/common/kivoparams/set/SetStateDump.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <QFile>
#include <QObject>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

constexpr int functions = 40;

KivoComms::Blobs::NapiTableData benchmarkTable()
{
    KivoComms::Blobs::NapiTableData table = Kivo::Napis::vosk2NapiTable();
    table.vectors.push_back({{KivoComms::Blobs::NapiName(100), 1}});
    return table;
}

struct Program
{
    Program()
        : source(KivoTest::scaledSource())
    {
        KivoTest::ChairValueOptions options;
        options.functions = functions;
        const KivoTest::ChairValues values = KivoTest::generateChairValues(benchmarkTable(), options, &source);
        scalars = KivoTest::scalarRecords(values);
        blobs = KivoTest::blobRecords(values);
        // No stored table: the set builds it from its function parameters (the
        // generated one cannot match 40 functions of every scaled page).
        blobs.erase(std::remove_if(blobs.begin(), blobs.end(),
                                   [](const KivoComms::BlobParameter& b) { return b.id == 0x0180002A; }),
                    blobs.end());
        directory = values.directory;
    }

    std::shared_ptr<Kivo::ParameterSet> populated(bool* ok = nullptr) const
    {
        std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(benchmarkTable(), &source);
        const bool result = set && set->populate(scalars, blobs, directory, 3);
        if (ok)
            *ok = result;
        return set;
    }

    const Kivo::Store::MetaDataSource& source;
    std::vector<KivoComms::ScalarParameter> scalars;
    std::vector<KivoComms::BlobParameter> blobs;
    KivoComms::Blobs::CentralDirectory directory;
};

const Program& program()
{
    static const Program instance;
    return instance;
}

// The process's peak resident set (VmHWM) in MiB; 0 when it cannot be read.
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

void setCounters(benchmark::State& state, const Kivo::ParameterSet& set)
{
    std::size_t stored = 0;
    std::size_t blobs = 0;
    for (const auto& parameter : set.parameters()) {
        stored += parameter->pid().isVirtual() ? 0 : 1;
        blobs += parameter->pid().isBlob() ? 1 : 0;
    }
    state.counters["stored"] = double(stored);
    state.counters["derived"] = double(set.parameters().size() - stored);
    state.counters["blobs"] = double(blobs);
}

// Times rounds of create + populate and of cloneWithReference (one set as
// source and reference), alternating so that both see the same machine load.
void setPopulateCloneRatio(benchmark::State& state)
{
    constexpr int rounds = 3;
    const Program& p = program();
    const std::shared_ptr<Kivo::ParameterSet> source = p.populated();
    const std::shared_ptr<Kivo::ParameterSet> reference = p.populated();
    if (!source || !reference)
        return;
    using Clock = std::chrono::steady_clock;
    Clock::duration populating{0};
    Clock::duration cloning{0};
    for (int round = 0; round < rounds; ++round) {
        auto start = Clock::now();
        std::shared_ptr<Kivo::ParameterSet> populated = p.populated();
        populating += Clock::now() - start;
        populated.reset();
        start = Clock::now();
        std::shared_ptr<Kivo::ParameterSet> clone = Kivo::ParameterSet::cloneWithReference(source, reference, 3);
        cloning += Clock::now() - start;
        benchmark::DoNotOptimize(clone.get());
    }
    const double populateMs = std::chrono::duration<double, std::milli>(populating).count() / rounds;
    const double cloneMs = std::chrono::duration<double, std::milli>(cloning).count() / rounds;
    state.counters["populate_ms"] = populateMs;
    state.counters["clone_ms"] = cloneMs;
    state.counters["x_populate"] = populateMs > 0 ? cloneMs / populateMs : 0;
}

void BM_CreateAndPopulate(benchmark::State& state)
{
    const Program& p = program();
    std::shared_ptr<Kivo::ParameterSet> last;
    bool ok = false;
    for (auto _ : state) {
        last.reset();
        last = p.populated(&ok);
        benchmark::DoNotOptimize(last.get());
    }
    if (!last || !last->isPopulated()) {
        state.SkipWithError("the benchmark set does not populate");
        return;
    }
    setCounters(state, *last);
    // The store lacks the user profile table it defines (the set builds its
    // own), which populate reports as incomplete.
    state.counters["complete"] = ok ? 1 : 0;
    state.counters["peakRssMiB"] = peakResidentMiB();
    setPopulateCloneRatio(state);
}
BENCHMARK(BM_CreateAndPopulate)->Unit(benchmark::kMillisecond)->Iterations(3);

// One edit and its undo: each changes the modified flag once.
void BM_ValueEditRoundTrip(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> set = program().populated();
    if (!set) {
        state.SkipWithError("no set");
        return;
    }
    std::shared_ptr<Kivo::Parameter> target;
    for (const auto& parameter : set->parameters()) {
        if (!parameter->pid().isVirtual() && parameter->metaData().dataType == Enums::DataType_Q15_16
            && parameter->isValid()) {
            target = parameter;
            break;
        }
    }
    if (!target) {
        state.SkipWithError("no Q15.16 parameter");
        return;
    }
    const double original = target->wordValue().toDouble();
    const double edited = original == 0 ? 1.0 : 0.0;
    int changes = 0;
    QObject::connect(set.get(), &Kivo::ParameterSet::stateChanged, [&changes] { ++changes; });
    int64_t edits = 0;
    for (auto _ : state) {
        set->setParameterValue(target->pid(), edited);
        set->setParameterValue(target->pid(), original);
        edits += 2;
    }
    state.counters["stateChangedPerEdit"] = double(changes) / double(std::max<int64_t>(edits, 1));
    state.SetItemsProcessed(edits);
}
BENCHMARK(BM_ValueEditRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_EqualValues(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> a = program().populated();
    const std::shared_ptr<Kivo::ParameterSet> b = program().populated();
    if (!a || !b) {
        state.SkipWithError("no set");
        return;
    }
    bool equal = false;
    for (auto _ : state) {
        equal = a->equalValues(2, b->parameters(), 2);
        benchmark::DoNotOptimize(equal);
    }
    if (!equal)
        state.SkipWithError("two sets of the same values differ");
    setCounters(state, *a);
}
BENCHMARK(BM_EqualValues)->Unit(benchmark::kMillisecond);

// With KIVO_SET_DUMP_DIR set, the whole observable state of a populated set
// and of its clone goes to populate.txt and clone.txt there, and that of the
// simulated sample chair's complete program (with its whole tree) and its
// clone to sample-populate.txt and sample-clone.txt: a speed change must
// leave all four unchanged.
void dumpStates(const std::shared_ptr<Kivo::ParameterSet>& populated,
                const std::shared_ptr<Kivo::ParameterSet>& clone)
{
    const QByteArray folder = qgetenv("KIVO_SET_DUMP_DIR");
    if (folder.isEmpty())
        return;
    const auto write = [&folder](const char* name, const Kivo::ParameterSet& set) {
        QFile file(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(KivoTest::SetStateDump::of(set).toUtf8());
    };
    write("populate.txt", *populated);
    if (clone)
        write("clone.txt", *clone);
    bool complete = false;
    const std::shared_ptr<Kivo::ParameterSet> sample =
        KivoTest::populatedSet(KivoTest::sampleChairNapiTable(), KivoTest::sampleChairOptions(), nullptr, &complete);
    if (!sample || !complete)
        return;
    write("sample-populate.txt", *sample);
    write("sample-clone.txt", *Kivo::ParameterSet::cloneWithReference(sample, sample, 3));
}

void BM_CloneWithReference(benchmark::State& state)
{
    const std::shared_ptr<Kivo::ParameterSet> source = program().populated();
    const std::shared_ptr<Kivo::ParameterSet> reference = program().populated();
    if (!source || !reference) {
        state.SkipWithError("no set");
        return;
    }
    std::shared_ptr<Kivo::ParameterSet> clone;
    for (auto _ : state) {
        clone = Kivo::ParameterSet::cloneWithReference(source, reference, 3);
        benchmark::DoNotOptimize(clone.get());
    }
    dumpStates(source, clone);
    clone.reset();
    setCounters(state, *source);
    setPopulateCloneRatio(state);
}
BENCHMARK(BM_CloneWithReference)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
