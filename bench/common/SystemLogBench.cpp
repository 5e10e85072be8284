// A chair's log read into the model: 5,000 log records become SystemLog
// objects, each asking the metadata database for its description and its
// formatted data (and the variant's short name), as the engine's log read
// does. Goal: under 100 ms for the 5,000.
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/system/SystemLog.h"
#include "tests/support/SampleQdx.h"

#include <QDateTime>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kRecords = 5000;

// Known and unknown events, General ones with a payload query among them.
Kivo::EventLogRecord record(int i)
{
    static const uint8_t codes[][2] = {{1, 0}, {2, 43}, {3, 1}, {3, 2}, {6, 0}, {6, 2}, {200, 1}};
    const auto& code = codes[i % 7];
    Kivo::EventLogRecord r;
    r.code = code[0];
    r.subcode = code[1];
    r.seconds = 400000000u + uint32_t(i) * 60u;
    r.milliseconds = uint16_t(i % 1000);
    r.clockSet = i % 5 != 0;
    r.shown = true;
    r.hardwareVariant = uint16_t(60 + i % 8);
    r.data = {uint8_t(i), uint8_t(i >> 8), 0x5A};
    return r;
}

void BM_SystemLogsFromAChairLog(benchmark::State& state)
{
    if (!KivoTest::sampleQdx().isOpen()) {
        state.SkipWithError("the sample database is missing");
        return;
    }
    std::vector<Kivo::EventLogRecord> records;
    for (int i = 0; i < kRecords; ++i)
        records.push_back(record(i));
    for (auto _ : state) {
        const QDateTime now = QDateTime::currentDateTime(); // one read of the log, one "now"
        std::vector<std::shared_ptr<Kivo::SystemLog>> log;
        log.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i) {
            Kivo::EventLogRecord copy = records[size_t(i)];
            log.push_back(std::make_shared<Kivo::SystemLog>(std::move(copy), i, now));
        }
        benchmark::DoNotOptimize(log.data());
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
}

} // namespace

BENCHMARK(BM_SystemLogsFromAChairLog)->Unit(benchmark::kMillisecond)->MinTime(1.0);
