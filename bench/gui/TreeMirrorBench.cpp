// The GUI tree mirror on a program of 20,011 nodes (10 menus of 40 sections of
// 49 parameters under one root), each parameter with 40 properties, a name of
// two or three words and a help text of about ten. Measured:
// - BM_RootApply: the root snapshot arriving: build, register, index (goal
//   < 500 ms).
// - BM_SetFilterWithThreeModels: the search typed "a", "ab", then emptied,
//   with the menu, second-menu and parameter-page lists and their proxies
//   attached (goal < 50 ms per step; a_ms, ab_ms, clear_ms).
// - BM_FiveHundredAddedWithThreeModels: 500 single insertions into the shown
//   page (goal < 200 ms for all).
// - BM_AccessChange: the user's level changing on the whole tree (goal
//   < 100 ms), without and with a search running.
#include "gui/tree/HiddenAndAccessLevelFilterProxy.h"
#include "gui/tree/ParameterListModel.h"
#include "gui/tree/TreeSink.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"

#include <QStringList>

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using Kivo::TreeNodeSource;
using Role = Kivo::ParameterPropertyRole;
using Clock = std::chrono::steady_clock;

// Builds one fixed program tree and measures how a TreeSink, and the list models on top of it,
// take in snapshots, searches, insertions and access level changes. The tree is made once and
// shared by the benchmarks; changes reach the sink through the source's added signal. View joins a
// source, a sink and three filtered lists, each showing one level of the tree. The key access
// level is global state, so each benchmark sets it to 64 before it builds anything.
constexpr int menus = 10;
constexpr int sectionsPerMenu = 40;
// The node count follows from these three: 1 root + 10 menus + 400 sections + 400 x 49 = 19,600
// parameters make 20,011.
constexpr int parametersPerSection = 49;
constexpr TreeNodeSource::UID rootUid = 2;

// A small deterministic generator, so every run indexes the same words.
struct Words
{
    uint32_t state = 12345;
    const QStringList vocabulary = QString(
        "speed acceleration deceleration forward reverse turn drive seat tilt recline lift leg rest "
        "actuator angle sensor joystick throw deadband sensitivity torque current limit motor brake "
        "release delay timeout profile function input output switch mode latch momentary power "
        "battery charge display light indicator horn beep tremor damping gyro compensation "
        "attendant remote module channel position trigger minimum maximum default value absolute above abrupt")
                                       .split(' ');

    // A linear congruential step that relies on unsigned 32-bit wrap-around. The low eight bits
    // are dropped because they repeat after short cycles in such a generator, which would show up
    // in the small remainders taken by the callers; 24 bits are left.
    uint32_t next()
    {
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    }
    QString words(int count)
    {
        QStringList picked;
        for (int i = 0; i < count; ++i)
            picked << vocabulary.at(int(next() % uint32_t(vocabulary.size())));
        return picked.join(' ');
    }
};

// Draws its texts, level, hidden flag and value from the shared generator, so adding or removing a
// draw changes the content of every parameter made after it, and with it what the searches match.
TreeNodeSource::DataMap parameter(TreeNodeSource::UID uid, Words& words)
{
    // Picked evenly by index, so 16 comes up twice as often as the others, and about two
    // parameters in five get a level above 16. Those are the ones that lie between the two key
    // levels BM_AccessChange switches between.
    static const int levels[] = {0, 16, 16, 32, 64};
    Kivo::ParameterProperties p;
    p[Role::Name] = words.words(2 + int(words.next() % 2));
    p[Role::HelpText] = QStringLiteral("<p>%1.</p> (%2)").arg(words.words(8), words.words(2));
    p[Role::TreeDisplayType] = 14;
    p[Role::TreeUID] = uid;
    p[Role::VisibleAccessLevel] = levels[words.next() % 5];
    // About one parameter in twenty is hidden, so the proxies have rows to drop whatever the
    // access level.
    p[Role::Hidden] = words.next() % 20 == 0;
    p[Role::Valid] = true;
    p[Role::ValidChildren] = 0;
    p[Role::DisplayValue] = QStringLiteral("%1.5").arg(words.next() % 100);
    p[Role::WrittenDisplayValue] = p[Role::DisplayValue];
    p[Role::Units] = QStringLiteral("km/h");
    p[Role::ParameterQualifiedId] = 0x01000000u + uid;
    p[Role::ParameterBaseId] = uid;
    p[Role::ParameterPrefix] = 1;
    // Numbered roles up to 40 in all, as a parameter node carries.
    for (int role = 20; p.size() < 40; ++role)
        if (!p.count(Role(role)))
            p[Role(role)] = role * 3;
    return TreeNodeSource::DataMap(uid, std::move(p));
}

