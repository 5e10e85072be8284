// The parameter read and write generators against instant replies: what
// their own work costs on the worker thread (and the write's lists on the
// engine thread), without any link. A store read at 30 ms a round trip takes
// seconds; these stay within a few milliseconds.
#include "comms/generators/ParamsSearchV2Generator.h"
#include "comms/generators/WriteParamsGenerator.h"
#include "comms/generators/WriteParamsGeneratorV3.h"
#include "comms/link/Connection.h"
#include "comms/link/KivoTransaction.h"
#include "comms/messages/Messages.h"
#include "comms/messages/ProgrammingStatus.h"
#include "comms/messages/ParameterStoreChairSide.h"
#include "comms/messages/TimeStamp.h"

#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include <QLoggingCategory>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace {

using namespace KivoComms;

void quietLogs()
{
    QLoggingCategory::setFilterRules(
        QStringLiteral("log.transport.debug=false\nlog.kivo_common.debug=false\nlog.comms.debug=false\n"
                       "log.write_params_generator.debug=false"));
}

// 10,000 scalars of 40 functions in a shuffled order, some of them twice.
ByteVector bulkReply()
{
    ReadParamsReplyV2 reply;
    for (uint32_t i = 0; i < 10000; ++i)
        reply.scalars.push_back(ScalarParameter{(1 + i % 40) << 24 | (10 + i / 40), i * 7});
    std::shuffle(reply.scalars.begin(), reply.scalars.end(), std::mt19937(3));
    std::copy_n(reply.scalars.begin(), 100, reply.scalars.end() - 100);
    return *encodeReply(reply);
}

// The reply is decoded (the SQL engine's part) outside the timed region
// unless withDecode: the generator's part is appending and sorting.
void bulkReadProcessing(benchmark::State& state)
{
    quietLogs();
    const bool withDecode = state.range(0) != 0;
    const ByteVector payload = bulkReply();
    for (auto _ : state) {
        if (!withDecode)
            state.PauseTiming();
        auto transaction = std::make_shared<KivoTransaction>();
        auto owned = std::make_unique<ParamsSearchV2Generator>(std::vector<uint32_t>{0x01800001});
        const ParamsSearchV2Generator* generator = owned.get();
        transaction->setGenerator(std::move(owned));
        transaction->markRunning();
        std::unique_ptr<Packet> packet = transaction->nextPacket();
        packet->fromRaw(packet.get(), ReadParamsReplyV2::Type, payload, packet->request.get());
        if (!withDecode)
            state.ResumeTiming();
        transaction->handleReply(std::move(packet));
        benchmark::DoNotOptimize(transaction->nextPacket());
        benchmark::DoNotOptimize(generator->results().scalars.data());
        if (generator->results().scalars.size() != 10000 - 100 || transaction->error() != 0)
            state.SkipWithError("the reply was not taken whole");
    }
}

// A set of 5,000 stored scalars: the sample's ids at as many prefixes as it takes.
std::shared_ptr<Kivo::ParameterSet> setOf5000()
{
    KivoTest::sampleQdx();
    const KivoTest::ChairValues values = KivoTest::generateChairValues(Kivo::Napis::vosk2NapiTable());
    const std::shared_ptr<Kivo::ParameterSet> set = Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
    for (int prefix = 1; prefix <= 255 && set->parameters().size() < 5000; ++prefix) {
        for (const auto& value : values.scalars) {
            if (set->parameters().size() >= 5000)
                break;
            const auto meta = set->store().findMetaParameter(Kivo::PId(value.pid.baseId(), 0, false));
            if (meta)
                set->add(Kivo::createParameterWithId(meta, value.pid.baseId(), uint8_t(prefix)));
        }
    }
    return set;
}

std::shared_ptr<Kivo::Connection> writeConnection()
{
    auto connection = std::make_shared<Kivo::Connection>();
    connection->writeVersion.store(Kivo::Connection::WriteParamsVersion);
    return connection;
}

void writeListsFor5000(benchmark::State& state)
{
    quietLogs();
    const std::shared_ptr<Kivo::ParameterSet> set = setOf5000();
    const std::shared_ptr<Kivo::Connection> connection = writeConnection();
    for (auto _ : state) {
        WriteParamsGenerator generator(connection, set, WriteOptions{});
        benchmark::DoNotOptimize(generator.scalarCount());
    }
    state.counters["parameters"] = double(set->parameters().size());
}

