// The whole link against the simulated chair over a socket pair, in real
// time: heartbeats and firmware upgrades, each exchange a request, a poll
// step or more, and the chair's answer. With the link model a physical link
// (30 ms per exchange, 1 Mbit/s) is added, for comparison with the link code
// alone.
#include "simulator/ChairStreamEndpoint.h"
#include "simulator/SimulatedChair.h"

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
    int failed = 0;
    for (auto _ : state) {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::make_unique<FUGGenerator>(image, 1, 0, 2));
        failed += link.run(transaction) ? 0 : 1;
    }
    const double exchanges = double(link.chair->requestCount() - before);
    state.counters["exchanges"] = exchanges / double(state.iterations());
    state.counters["exchanges_per_s"] = benchmark::Counter(exchanges, benchmark::Counter::kIsRate);
    state.counters["failed"] = failed;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(image.size()));
}

} // namespace

BENCHMARK(heartbeats)->Arg(1000)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(plainUpgrade)->Args({256, 0})->Args({64, 1})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
