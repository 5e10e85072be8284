// The engine's firmware transfer (performFirmwareUpgrade) of a 1 MiB image,
// plain and as LZ4 blocks of 2048 bytes, into the simulated chair's remote
// module over the loopback link at 100 kB/s and 30 ms a round trip, the
// image read from a firmware file as the catalogue reads it.
// Budget: image bytes / bandwidth + exchanges x round trip + 10 %; the
// engine's wait for the end adds at most 100 ms; the LZ4 compression of
// 1 MiB (the generator's construction, on the engine thread) < 50 ms.
// Counters: exchanges (the chair's requests), budget_ms (the line above),
// model_ratio (the transfer's time over budget_ms; at most 1 meets it),
// chair_model_ms (the chair's link model: wire bytes with framing and
// escapes, and the latency of every exchange), done_ms (from the chair
// taking the last packet, the time stamp, to the engine's return: the
// end-of-transfer wait; below 0 when the engine was back before the chair
// took it), lz4_ms and lz4_ratio (compressed over plain bytes), taken (1:
// the module reports the image's version).
#include "ChairStreamLink.h"

#include "engine/core/KivoEngine.h"

#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/generators/CompressedFUGGenerator.h"
#include "comms/link/Connection.h"
#include "comms/link/StreamConnection.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/NodeRecordAdapters.h"
#include "simulator/FirmwareImageHeader.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace KivoComms;
using Clock = std::chrono::steady_clock;

constexpr uint8_t RemoteModule = 2; // the sample's remote: block size 2048
constexpr std::size_t ImageSize = 1 << 20;
constexpr auto RoundTrip = std::chrono::milliseconds(30);
constexpr uint64_t BytesPerSecond = 100000;
constexpr uint32_t BlockSize = 2048;

KivoChairSim::FirmwareImageHeader headerFor(bool compressed)
{
    KivoChairSim::FirmwareImageHeader header;
    header.applicationId = compressed ? 40 : 7;
    header.imageType = compressed ? 256 : 2;
    header.major = 9;
    header.minor = 1;
    return header;
}

// The image as a firmware file gives it, with the digest the upgrade checks.
std::shared_ptr<Kivo::Firmware> imageFromFile(const QTemporaryDir& folder, bool compressed)
{
    const KivoChairSim::FirmwareImageHeader header = headerFor(compressed);
    const ByteVector bytes = header.image(ImageSize);
    KivoTest::FirmwareImageWriter::Image image;
    image.app = header.applicationId;
    image.type = header.imageType;
    image.major = header.major;
    image.minor = header.minor;
    image.upgradeType = compressed ? 10 : 0;
    image.bytes = QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
    const QString path = folder.filePath(compressed ? QStringLiteral("lz4.kfiz") : QStringLiteral("plain.kfiz"));
    if (!KivoTest::FirmwareImageWriter().add(image).add(KivoTest::FirmwareImageWriter::Requirement{}).write(path))
        return nullptr;
    const Kivo::FirmwareSet set = KivoKFI(path).readFirmware();
    return set.empty() ? nullptr : set.front();
}

// The remote module as the ladder records it: name, versions and hardware
// parameters from the chair's profile.
std::shared_ptr<Kivo::System> remoteSystemOf(const KivoChairSim::ChairProfile& profile)
{
    auto system = Kivo::System::create();
    for (const auto& each : profile.nodes) {
        if (each.id != RemoteModule)
            continue;
        NodeIdEntry entry;
        entry.nodeId = each.id;
        entry.name = each.name;
        auto node = std::make_shared<Kivo::Node>(toNodeIdentity(entry), toAppVersions(each.version));
        VersionInformation::HardwareParametersRecord parameters;
        parameters.parameters = each.hardwareParameters;
        parameters.count = uint8_t(each.hardwareParameters.size());
        for (const auto& parameter : toFactoryParameters(parameters))
            node->addHardwareParameter(parameter);
        system->addNode(node);
    }
    return system;
}