TreeNodeSource::DataMap group(TreeNodeSource::UID uid, int type, const QString& name,
                              std::vector<TreeNodeSource::DataMap> children)
{
    return TreeNodeSource::DataMap(uid,
                                   {{Role::Name, name},
                                    {Role::TreeDisplayType, type},
                                    {Role::TreeUID, uid},
                                    {Role::Valid, true},
                                    {Role::ValidChildren, 0}},
                                   std::move(children));
}

struct Program
{
    TreeNodeSource::DataMap root;
    // Zero means not set yet, which works because the uids handed out start at 3.
    TreeNodeSource::UID firstMenu = 0, firstSection = 0, nextUid = 0;
};

const Program& program()
{
    // Built on the first call and kept for the process. BM_RootApply calls it ahead of its loop,
    // so that building the tree is not timed.
    static const Program made = [] {
        Program p;
        Words words;
        TreeNodeSource::UID uid = rootUid + 1;
        std::vector<TreeNodeSource::DataMap> menuMaps;
        for (int m = 0; m < menus; ++m) {
            // A parent takes its uid before its children do: the first menu is 3, its first
            // section 4 and that section's parameters 5 to 53, so the next section is 54.
            const TreeNodeSource::UID menuUid = uid++;
            std::vector<TreeNodeSource::DataMap> sectionMaps;
            for (int s = 0; s < sectionsPerMenu; ++s) {
                const TreeNodeSource::UID sectionUid = uid++;
                std::vector<TreeNodeSource::DataMap> parameterMaps;
                for (int i = 0; i < parametersPerSection; ++i)
                    parameterMaps.push_back(parameter(uid++, words));
                sectionMaps.push_back(group(sectionUid, 21, words.words(2), std::move(parameterMaps)));
                if (!p.firstSection)
                    p.firstSection = sectionUid;
            }
            menuMaps.push_back(group(menuUid, 16, words.words(1), std::move(sectionMaps)));
            if (!p.firstMenu)
                p.firstMenu = menuUid;
        }
        p.root = group(rootUid, 15, QStringLiteral("Program"), std::move(menuMaps));
        // The first free uid, 20,013 here: 20,010 nodes below the root, counted from 3. Nodes
        // added later number on from it without meeting an existing one.
        p.nextUid = uid;
        return p;
    }();
    return made;
}

// A mirror of the program with the three lists a parameter view shows.
struct View
{
    View()
    {
        // The sink has to exist before the snapshot is emitted, as a signal reaches only those
        // already connected. The lists are filled afterwards, from a mirror that holds the whole
        // tree.
        sink = std::make_shared<TreeSink>(&source);
        emit source.added(0, program().root, 1);
        // Each pair is a parent and the display type of the children to list: the menus under the
        // root, the sections of the first menu and the parameters of the first section. The types
        // match those given in program() and parameter().
        const std::pair<TreeNodeSource::UID, int> lists[] = {
            {ParameterListModel::rootAlias, 16}, {program().firstMenu, 21}, {program().firstSection, 14}};
        for (const auto& [parent, type] : lists) {
            auto proxy = std::make_unique<HiddenAndAccessLevelFilterProxy>();
            auto* model = new ParameterListModel(sink, proxy.get());
            proxy->setSourceModel(model);
            model->fill(parent, {type});
            proxies.push_back(std::move(proxy));
        }
    }
    void setFilterActive(bool active)
    {
        for (const auto& proxy : proxies)
            proxy->setFilterActive(active);
    }

