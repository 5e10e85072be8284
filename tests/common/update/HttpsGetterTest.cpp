/*
 * Drives HttpsGetter, mainly against the suite's local server, and checks what comes back: status
 * or failure code, body, progress and the flags that tell why a transfer stopped. A result is one
 * int holding either an HTTP status or one of the getter's own codes, so case tables compare both
 * in the same way. The transfer tests build a getter for one URL, set its limits or callbacks
 * first and then start one transfer, as text or into a file. Files go to a temporary folder that
 * belongs to the single test.
 */
#include "KivoCommon/update/HttpsGetter.h"

#include "KivoCommon/update/ProxySettings.h"
#include "tests/common/update/HttpsStandInTest.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

class HttpsGetterTest : public HttpsStandInTest
{
protected:
    void SetUp() override
    {
        HttpsStandInTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that method, so it has to be asked
        // about here.
        if (HasFatalFailure())
            return;
        QSettings().remove(QStringLiteral("Proxy"));
    }

    QTemporaryDir m_dir;
};

TEST_F(HttpsGetterTest, GetsTextDecodedOnceAsUtf8)
{
    // Many multi-byte characters, so some straddle libcurl's blocks.
    const QString text = QString::fromUtf8("Grüße € ✓ ").repeated(40000);
    // Each repeat is 10 characters and 16 bytes, so 640000 bytes must come back as 400000
    // characters. Decoding block by block would spoil a character split between two blocks.
    s_server->put(QStringLiteral("manifest.json"), text.toUtf8());
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("manifest.json"))));
    int status = 0;
    EXPECT_EQ(getter.getString(status), text);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(getter.tlsResult(), 0);
}

TEST_F(HttpsGetterTest, ReturnsStatusOrRefusalWithoutFollowing)
{
    // The redirect target really exists, so a getter that followed would report 200 and the body
    // "target" instead of 302.
    s_server->put(QStringLiteral("target.txt"), "target");
    const struct
    {
        QString url;
        int result;
    } cases[] = {
        {s_server->url(QStringLiteral("redirect/target.txt")), 302},
        {s_server->url(QStringLiteral("to-http/target.txt")), 302},
        {s_server->url(QStringLiteral("to-file")), 302},
        {s_server->url(QStringLiteral("missing.txt")), 404},
        // Only https is spoken at all.
        {QStringLiteral("http://127.0.0.1:%1/target.txt").arg(s_server->port()), HttpsGetter::TransferFailed},
        {QStringLiteral("file://%1").arg(s_server->root() + QStringLiteral("/target.txt")), HttpsGetter::TransferFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        HttpsGetter getter{QUrl(c.url)};
        int status = 0;
        const QString body = getter.getString(status);
        EXPECT_EQ(status, c.result);
        // Not a check for an empty body, since a 302 or 404 reply may carry text of its own.
        EXPECT_NE(body, QStringLiteral("target"));
    }
}

TEST_F(HttpsGetterTest, UntrustedCertificateFailsVerification)
{
    // The CA file set for HttpsGetter is still that of s_server, so this second server's
    // certificate has to fail against it.
    HttpsStandIn untrusted(true);
    ASSERT_TRUE(untrusted.isReady());
    untrusted.put(QStringLiteral("a.db"), "content");
    HttpsGetter getter(QUrl(untrusted.url(QStringLiteral("a.db"))));
    int status = 0;
    EXPECT_TRUE(getter.getString(status).isEmpty());
    EXPECT_EQ(status, HttpsGetter::TlsFailed);
    EXPECT_NE(getter.tlsResult(), 0);
}

TEST_F(HttpsGetterTest, DownloadReplacesLongerFileAndReportsProgress)
{
    const QByteArray content(3 * 1024 * 1024, 'n');
    s_server->put(QStringLiteral("big.kfiz"), content);
    const QString path = m_dir.filePath(QStringLiteral("big.kfiz"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // 100 bytes longer than the 3145728 to come: a download that did not truncate would leave
        // a tail of 'o'.
        old.write(QByteArray(content.size() + 100, 'o'));
    }
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("big.kfiz"))));
    // Starting at -1 lets a first report of 0 bytes count as being in order.
    qint64 lastReceived = -1, lastTotal = 0;
    bool monotonic = true;
    getter.setProgressCallback([&](qint64 total, qint64 received) {
        monotonic = monotonic && received >= lastReceived;
        lastReceived = received;
        // A total of 0 is passed over, so a report without a known size cannot wipe out the real
        // one.
        if (total > 0)
            lastTotal = total;
    });
    EXPECT_EQ(getter.downloadToFile(path), 200);
    EXPECT_EQ(KivoTest::readFile(path), content);
    EXPECT_TRUE(monotonic);
    EXPECT_EQ(lastTotal, content.size());
    EXPECT_EQ(lastReceived, content.size());
}

