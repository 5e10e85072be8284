// 10k events shown through the object list model and two filter proxies, as
// the diagnostics page stacks them: building the model and proxies over a
// filled container (< 200 ms), and one filter pass for "fc 1" (< 50 ms).
#include "gui/models/QObjectModel.h"
#include "gui/models/RoleFilterProxyModel.h"

#include "tests/support/SampleQdx.h"

#include "KivoCommon/system/Container.h"
#include "KivoCommon/system/EventBase.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int EventCount = 10000;

// The text filter, re-run at once instead of after the typing pause.
class TextFilter : public RoleFilterProxyModel
{
public:
    void refilterNow() { invalidateFilter(); }
};

// Hidden events out, the rest left to the text filter.
class HiddenFilter : public RoleFilterProxyModel
{
protected:
    int filterIndex(const QModelIndex& index) const override
    {
        return index.data(m_hiddenRole).toBool() ? Reject : ByFilterText;
    }
    void resolveRoles(QAbstractItemModel* source) override { m_hiddenRole = source->roleNames().key("isHidden", -1); }

private:
    int m_hiddenRole = -1;
};

std::shared_ptr<Container<Kivo::EventBase>> events()
{
    static std::shared_ptr<Container<Kivo::EventBase>> container = [] {
        auto filled = std::make_shared<Container<Kivo::EventBase>>();
        KivoQDX& qdx = KivoTest::sampleQdx();
        std::vector<std::shared_ptr<Kivo::EventBase>> list;
        list.reserve(EventCount);
        for (int i = 0; i < EventCount; ++i) {
            auto event = std::make_shared<Kivo::EventBase>(i % 40, i % 7, qdx);
            event->setModule(QStringLiteral("fc %1 Power module A").arg(i % 100));
            list.push_back(std::move(event));
        }
        filled->replaceAll(std::move(list));
        return filled;
    }();
    return container;
}

struct Stack
{
    explicit Stack(Container<Kivo::EventBase>* container)
        : model(container)
    {
        text.setSourceModelAndRoleNames(&model, {"name", "message", "module", "timestamp"});
        hidden.setSourceModelAndRoleNames(&text, {});
        // The counts of both proxies (a zero-time timer, then a queued call each).
        for (int round = 0; round < 10 && hidden.totalItemCount() != model.count(); ++round)
            QCoreApplication::processEvents();
    }
    QObjectModel<Kivo::EventBase> model;
    TextFilter text;
    HiddenFilter hidden;
};

void BM_TenThousandEventsModelAndTwoProxies(benchmark::State& state)
{
    const auto container = events();
    int counted = 0;
    for (auto _ : state) {
        auto stack = std::make_unique<Stack>(container.get());
        counted = stack->hidden.totalItemCount();
        benchmark::DoNotOptimize(stack->hidden.rowCount());
        state.PauseTiming(); // the stack's own destruction is not measured
        stack.reset();
        state.ResumeTiming();
    }
    state.counters["counted"] = counted;
    state.SetItemsProcessed(state.iterations() * EventCount);
}
BENCHMARK(BM_TenThousandEventsModelAndTwoProxies)->Unit(benchmark::kMillisecond);

void BM_TenThousandEventsFilterFc1(benchmark::State& state)
{
    const auto container = events();
    Stack stack(container.get());
    bool on = false;
    for (auto _ : state) {
        on = !on;
        stack.text.set_filterString(on ? QStringLiteral("fc 1") : QStringLiteral("fc 2"));
        stack.text.refilterNow();
        benchmark::DoNotOptimize(stack.hidden.rowCount());
    }
    // 11 of every 100 modules: "fc 1" and "fc 10" to "fc 19".
    stack.text.set_filterString(QStringLiteral("fc 1"));
    stack.text.refilterNow();
    state.counters["shown"] = stack.hidden.rowCount();
}
BENCHMARK(BM_TenThousandEventsFilterFc1)->Unit(benchmark::kMillisecond);

} // namespace