    std::shared_ptr<Kivo::TreeSource> sourceOwner = std::make_shared<Kivo::TreeSource>();
    // Bound to the object above, so it must stay declared after it. Members are destroyed in
    // reverse order: proxies first, then the view's hold on the sink, then the source.
    Kivo::TreeSource& source = *sourceOwner;
    std::shared_ptr<TreeSink> sink;
    std::vector<std::unique_ptr<HiddenAndAccessLevelFilterProxy>> proxies;
};

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void BM_RootApply(benchmark::State& state)
{
    AccessLevels::instance()->setKeyAccessLevel(64);
    const Program& p = program();
    Kivo::TreeSource source;
    for (auto _ : state) {
        state.PauseTiming();
        auto sink = std::make_shared<TreeSink>(&source);
        state.ResumeTiming();
        emit source.added(0, p.root, 1);
        state.PauseTiming();
        benchmark::DoNotOptimize(sink->nodeCount());
        // Dropped with the clock stopped, so that tearing down the mirror is not timed and the
        // next snapshot goes to the new sink alone.
        sink.reset();
        state.ResumeTiming();
    }
    state.counters["nodes"] = double(p.root.nodeCount());
}
BENCHMARK(BM_RootApply)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SetFilterWithThreeModels(benchmark::State& state)
{
    AccessLevels::instance()->setKeyAccessLevel(64);
    View view;
    view.setFilterActive(true);
    double steps[3] = {0, 0, 0};
    for (auto _ : state) {
        const auto start = Clock::now();
        int i = 0;
        // The order matters: "ab" narrows the result of "a", and the empty text restores the full
        // tree, so every iteration starts from the same state.
        for (const char* text : {"a", "ab", ""}) {
            const auto at = Clock::now();
            view.sink->setFilter(QString::fromLatin1(text));
            steps[i++] += msSince(at);
        }
        // Manual time is given in seconds, hence the division. The step times are summed in
        // milliseconds and averaged over the iterations below.
        state.SetIterationTime(msSince(start) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["a_ms"] = steps[0] / n;
    state.counters["ab_ms"] = steps[1] / n;
    state.counters["clear_ms"] = steps[2] / n;
}
BENCHMARK(BM_SetFilterWithThreeModels)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_FiveHundredAddedWithThreeModels(benchmark::State& state)
{
    AccessLevels::instance()->setKeyAccessLevel(64);
    Words words;
    for (auto _ : state) {
        state.PauseTiming();
        // A new view for each iteration, because the added nodes stay in the mirror and the same
        // 500 uids are used again. The nodes are also made in advance, so only the signals and
        // their handling are timed.
        auto view = std::make_unique<View>();
        std::vector<TreeNodeSource::DataMap> added;
        for (int i = 0; i < 500; ++i)
            added.push_back(parameter(program().nextUid + TreeNodeSource::UID(i), words));
        state.ResumeTiming();
        // The section already holds 49 parameters, so the last argument runs on from 49 to 548.
        for (int i = 0; i < 500; ++i)
            emit view->source.added(program().firstSection, added[size_t(i)], uint(parametersPerSection + i));
        state.PauseTiming();
        benchmark::DoNotOptimize(view->proxies.back()->rowCount());
        view.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FiveHundredAddedWithThreeModels)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AccessChange(benchmark::State& state)
{
    AccessLevels::instance()->setKeyAccessLevel(64);
    View view;
    if (state.range(0)) {
        view.sink->setFilter(QStringLiteral("speed"));
        view.setFilterActive(true);
    }
    bool low = false;
    for (auto _ : state) {
        // Flipped each time so that every iteration is a real change: the first goes from 64 to
        // 16, the second back to 64. The reported time is therefore a mean over both directions.
        low = !low;
        AccessLevels::instance()->setKeyAccessLevel(low ? 16 : 64);
    }
    // Puts the global level back for whatever runs next. Ten iterations already end on 64, but an
    // odd number would end on 16.
    AccessLevels::instance()->setKeyAccessLevel(64);
}
// Argument 0 runs with no filter, 1 with a search for "speed", a word from the vocabulary, and the
// proxies in filter mode.
BENCHMARK(BM_AccessChange)->ArgName("searching")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