// The whole write, each packet encoded and answered at once: the origin
// stamp read with a valid stamp, every write packet with its count.
void writeRunFor5000(benchmark::State& state)
{
    quietLogs();
    const std::shared_ptr<Kivo::ParameterSet> set = setOf5000();
    const std::shared_ptr<Kivo::Connection> connection = writeConnection();
    ReadParamsReply stamp;
    stamp.blobReply = true;
    stamp.count = 1;
    stamp.blobId = 0x01800005;
    stamp.blobData = TimeStamp::fromUnixSeconds(1600000000).encode();
    const ByteVector stampReply = encodeReply(stamp);
    int64_t packets = 0;
    for (auto _ : state) {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::make_unique<WriteParamsGenerator>(connection, set, WriteOptions{}));
        transaction->markRunning();
        while (std::unique_ptr<Packet> packet = transaction->nextPacket()) {
            const SendType* request = packet->request.get();
            benchmark::DoNotOptimize(packet->toRaw(request));
            if (request->type == ReadParams::Type) {
                packet->fromRaw(packet.get(), ReadParamsReply::Type, stampReply, request);
            } else {
                const auto* write = static_cast<const WriteParams*>(request);
                packet->fromRaw(packet.get(), WriteParamsReply::Type, {write->numParams, 0}, request);
            }
            transaction->handleReply(std::move(packet));
            ++packets;
        }
        if (transaction->error() != 0)
            state.SkipWithError("the write failed");
        transaction->finish(true);
    }
    state.counters["packets"] = benchmark::Counter(double(packets) / double(state.iterations()));
}

// The V3 write's setup for the same set (goal: under 50 ms): the wanted
// directory on construction, then the plan against an empty store and the
// scalar chunks, as a full write makes them.
void v3SetupFor5000(benchmark::State& state)
{
    quietLogs();
    const std::shared_ptr<Kivo::ParameterSet> set = setOf5000();
    const std::shared_ptr<Kivo::Connection> connection = writeConnection();
    WriteOptions full;
    full.fullWrite = true;
    uint64_t parameters = 0;
    for (auto _ : state) {
        WriteParamsGeneratorV3 generator(connection, set, full);
        if (!generator.setup())
            state.SkipWithError("the write was refused");
        parameters = generator.numberOfParameters();
    }
    state.counters["parameters"] = double(parameters);
}

// The whole V3 full write, each packet encoded and answered at once.
void v3RunFor5000(benchmark::State& state)
{
    quietLogs();
    const std::shared_ptr<Kivo::ParameterSet> set = setOf5000();
    const std::shared_ptr<Kivo::Connection> connection = writeConnection();
    WriteOptions full;
    full.fullWrite = true;
    int64_t packets = 0;
    for (auto _ : state) {
        auto transaction = std::make_shared<KivoTransaction>();
        transaction->setGenerator(std::make_unique<WriteParamsGeneratorV3>(connection, set, full));
        transaction->markRunning();
        while (std::unique_ptr<Packet> packet = transaction->nextPacket()) {
            const SendType* request = packet->request.get();
            benchmark::DoNotOptimize(packet->toRaw(request));
            if (request->type == WriteParamsV2::Type)
                packet->fromRaw(packet.get(), WriteParamsReply::Type, {1, 0}, request);
            else
                packet->fromRaw(packet.get(), ProgrammingStatus::Type, {0}, request);
            transaction->handleReply(std::move(packet));
            ++packets;
        }
        if (transaction->error() != 0)
            state.SkipWithError("the write failed");
        transaction->finish(true);
    }
    state.counters["packets"] = benchmark::Counter(double(packets) / double(state.iterations()));
}

} // namespace

BENCHMARK(v3SetupFor5000)->Unit(benchmark::kMillisecond);
BENCHMARK(v3RunFor5000)->Unit(benchmark::kMillisecond);
BENCHMARK(bulkReadProcessing)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(writeListsFor5000)->Unit(benchmark::kMillisecond);
BENCHMARK(writeRunFor5000)->Unit(benchmark::kMillisecond);
