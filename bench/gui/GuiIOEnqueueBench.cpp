// The bridge's enqueue with "log.engine" debug off: no text is formatted,
// the arguments are copied once and the item moved on (100k in < 100 ms).
#include "gui/bridge/GuiIO.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

// Takes the items and drops them, as a queue that never runs would.
class DroppingEngine : public QObject, public EngineClient
{
public:
    void enqueue(QueueItem item, bool) override
    {
        benchmark::DoNotOptimize(item.name().size());
        ++count;
    }
    void unsetCliMode() override {}
    std::vector<std::shared_ptr<Kivo::System>> documents() const override { return {}; }
    std::shared_ptr<Kivo::System> getSystem(uint) const override { return nullptr; }
    QObject* engineObject() override { return this; }
    long count = 0;
};

void BM_HundredThousandEnqueuesWithDebugOff(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("log.engine.debug=false"));
    DroppingEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    const QString name = QStringLiteral("Chair program A.kci");
    for (auto _ : state) {
        for (int i = 0; i < 50000; ++i) {
            io.read(size_t(i));
            io.saveFileAs(size_t(i), name);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    QLoggingCategory::setFilterRules(QString());
}
BENCHMARK(BM_HundredThousandEnqueuesWithDebugOff)->Unit(benchmark::kMillisecond);

} // namespace
