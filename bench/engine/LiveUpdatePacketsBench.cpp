// Live update under a burst of edits: the engine on its own thread with the
// sample chair's program read over the loopback link (30 ms a round trip),
// n further live-updatable scalars in it, and 1,000 edits spread over those n
// made from another thread as the views make them (calls posted to the set's
// thread), all within 1 s. Counted is every value packet the chair received
// until the last edit is on it; the bound is ceil(n / 15) + 1 (the first edit
// goes out alone before the rest of the burst is coalesced).
// Counters: packets, bound, within_bound (1: packets <= bound), session_writes
// (the live-update session's stamp, not a value packet), edit_ms (how long
// the 1,000 edits took to make), landed (1: the chair holds every last value).
#include "ChairStreamLink.h"

#include "simulator/SimulatedChair.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/ReadyFlag.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/ParameterStoreMessages.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace KivoComms;

constexpr int Edits = 1000;
constexpr int EditWindowMs = 1000;
constexpr int SettleLimitMs = 60000;
constexpr uint32_t FirstAddedId = 0x5000;
constexpr uint8_t Prefix = 1;
// A chair-wide live-updatable scalar of the sample whose definition the added ones copy.
constexpr uint32_t ModelId = 30;
constexpr uint32_t StampBlob = 0x01800003;
constexpr uint32_t IdentifierBlob = 0x01800002;

// Runs the step on the engine thread as a task and waits for its end.
bool onEngine(KivoEngine& engine, std::function<void(KivoEngine*)> step)
{
    auto done = std::make_shared<ReadyFlag>();
    engine.enqueue(QueueItem::function([step = std::move(step), done](KivoEngine* e) {
        step(e);
        done->set();
    }));
    return done->wait(std::chrono::seconds(30));
}

// The sample program, read from the chair, with n added scalars; engine thread.
std::vector<std::shared_ptr<Kivo::Parameter>> programWithScalars(KivoEngine* engine, int n)
{
    bool programRead = false;
    const std::shared_ptr<Kivo::ParameterSet> set = engine->readKivoProgram(programRead);
    if (!set)
        return {};
    const auto model = set->store().findMetaParameter(Kivo::PId(ModelId, Prefix, false));
    if (!model)
        return {};
    std::vector<std::shared_ptr<Kivo::Parameter>> added;
    for (int i = 0; i < n; ++i) {
        Kivo::ParameterDefinition definition = model->definition();
        definition.id = FirstAddedId + uint32_t(i);
        auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
        set->store().appendMetaParameter(meta);
        const auto parameter = Kivo::createParameter(meta, Prefix);
        if (!parameter || !set->add(parameter))
            return {};
        added.push_back(parameter);
    }
    set->finaliseParameters(added);
    for (const auto& parameter : added)
        parameter->setReadWordValue(Kivo::ScalarValue::fromRaw(0));
    const auto system = engine->remoteSystem();
    system->setParameterSet(set);
    engine->attachParameterSet(set);
    engine->setupNewLiveUpdate();
    return engine->liveUpdateEnabled() ? added : std::vector<std::shared_ptr<Kivo::Parameter>>{};
}

struct Packets
{
    int values = 0;
    int session = 0;
};

Packets packetsFrom(const KivoChairSim::SimulatedChair& chair, std::size_t from)
{
    Packets packets;
    const auto requests = chair.requests();
    for (std::size_t i = from; i < requests.size(); ++i) {
        if (requests[i].type != WriteParams::Type)
            continue;
        WriteParams request;
        if (!decodeRequest(requests[i].payload, request))
            continue;
        const bool stamp = (request.flags & WriteBlob) && (request.blobID == StampBlob || request.blobID == IdentifierBlob);
        (stamp ? packets.session : packets.values) += 1;
    }
    return packets;
}

void liveUpdateBurst(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const int n = static_cast<int>(state.range(0));
    KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
    for (int i = 0; i < n; ++i)
        profile.store.scalars.emplace(uint32_t(Prefix) << 24 | (FirstAddedId + uint32_t(i)), 0u);
    auto chair = std::make_shared<KivoChairSim::SimulatedChair>(profile);
    chair->setLinkModel(KivoChairSim::LinkModel::of(std::chrono::milliseconds(30), 0));
    ChairStreamLink stream(chair);
    const std::shared_ptr<StreamConnection>& link = stream.link();
    link->connect({});

    QThread thread;
    KivoEngine engine;
    engine.setShowDisclaimerOnStart(false);
    engine.setCliMode(true);
    engine.moveToThread(&thread);
    QObject::connect(&thread, &QThread::started, &engine, &KivoEngine::setup);
    thread.start();
    engine.engineStarted().wait(std::chrono::seconds(10));
    engine.startGate().set();
    engine.setConnection(link);
    auto record = std::make_shared<Kivo::Connection>();
    record->writeVersion = Kivo::Connection::WriteParamsVersion;
    engine.setConnectionRecord(record);
    engine.setRemoteSystem(Kivo::System::create());

    std::vector<std::shared_ptr<Kivo::Parameter>> scalars;
    onEngine(engine, [&](KivoEngine* e) { scalars = programWithScalars(e, n); });
    if (int(scalars.size()) != n) {
        state.SkipWithError("the program with the added scalars could not be armed");
    } else {
        const std::shared_ptr<Kivo::ParameterSet> set = engine.remoteParameterSet();
        Packets packets;
        double editMs = 0;
        bool landed = false;
        for (auto _ : state) {
            const std::size_t from = chair->requestCount();
            std::map<uint32_t, uint32_t> last;
            QElapsedTimer timer;
            timer.start();
            for (int k = 0; k < Edits; ++k) {
                const auto& parameter = scalars[std::size_t(k % n)];
                const uint32_t value = uint32_t(k + 1) << 8;
                last[parameter->pid().fullId()] = value;
                set->setParameterValue(parameter->pid(), QVariant(int(value)));
            }
            editMs = double(timer.nsecsElapsed()) / 1e6;
            // Until the chair holds every last value and the engine is idle.
            const auto onChair = [&] {
                const auto store = chair->store();
                for (const auto& [id, value] : last)
                    if (store.scalar(id) != value)
                        return false;
                return engine.pendingTaskNames().isEmpty() && engine.currentTaskName().isEmpty();
            };
            while (!onChair() && timer.elapsed() < SettleLimitMs)
                QThread::msleep(1);
            landed = onChair();
            state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
            packets = packetsFrom(*chair, from);
        }
        const int bound = (n + 14) / 15 + 1;
        state.counters["packets"] = packets.values;
        state.counters["bound"] = bound;
        state.counters["within_bound"] = packets.values <= bound ? 1 : 0;
        state.counters["session_writes"] = packets.session;
        state.counters["edit_ms"] = editMs;
        state.counters["edits_in_window"] = editMs <= EditWindowMs ? 1 : 0;
        state.counters["landed"] = landed ? 1 : 0;
    }
    engine.quit();
    thread.quit();
    thread.wait(10000);
    link->disconnect();
    stream.close();
}

} // namespace

BENCHMARK(liveUpdateBurst)->Arg(20)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
