// Two operations for engineers: a document's text dump written to the
// engine's log, and a timed series of benchmark exchanges with the chair.
#include "engine/core/KivoEngine.h"

#include "engine/diagnostics/SystemTextDump.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/system/System.h"

#include <QElapsedTimer>

#include <limits>
#include <numeric>

bool KivoEngine::show(size_t handle, KivoEngine::ShowOptions options)
{
    const std::shared_ptr<Kivo::System> system = getSystem(uint(handle));
    if (!system) {
        setTaskFailed();
        return false;
    }
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::show", 2080) << "KivoEngine::show"
                                   << SystemTextDump::text(*system, options);
    return true;
}

bool KivoEngine::show(size_t handle)
{
    ShowOptions everything;
    everything.all = true;
    return show(handle, everything);
}

void KivoEngine::runBluetoothBenchmark(uint size, uint latency, uint repeatCount)
{
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::runBluetoothBenchmark", 2100)
                                   << "runBluetoothBenchmark: size=" << size << " latency=" << latency
                                   << " repeat count=" << repeatCount;
    std::vector<uint32_t> times;
    times.reserve(repeatCount);
    for (uint i = 0; i < repeatCount; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Timed whatever its outcome; a failure stays in the task error state.
        doBenchmark(size, latency);
        times.push_back(uint32_t(timer.elapsed()));
    }
    const double sum = std::accumulate(times.begin(), times.end(), 0.0);
    // No exchanges: 0 / 0, not a number, as the window shows it.
    const double mean = times.empty() ? std::numeric_limits<double>::quiet_NaN() : sum / double(times.size());
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::runBluetoothBenchmark", 2115) << "Total time (ms) = " << sum;
    qCDebug(logEngine()).noquote() << kivoTag("KivoEngine::runBluetoothBenchmark", 2116)
                                   << "Average round trip time (ms) = " << mean;
    emit benchmarkResultReady(sum, mean);
}
