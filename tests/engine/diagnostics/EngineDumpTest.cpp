// The engineer's operations as the engine's tasks: the text dump written to
// the log, and the Bluetooth benchmark timed against the simulated chair.
#include "tests/engine/EngineRig.h"

#include "tests/support/LogCapture.h"

#include "KivoCommon/system/System.h"
#include "comms/messages/ChairServiceMessages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives the engine through its queue by task name and waits for the "finished" line of each task,
// which carries ok or failed and the error code. The chair is plugged in from the start, but a
// test decides when to connect.
class EngineDump : public ::testing::Test
{
protected:
    EngineDump()
        : rig(false)
    {
        device = rig.plugInChair();
        rig.start();
        // A direct connection runs the lambda in the thread that emits the signal, so results is
        // written away from the test's thread and needs the mutex.
        QObject::connect(&rig.engine(), &KivoEngine::benchmarkResultReady, &rig.engine(),
                         [this](double sum, double mean) {
                             std::lock_guard<std::mutex> lock(mutex);
                             results.push_back({sum, mean});
                         },
                         Qt::DirectConnection);
    }
    // Returns a copy made under the lock, so a caller can index it while further results arrive.
    std::vector<std::pair<double, double>> heard()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return results;
    }
    size_t benchmarks() const { return device->chair().requestCount(KivoComms::BenchmarkRequest::Type); }

    EngineRig rig;
    std::shared_ptr<KivoChairSim::ChairRadioDevice> device;
    std::mutex mutex;
    std::vector<std::pair<double, double>> results;
};

} // namespace

TEST_F(EngineDump, TheDumpGoesToTheEngineLogAndNeedsAnOpenDocument)
{
    LogCapture log("log.engine");
    // No document is open yet, so the handle 4242 matches nothing. The task must fail, with code
    // 0, and write no dump.
    rig.engine().enqueue(QueueItem::make(QStringLiteral("show"), 0, QueueNotify::NOTIFY, size_t(4242)));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished show failed 0")));
    EXPECT_EQ(log.count(QStringLiteral("KivoEngine::show")), 0);

    ASSERT_TRUE(rig.connectChair());
    const uint handle = rig.engine().remoteSystem()->handle();
    KivoEngine::ShowOptions options;
    // Only this section is switched on, which is why the dump must hold its underlined heading and
    // no mention of Nodes.
    options.chairConfigs = true;
    rig.engine().enqueue(QueueItem::make(QStringLiteral("show"), 0, QueueNotify::NOTIFY, size_t(handle), options));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished show ok 0")));
    const QStringList shown = log.messages().filter(QStringLiteral("KivoEngine::show"));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains(QStringLiteral("\nChair Configs\n=============\n"))) << shown[0].toStdString();
    EXPECT_FALSE(shown[0].contains(QStringLiteral("Nodes")));
}

TEST_F(EngineDump, TheBenchmarkReportsItsTimesWhateverTheExchangesGave)
{
    // No chair: each exchange refused at once, the times still reported.
    rig.engine().enqueue(QueueItem::make(QStringLiteral("runBluetoothBenchmark"), 0, QueueNotify::NOTIFY, uint(64),
                                         uint(0), uint(3)));
    // The task fails with OperationCancelled, yet one result is still emitted: reporting the times
    // doesn't depend on success.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished runBluetoothBenchmark failed %1").arg(EngineError::OperationCancelled)));
    ASSERT_EQ(heard().size(), 1u);
    EXPECT_GE(heard()[0].first, 0.0);

    ASSERT_TRUE(rig.connectChair());
    rig.engine().enqueue(QueueItem::make(QStringLiteral("runBluetoothBenchmark"), 0, QueueNotify::NOTIFY, uint(64),
                                         uint(0), uint(0)));
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished runBluetoothBenchmark ok 0")));
    ASSERT_EQ(heard().size(), 2u);
    // With zero exchanges the sum is 0 and the mean is 0 / 0, which is NaN in floating point. NaN
    // compares unequal to itself, so it needs isnan and not EXPECT_EQ.
    EXPECT_EQ(heard()[1].first, 0.0);
    EXPECT_TRUE(std::isnan(heard()[1].second));
    EXPECT_EQ(benchmarks(), 0u);

    rig.engine().enqueue(QueueItem::make(QStringLiteral("runBluetoothBenchmark"), 0, QueueNotify::NOTIFY, uint(64),
                                         uint(0), uint(3)));
    // The run with zero exchanges has already logged this same line, so the second occurrence has
    // to be awaited. Waiting for the first would return before this run is done.
    ASSERT_TRUE(rig.waitForCount(QStringLiteral("finished runBluetoothBenchmark ok 0"), 2));
    ASSERT_EQ(heard().size(), 3u);
    // Neither the refused run nor the empty one reached the chair, so the total of 3 comes from
    // this run alone.
    EXPECT_EQ(benchmarks(), 3u);
    EXPECT_DOUBLE_EQ(heard()[2].second, heard()[2].first / 3.0);
}