TEST_F(HttpsGetterTest, FileFailuresAreTransferErrors)
{
    s_server->put(QStringLiteral("file.db"), QByteArray(100000, 'f'));
    const QUrl url(s_server->url(QStringLiteral("file.db")));
    {
        HttpsGetter getter(url);
        EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("no/such/folder/file.db"))),
                  HttpsGetter::FileOpenFailed);
    }
    {
        // A write that fails is not counted as taken.
        HttpsGetter getter(url);
        // /dev/full opens normally and fails on writing, so the error is a failed transfer and not
        // FileOpenFailed.
        EXPECT_EQ(getter.downloadToFile(QStringLiteral("/dev/full")), HttpsGetter::TransferFailed);
    }
    {
        HttpsGetter getter(url);
        getter.setMaxFileSize(1000);
        EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("file.db"))), HttpsGetter::TransferFailed);
    }
}

// A chunked reply has no Content-Length, which is all the library's own size
// limit looks at: the bytes taken are counted here instead.
TEST_F(HttpsGetterTest, AReplyWithoutLengthStopsAtTheSizeLimit)
{
    const struct
    {
        const char* what;
        qint64 bytes; // what the service sends
        int chunk;
        bool toFile;
        qint64 limit; // 0: the default of the mode
        int result;
    } cases[] = {
        {"text past the default, as an endless manifest", 12000000, 65536, false, 0, HttpsGetter::TransferFailed},
        {"text within the default", 300000, 65536, false, 0, 200},
        {"file past its limit", 1000000, 65536, true, 100000, HttpsGetter::TransferFailed},
        {"file at its limit", 100000, 7000, true, 100000, 200},
    };
    // At a limit of 100000, one 65536 byte chunk fits and a second would make 131072, so that case
    // fails; 14 chunks of 7000 and a rest of 2000 land exactly on the limit and pass.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HttpsGetter getter(
            QUrl(s_server->url(QStringLiteral("chunked?bytes=%1&chunk=%2").arg(c.bytes).arg(c.chunk))));
        if (c.limit > 0)
            getter.setMaxFileSize(c.limit);
        int result = 0;
        qint64 received = 0;
        if (c.toFile) {
            const QString path = m_dir.filePath(QStringLiteral("chunked.db"));
            result = getter.downloadToFile(path);
            received = QFileInfo(path).size();
            // The limit also bounds what a failed transfer leaves behind; a file that does not
            // exist counts as 0.
            EXPECT_LE(received, c.limit);
        } else {
            received = getter.getString(result).size();
            EXPECT_LE(received, HttpsGetter::kDefaultMaxTextSize);
        }
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(getter.sizeLimitExceeded(), c.result != 200);
        if (c.result == 200) {
            EXPECT_EQ(received, c.bytes);
        }
    }
}

// 100 bytes every 0.1 s: well above the stall rule's rate, and for minutes.
// Both ends come well before the transfer's own 5 s backstop, so only the
// deadline check and the cancel flag can end them in time.
TEST_F(HttpsGetterTest, ASlowReplyEndsAtTheTimeLimitOrWhenCancelled)
{
    // 10000 chunks at 0.1 s each would take about 1000 s.
    const QUrl slow(s_server->url(QStringLiteral("chunked?bytes=1000000&chunk=100&delay=0.1")));
    {
        HttpsGetter getter(slow);
        getter.setTimeLimit(std::chrono::seconds(1));
        QElapsedTimer clock;
        clock.start();
        int status = 0;
        getter.getString(status);
        EXPECT_EQ(status, HttpsGetter::TransferFailed);
        EXPECT_TRUE(getter.timeLimitExceeded());
        EXPECT_FALSE(getter.cancelled());
        EXPECT_GE(clock.elapsed(), 900);
        EXPECT_LT(clock.elapsed(), 4000);
    }
    {
        // Declared before the getter and the thread, as both refer to it and must be gone first.
        std::atomic<bool> cancel{false};
        HttpsGetter getter(slow);
        getter.setCancelFlag(&cancel);
        std::thread canceller([&cancel] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            cancel = true;
        });
        QElapsedTimer clock;
        clock.start();
        // EXPECT rather than ASSERT, so that a failure still reaches join(); destroying a joinable
        // std::thread ends the program.
        EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("slow.db"))), HttpsGetter::TransferFailed);
        canceller.join();
        EXPECT_TRUE(getter.cancelled());
        EXPECT_LT(clock.elapsed(), 4000);
    }
}

TEST(HttpsGetterLimits, TheTimeLimitGrowsWithTheBody)
{
    using std::chrono::seconds;
    // Sixty seconds are the base, and 1638400 bytes add 100 more, which is one second per 16 KiB.
    EXPECT_EQ(HttpsGetter::timeLimitFor(0), seconds(60));
    EXPECT_EQ(HttpsGetter::timeLimitFor(16 * 1024 * 100), seconds(160));
    // The manifest's limit, and a whole installer of the file limit.
    EXPECT_LT(HttpsGetter::timeLimitFor(HttpsGetter::kDefaultMaxTextSize), seconds(600));
    EXPECT_GT(HttpsGetter::timeLimitFor(HttpsGetter::kDefaultMaxFileSize), seconds(24 * 3600));
}

TEST_F(HttpsGetterTest, StalledTransferTimesOut)
{
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("stall"))));
    getter.setLowSpeedLimit(100, 2);
    EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("stall.db"))), HttpsGetter::TransferFailed);
    // TransferFailed alone has several causes; libcurl's wording for a timeout shows that the
    // stall rule ended it.
    EXPECT_EQ(getter.transferResultText(), QStringLiteral("Timeout was reached"));
}

} // namespace
