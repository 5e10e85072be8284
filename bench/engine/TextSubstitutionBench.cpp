// KivoEngine::setSubstitutionMapping on a language table of 50,000 rows of
// 10 columns (source text, context and eight languages, each field quoted
// and holding a comma), then the table applied to the sample program.
// Goal: < 1 s for the load; the fields are split in one pass per line.
#include "engine/core/KivoEngine.h"

#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Writes a CSV file into a temporary folder, loads it into a new engine in each iteration and then
// runs the substitution over one shared parameter set. Load and substitution are timed together by
// a steady clock, next to the benchmark's own timer. The slowest iteration is what gets printed
// against the limit, so a mean that looks good cannot hide one slow run.
constexpr int Rows = 50000;
constexpr int Languages = 8;
// Picked by row % 6, so the divisor in writeTable must match the number of entries here. Row 7
// gets entry 1, "Home"; row 0 gets the empty context.
const char* const Contexts[] = {"", "Home", "Profiles", "Drive Function", "Seating Function", "Motions"};

QString writeTable(const QTemporaryDir& folder)
{
    const QString path = folder.filePath(QStringLiteral("table.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QByteArray header("original,context");
    for (int l = 0; l < Languages; ++l)
        header += ",lang" + QByteArray::number(l);
    file.write(header + "\n");
    for (int row = 0; row < Rows; ++row) {
        QByteArray line = "\"Text " + QByteArray::number(row) + ", as shown on the page\"," + Contexts[row % 6];
        for (int l = 0; l < Languages; ++l)
            line += ",\"Text " + QByteArray::number(row) + " in language " + QByteArray::number(l)
                  + ", with its own words\"";
        file.write(line + "\n");
    }
    // The file closes as it goes out of scope, so the table is flushed to disk before the engine
    // opens it.
    return path;
}

void textSubstitutionOfALargeTable(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=false\nlog.engine.debug=false"));
    QTemporaryDir folder;
    const QString table = writeTable(folder);
    const std::shared_ptr<Kivo::ParameterSet> set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    if (table.isEmpty() || !set) {
        state.SkipWithError("no table or program");
        return;
    }
    double slowestMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<KivoEngine>(); // the mapping only grows: a fresh one each time
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        // lang7 is the last of the ten columns.
        const bool loaded = engine->setSubstitutionMapping(table, QStringLiteral("lang7"), false);
        engine->substituteStrings(set, false);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        slowestMs = std::max(slowestMs, ms);
        // The row number makes every source text different, so a whole load leaves exactly 50,000
        // entries; a smaller count means rows were lost or merged.
        if (!loaded || engine->substitutionMapping().size() != Rows)
            state.SkipWithError("the table did not load whole");
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["rows"] = Rows;
    state.counters["slowest_ms"] = slowestMs;
    state.counters["limit_ms"] = 1000;
    std::fprintf(stderr, "text substitution, %d rows x %d columns: slowest %.1f ms (limit 1000 ms): %s\n", Rows,
                 Languages + 2, slowestMs, slowestMs < 1000 ? "within" : "OVER");
}

} // namespace

BENCHMARK(textSubstitutionOfALargeTable)->Unit(benchmark::kMillisecond)->Iterations(3);
