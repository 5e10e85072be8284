// An update download over loopback HTTPS and its hash: 100 MB from the test
// HTTPS stand-in (tests/common/update/https_standin.py) into a file with
// HttpsGetter, next to the same file fetched by the curl program, then the
// SHA-1 and SHA-256 of the downloaded file.
// Counters: transfer_ms, curl_ms, ratio (transfer / curl; budget 2),
// sha1_ms and sha256_ms (budget 0.3 s).
#include "KivoCommon/update/FileDigest.h"
#include "KivoCommon/update/HttpsGetter.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// The product is 104,857,600, a whole number of 1 MiB blocks, so the writing loop reaches exactly
// this size and the size check after each download can demand it.
constexpr qint64 kFileBytes = 100 * 1024 * 1024;

// The stand-in serving a 100 MB file; started once, stopped at exit.
struct Service
{
    QTemporaryDir certs;
    QTemporaryDir root;
    QProcess process;
    int port = 0;

    Service()
    {
        QFile file(root.filePath(QStringLiteral("big.kfiz")));
        if (file.open(QIODevice::WriteOnly)) {
            QByteArray block(1024 * 1024, '\0');
            // 100 blocks, each with its own number (0 to 99) as first byte, so no two blocks are
            // equal.
            for (qint64 i = 0; i < kFileBytes / block.size(); ++i) {
                block[0] = char(i);
                file.write(block);
            }
        }
        // Closing flushes QFile's buffer, so the whole file is on disk before the server starts.
        file.close();
        process.start(QStringLiteral("python3"),
                      {QStringLiteral(KIVO_SOURCE_DIR "/tests/common/update/https_standin.py"), QStringLiteral("--certs"),
                       certs.path(), QStringLiteral("--root"), root.path(), QStringLiteral("--idle"),
                       QStringLiteral("600")});
        QDeadlineTimer deadline(60000);
        while (port == 0 && !deadline.hasExpired() && process.waitForReadyRead(1000)) {
            // Only whole lines are parsed. A line "READY 8443" gives port 8443, as the prefix is
            // six characters long. Text that is no number gives 0, which counts as not started.
            while (process.canReadLine()) {
                const QByteArray line = process.readLine().trimmed();
                if (line.startsWith("READY "))
                    port = line.mid(6).toInt();
            }
        }
    }
    ~Service()
    {
        // Runs before the members are destroyed, so the process has been told to end before its
        // two directories are removed.
        process.kill();
        process.waitForFinished(5000);
    }
    QString caFile() const { return certs.filePath(QStringLiteral("ca.pem")); }
    QString url() const { return QStringLiteral("https://127.0.0.1:%1/big.kfiz").arg(port); }
};

Service& service()
{
    static Service instance;
    return instance;
}

void BM_UpdateDownloadThenHash(benchmark::State& state)
{
    Service& s = service();
    if (s.port == 0) {
        state.SkipWithError("the HTTPS stand-in did not start");
        return;
    }
    HttpsGetter::setExtraCaFile(s.caFile());
    QTemporaryDir out;
    const QString ours = out.filePath(QStringLiteral("ours.kfiz"));
    const QString theirs = out.filePath(QStringLiteral("curl.kfiz"));
    double transferMs = 0, curlMs = 0, sha1Ms = 0, sha256Ms = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        HttpsGetter getter{QUrl(s.url())};
        const int result = getter.downloadToFile(ours);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        // The size is checked beside the status, so that a truncated file can't pass as a fast
        // download.
        if (result != 200 || QFile(ours).size() != kFileBytes) {
            state.SkipWithError("download failed");
            return;
        }
        transferMs += ms;
        // Only our own transfer becomes the reported time, in seconds. The curl run and the hashes
        // share the iteration but reach the result through counters alone.
        state.SetIterationTime(ms / 1000);

        // This timing includes launching the curl process, not just its transfer.
        timer.restart();
        QProcess curl;
        curl.start(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("--cacert"), s.caFile(),
                                            QStringLiteral("-o"), theirs, s.url()});
        curl.waitForFinished(600000);
        curlMs += double(timer.nsecsElapsed()) / 1e6;

        // Each hash timing covers reading the file as well as the digest.
        timer.restart();
        benchmark::DoNotOptimize(FileDigest::sha1(ours));
        sha1Ms += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        benchmark::DoNotOptimize(FileDigest::sha256(ours));
        sha256Ms += double(timer.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["transfer_ms"] = transferMs / n;
    state.counters["curl_ms"] = curlMs / n;
    // A ratio of the sums, which equals the ratio of the means: 900 ms against 600 ms gives 1.5.
    state.counters["ratio"] = curlMs > 0 ? transferMs / curlMs : 0;
    state.counters["sha1_ms"] = sha1Ms / n;
    state.counters["sha256_ms"] = sha256Ms / n;
    HttpsGetter::setExtraCaFile(QString());
}
BENCHMARK(BM_UpdateDownloadThenHash)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
