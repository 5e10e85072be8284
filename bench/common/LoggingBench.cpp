// The application log against a plain log file, in the same run: 100,000
// formatted warning lines through the message handler into the encrypted,
// rotating file set, and the same lines formatted alike and written to a plain
// file, one write per line (what a plain log must do to survive a crash).
// Counters: plain_ms, encrypted_ms (until the log's thread has written the
// last line), caller_ms (time the logging thread spent in qCWarning), ratio.
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/logging/LogMessageHandler.h"
#include "KivoCommon/logging/Logging.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <benchmark/benchmark.h>

namespace {

constexpr int kLines = 100000;

QString message(int i)
{
    return QStringLiteral("Bench::run@1 line %1 of the benchmark: a typical message of a few words").arg(i);
}

Kivo::Logging* runningLog()
{
    static Kivo::Logging* log = [] {
        Kivo::Logging* logging = Kivo::Logging::instance(QStringLiteral("bench"));
        auto* thread = new QThread; // lives until the process ends
        thread->setObjectName(QStringLiteral("thread_logging"));
        logging->moveToThread(thread);
        QObject::connect(thread, &QThread::started, logging, &Kivo::Logging::start);
        thread->start();
        logging->readyFlag().wait();
        return logging;
    }();
    return log;
}

double plainFileMs(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return 0;
    for (int i = 0; i < kLines; ++i) {
        const QString line = Kivo::LogMessageHandler::formatLine(QtWarningMsg, "log.kivo_common", message(i),
                                                                 QDateTime::currentMSecsSinceEpoch());
        file.write(line.toUtf8() + '\n');
    }
    file.close();
    return double(timer.nsecsElapsed()) / 1e6;
}

void BM_EncryptedLogAgainstPlainFile(benchmark::State& state)
{
    Kivo::Logging* log = runningLog();
    const QString plainPath =
        QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/plain.log");
    QDir().mkpath(QFileInfo(plainPath).path());
    double plainTotal = 0, encryptedTotal = 0, callerTotal = 0;
    for (auto _ : state) {
        plainTotal += plainFileMs(plainPath);

        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kLines; ++i)
            qCWarning(logKivoCommon()).noquote() << message(i);
        const double callerMs = double(timer.nsecsElapsed()) / 1e6;
        // Returns once the log's thread has written every line posted before.
        QMetaObject::invokeMethod(log, [] {}, Qt::BlockingQueuedConnection);
        const double encryptedMs = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(encryptedMs / 1000);
        encryptedTotal += encryptedMs;
        callerTotal += callerMs;
    }
    const double n = double(state.iterations());
    state.counters["plain_ms"] = plainTotal / n;
    state.counters["encrypted_ms"] = encryptedTotal / n;
    state.counters["caller_ms"] = callerTotal / n;
    state.counters["ratio"] = encryptedTotal / plainTotal;
}

} // namespace

BENCHMARK(BM_EncryptedLogAgainstPlainFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
