// The whole link against the simulated chair over a socket pair, in real
// time: heartbeats and firmware upgrades, each exchange a request and the
// chair's answer, taken as it arrives. With the link model a physical link
// (30 ms per exchange, 1 Mbit/s) is added; model_ratio is the run's real time
// over the time the model alone takes for the same exchanges (1.0: the link
// code adds nothing). The program read is the read road without the engine:
// the ladder, the store information and the bulk read of the sample chair,
// and the set populated from them.
#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

#include "comms/generators/ChairProgramReader.h"
#include "comms/generators/FUGGenerator.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/Messages.h"

#include "KivoCommon/ReadyFlag.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

namespace {

using namespace KivoComms;
using namespace KivoChairSim;

struct Loopback
{
    explicit Loopback(const LinkModel& model = LinkModel::none())
        : chair(std::make_shared<SimulatedChair>())
        , endpoint(chair)
    {
        // Frame texts of every exchange would be timed too.
        QLoggingCategory::setFilterRules(QStringLiteral("log.comms.debug=false\nlog.transport.debug=false"));
        chair->setLinkModel(model);
        endpoint.runOnOwnThread();
        connection = std::make_shared<StreamConnection>(std::weak_ptr<IncomingLinkBroker>(),
                                                        KivoWheelchair{"bench", "bench", 0, 0}, endpoint.connector());
        connection->startWorker();
        connection->connect({});
    }
    ~Loopback() { connection.reset(); }

    bool run(const std::shared_ptr<KivoTransaction>& transaction)
    {
        auto done = std::make_shared<ReadyFlag>();
        transaction->setOnFinished([done](KivoTransaction&) { done->set(); });
        connection->enqueue(transaction);
        return done->wait(std::chrono::minutes(5)) && transaction->error() == KivoTransaction::NoError;
    }

    std::shared_ptr<SimulatedChair> chair;
    ChairStreamEndpoint endpoint;
    std::shared_ptr<StreamConnection> connection;
};

void heartbeats(benchmark::State& state)
{
    Loopback link;
    const int count = int(state.range(0));
    int failed = 0;
    for (auto _ : state)
        for (int i = 0; i < count; ++i)
            failed += link.run(std::make_shared<KivoTransaction>(std::make_unique<Heartbeat>())) ? 0 : 1;
    state.counters["exchanges_per_s"]
        = benchmark::Counter(double(count) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["failed"] = failed;
}

void plainUpgrade(benchmark::State& state)
{
    const LinkModel model = state.range(1) ? LinkModel::of(std::chrono::milliseconds(30), 1000000) : LinkModel::none();
    Loopback link(model);
    link.chair->setMode(0);
    link.chair->setFirmwareGranularity(1, 1, 1);
    ByteVector image(std::size_t(state.range(0)) << 10);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(i * 13);
    const std::size_t before = link.chair->requestCount();
    const std::chrono::microseconds modelBefore = link.chair->modelledLinkTime();
    std::chrono::steady_clock::duration spent{0};
    int failed = 0;
    for (auto _ : state) {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::make_unique<FUGGenerator>(image, 1, 0, 2));
        const auto start = std::chrono::steady_clock::now();
        failed += link.run(transaction) ? 0 : 1;
        spent += std::chrono::steady_clock::now() - start;
    }
    const double exchanges = double(link.chair->requestCount() - before);
    const std::chrono::microseconds modelled = link.chair->modelledLinkTime() - modelBefore;
    if (modelled.count() > 0) {
        state.counters["model_ms"] = double(modelled.count()) / 1000.0 / double(state.iterations());
        state.counters["model_ratio"]
            = double(std::chrono::duration_cast<std::chrono::microseconds>(spent).count()) / double(modelled.count());
    }
    state.counters["exchanges"] = exchanges / double(state.iterations());
    state.counters["exchanges_per_s"] = benchmark::Counter(exchanges, benchmark::Counter::kIsRate);
    state.counters["failed"] = failed;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

void programRead(benchmark::State& state)
{
    const LinkModel model = state.range(0) ? LinkModel::of(std::chrono::milliseconds(30), 1000000) : LinkModel::none();
    Loopback link(model);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const std::size_t before = link.chair->requestCount();
    const std::chrono::microseconds modelBefore = link.chair->modelledLinkTime();
    std::chrono::steady_clock::duration spent{0};
    int failed = 0;
    for (auto _ : state) {
        ChairProgramReader reader(*link.connection);
        const auto start = std::chrono::steady_clock::now();
        // The sample chair's store is no complete program: populate's
        // answer does not matter here, only that every stage ran.
        const bool read = reader.readSystem() && (reader.read() || !reader.values().scalars.empty());
        spent += std::chrono::steady_clock::now() - start;
        failed += read ? 0 : 1;
    }
    const double exchanges = double(link.chair->requestCount() - before);
    const std::chrono::microseconds modelled = link.chair->modelledLinkTime() - modelBefore;
    if (modelled.count() > 0) {
        state.counters["model_ms"] = double(modelled.count()) / 1000.0 / double(state.iterations());
        state.counters["model_ratio"]
            = double(std::chrono::duration_cast<std::chrono::microseconds>(spent).count()) / double(modelled.count());
    }
    state.counters["exchanges"] = exchanges / double(state.iterations());
    state.counters["failed"] = failed;
}

} // namespace

BENCHMARK(programRead)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(heartbeats)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plainUpgrade)->Args({256, 0})->Args({64, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