bool moduleReports(const KivoChairSim::SimulatedChair& chair, bool compressed)
{
    for (const auto& node : chair.snapshot().nodes) {
        if (node.id != RemoteModule)
            continue;
        for (const auto& record : compressed ? node.assets : node.version.applications)
            if (record.slot == (compressed ? 0 : 2))
                return record.softwareVersionMajor == 9 && record.softwareVersionMinor == 1;
    }
    return false;
}

void firmwareTransferOfOneMiB(benchmark::State& state)
{
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.info=false\n*.warning=false"));
    const bool compressed = state.range(0) != 0;
    QTemporaryDir folder;
    const std::shared_ptr<Kivo::Firmware> image = imageFromFile(folder, compressed);
    if (!image) {
        state.SkipWithError("the firmware file could not be made");
        return;
    }

    double exchanges = 0;
    double budgetMs = 0;
    double chairModelMs = 0;
    double doneMs = 0;
    double ratioSum = 0;
    bool taken = true;
    for (auto _ : state) {
        state.PauseTiming();
        KivoChairSim::ChairProfile profile = KivoChairSim::ChairProfile::sample();
        profile.mode = 0;
        auto chair = std::make_shared<KivoChairSim::SimulatedChair>(profile);
        chair->setLinkModel(KivoChairSim::LinkModel::of(RoundTrip, BytesPerSecond * 8));
        ChairStreamLink stream(chair);
        const std::shared_ptr<StreamConnection>& link = stream.link();
        link->connect({});
        KivoEngine engine;
        engine.setConnection(link);
        engine.setConnectionRecord(std::make_shared<Kivo::Connection>());
        engine.setRemoteSystem(remoteSystemOf(profile));
        // When the chair took the last packet (the time stamp, which awaits
        // no reply), seen by a watcher that looks every 0.2 ms.
        std::atomic<bool> watching{true};
        std::atomic<int64_t> lastTakenNs{0};
        std::thread watcher([&] {
            while (watching) {
                if (lastTakenNs == 0 && chair->requestCount(FUGTimeStamp::Type) > 0)
                    lastTakenNs = Clock::now().time_since_epoch().count();
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const std::size_t before = chair->requestCount();
        state.ResumeTiming();

        const auto start = Clock::now();
        const bool written = engine.performFirmwareUpgrade(image, RemoteModule);
        const auto end = Clock::now();

        state.PauseTiming();
        // A packet that awaits no reply may reach the chair after the return.
        for (int i = 0; i < 2000 && lastTakenNs == 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        watching = false;
        watcher.join();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (!written) {
            state.SkipWithError("the transfer failed");
            return;
        }
        exchanges = double(chair->requestCount() - before);
        budgetMs = 1.1 * (1000.0 * double(ImageSize) / double(BytesPerSecond) + exchanges * double(RoundTrip.count()));
        chairModelMs = double(chair->modelledLinkTime().count()) / 1000.0;
        ratioSum += std::chrono::duration<double, std::milli>(end - start).count() / budgetMs;
        doneMs = lastTakenNs ? double(end.time_since_epoch().count() - lastTakenNs) / 1e6 : -1.0;
        taken = taken && moduleReports(*chair, compressed);
        link->disconnect();
        stream.close();
        state.ResumeTiming();
    }
    state.counters["exchanges"] = exchanges;
    state.counters["budget_ms"] = budgetMs;
    state.counters["model_ratio"] = ratioSum / double(state.iterations());
    state.counters["chair_model_ms"] = chairModelMs;
    state.counters["done_ms"] = doneMs;
    state.counters["taken"] = taken ? 1 : 0;

    // The engine-thread share of the LZ4 upgrade: compressing the image.
    const ByteVector bytes = headerFor(true).image(ImageSize);
    const auto lz4Start = Clock::now();
    CompressedFUGGenerator generator(bytes, RemoteModule, 0, 10, BlockSize);
    state.counters["lz4_ms"] = std::chrono::duration<double, std::milli>(Clock::now() - lz4Start).count();
    state.counters["lz4_ratio"] = generator.compressionRatio();
}

} // namespace

// Arg 0: plain; 1: LZ4 blocks (the module's block size, 2048).
BENCHMARK(firmwareTransferOfOneMiB)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
