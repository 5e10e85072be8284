// The engine's enqueue: 10k mixed enqueues with UNIQUE (budget 50 ms) and
// 100k plain enqueues with debug logging off (budget 100 ms). The loop is not
// running, so the items only queue up.
#include "engine/core/KivoEngine.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

void debugOff()
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=false"));
}

// Background refreshes queued unique at REFRESH, user tasks with arguments at
// the default priority, as the heartbeat, live update and GUI bridge mix them.
void mixedEnqueuesWithUnique(benchmark::State& state)
{
    debugOff();
    const QStringList background = {"readDiagnostics", "resetAndResumeConnection", "reloadDocument"};
    const QStringList user = {"read", "write", "open", "save", "close", "doLiveUpdatePacket", "readLog"};
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        KivoEngine engine;
        for (int i = 0; i < count; ++i) {
            if (i % 4 == 0)
                engine.enqueue(QueueItem::make(background.at(i % 3), QueuePriority::REFRESH, QueueNotify::NOTIFY, true),
                               true);
            else
                engine.enqueue(QueueItem::make(user.at(i % 7), QueuePriority::DEFAULT, QueueNotify::DEFAULT, uint(i),
                                               QStringLiteral("file.kci")));
        }
        benchmark::DoNotOptimize(engine.pendingTaskNames().size());
        state.PauseTiming();
        // The queue's destruction is not an enqueue.
        engine.quit();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

void plainEnqueuesDebugOff(benchmark::State& state)
{
    debugOff();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<KivoEngine>();
        state.ResumeTiming();
        for (int i = 0; i < count; ++i)
            engine->enqueue(QueueItem::make(QStringLiteral("doLiveUpdatePacket"), QueuePriority::DEFAULT,
                                            QueueNotify::DEFAULT));
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

} // namespace

BENCHMARK(mixedEnqueuesWithUnique)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(plainEnqueuesDebugOff)->Arg(100000)->Unit(benchmark::kMillisecond);
