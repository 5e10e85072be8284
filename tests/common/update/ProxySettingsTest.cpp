#include "KivoCommon/update/ProxySettings.h"

#include "KivoCommon/update/CredentialStore.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "tests/common/update/UpdateStandIns.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnvironment.h"

#include <QSettings>
#include <gtest/gtest.h>

namespace {

const QString kPassword = QString::fromUtf8("pässwörd-€-パス");
const QString kUser = QStringLiteral("dealer");

class ProxySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CredentialStore::forceMemoryBackend();
        QSettings().remove(QStringLiteral("Proxy"));
        ASSERT_TRUE(ProxySettings().setPassword(QString()));
    }
    void TearDown() override
    {
        HttpsGetter::setExtraCaFile(QString());
        QSettings().remove(QStringLiteral("Proxy"));
        (void)ProxySettings().setPassword(QString());
    }

    void useProxy(int port, const QString& password)
    {
        ProxySettings proxy;
        proxy.setEnabled(true);
        proxy.setAddress(QStringLiteral("127.0.0.1"));
        proxy.setPort(QString::number(port));
        proxy.setUsername(kUser);
        ASSERT_TRUE(proxy.setPassword(password));
    }
};

TEST_F(ProxySettingsTest, PortTextBecomesNumberOrZero)
{
    const struct
    {
        const char* text;
        int port;
    } cases[] = {{"8080", 8080}, {" 3128 ", 3128}, {"80x", 0}, {"", 0}, {"-1", 0}, {"70000", 0}};
    ProxySettings proxy;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        proxy.setPort(QString::fromUtf8(c.text));
        EXPECT_EQ(proxy.port(), QString::fromUtf8(c.text));
        EXPECT_EQ(proxy.portNumber(), c.port);
    }
}

TEST_F(ProxySettingsTest, PasswordRoundTripsAndStaysOutOfSettings)
{
    ProxySettings proxy;
    EXPECT_FALSE(proxy.hasPassword());
    ASSERT_TRUE(proxy.setPassword(kPassword));
    EXPECT_TRUE(proxy.hasPassword());
    EXPECT_EQ(proxy.password(), kPassword);
    proxy.setUsername(kUser);
    proxy.setEnabled(true);

    QSettings settings;
    settings.sync();
    for (const QString& key : settings.allKeys())
        EXPECT_NE(settings.value(key).toString(), kPassword) << key.toStdString();
    const QByteArray file = KivoTest::readFile(settings.fileName());
    EXPECT_FALSE(file.isEmpty());
    EXPECT_FALSE(file.contains(kPassword.toUtf8()));

    ASSERT_TRUE(proxy.setPassword(QString()));
    EXPECT_FALSE(proxy.hasPassword());
}

TEST_F(ProxySettingsTest, TransferGoesThroughAuthenticatedProxyWithoutShowingPassword)
{
    HttpsStandIn server;
    ProxyStandIn proxyServer(kUser, kPassword);
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(proxyServer.isReady());
    HttpsGetter::setExtraCaFile(server.caFile());
    server.put(QStringLiteral("latest.json"), "{}");
    useProxy(proxyServer.port(), kPassword);

    LogCapture log(QStringList{QStringLiteral("log.core"), QStringLiteral("log.kivo_common"), QStringLiteral("default")});
    QByteArray trace;
    HttpsGetter getter(QUrl(server.url(QStringLiteral("latest.json"))));
    getter.setTraceCallback([&](const QByteArray& text) { trace += text; });
    int status = 0;
    EXPECT_EQ(getter.getString(status), QStringLiteral("{}"));
    EXPECT_EQ(status, 200);
    EXPECT_EQ(proxyServer.tunnelCount(), 1);

    const QByteArray basic = (kUser + QLatin1Char(':') + kPassword).toUtf8().toBase64();
    EXPECT_TRUE(trace.contains("CONNECT 127.0.0.1"));
    EXPECT_FALSE(trace.contains(kPassword.toUtf8()));
    EXPECT_FALSE(trace.contains(basic));
    EXPECT_FALSE(log.joined().contains(kPassword));
}

TEST_F(ProxySettingsTest, WrongPasswordIsRefusedAndDisabledProxyIsNotUsed)
{
    HttpsStandIn server;
    ProxyStandIn proxyServer(kUser, kPassword);
    ASSERT_TRUE(server.isReady());
    ASSERT_TRUE(proxyServer.isReady());
    HttpsGetter::setExtraCaFile(server.caFile());
    server.put(QStringLiteral("latest.json"), "{}");
    const QUrl url(server.url(QStringLiteral("latest.json")));

    useProxy(proxyServer.port(), QStringLiteral("wrong"));
    int status = 0;
    HttpsGetter(url).getString(status);
    EXPECT_NE(status, 200);
    EXPECT_EQ(proxyServer.tunnelCount(), 0);

    // Disabled: the stored address is ignored, even when it points nowhere.
    ProxySettings().setEnabled(false);
    ProxySettings().setPort(QStringLiteral("1"));
    HttpsGetter(url).getString(status);
    EXPECT_EQ(status, 200);
    EXPECT_EQ(proxyServer.tunnelCount(), 0);
}

} // namespace
