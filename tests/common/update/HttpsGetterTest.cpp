#include "KivoCommon/update/HttpsGetter.h"

#include "KivoCommon/update/ProxySettings.h"
#include "tests/common/update/HttpsStandInTest.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

class HttpsGetterTest : public HttpsStandInTest
{
protected:
    void SetUp() override
    {
        HttpsStandInTest::SetUp();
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
    s_server->put(QStringLiteral("manifest.json"), text.toUtf8());
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("manifest.json"))));
    int status = 0;
    EXPECT_EQ(getter.getString(status), text);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(getter.tlsResult(), 0);
}

TEST_F(HttpsGetterTest, ReturnsStatusOrRefusalWithoutFollowing)
{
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
        EXPECT_NE(body, QStringLiteral("target"));
    }
}

TEST_F(HttpsGetterTest, UntrustedCertificateFailsVerification)
{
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
        old.write(QByteArray(content.size() + 100, 'o'));
    }
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("big.kfiz"))));
    qint64 lastReceived = -1, lastTotal = 0;
    bool monotonic = true;
    getter.setProgressCallback([&](qint64 total, qint64 received) {
        monotonic = monotonic && received >= lastReceived;
        lastReceived = received;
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
        EXPECT_EQ(getter.downloadToFile(QStringLiteral("/dev/full")), HttpsGetter::TransferFailed);
    }
    {
        HttpsGetter getter(url);
        getter.setMaxFileSize(1000);
        EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("file.db"))), HttpsGetter::TransferFailed);
    }
}

TEST_F(HttpsGetterTest, StalledTransferTimesOut)
{
    HttpsGetter getter(QUrl(s_server->url(QStringLiteral("stall"))));
    getter.setLowSpeedLimit(100, 2);
    EXPECT_EQ(getter.downloadToFile(m_dir.filePath(QStringLiteral("stall.db"))), HttpsGetter::TransferFailed);
    EXPECT_EQ(getter.transferResultText(), QStringLiteral("Timeout was reached"));
}

} // namespace
