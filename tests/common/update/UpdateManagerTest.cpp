#include "KivoCommon/update/UpdateManager.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/update/HttpsGetter.h"
#include "KivoCommon/update/UpdateManagerWorker.h"
#include "tests/common/update/HttpsStandInTest.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

QString sha1(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

class UpdateManagerTest : public HttpsStandInTest
{
protected:
    void SetUp() override
    {
        HttpsStandInTest::SetUp();
        if (HasFatalFailure())
            return;
        QSettings settings;
        for (const char* key : {"UpdateUrl", "UpdateInterval", "LastUpdateTime", "LastUpdateVersion", "Proxy"})
            settings.remove(QString::fromLatin1(key));
        settings.setValue(QStringLiteral("UpdateUrl"), s_server->url(QStringLiteral("KIVO/latest.json")));
        // Checked an hour ago by this version, daily: no automatic check runs
        // during a test, and a check's fresh time stamp stands out.
        settings.setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("2025.2.0.0"));
        settings.setValue(QStringLiteral("UpdateInterval"), 86400);
        settings.setValue(QStringLiteral("LastUpdateTime"), QDateTime::currentSecsSinceEpoch() - 3600);
        clearExecuteOnExit();
    }
    void TearDown() override
    {
        HttpsStandInTest::TearDown();
        clearExecuteOnExit();
    }

    // A file of the service and its manifest entry.
    QJsonObject serve(const QString& name, const QByteArray& content, const QString& sha = QString()) const
    {
        s_server->put(QStringLiteral("files/") + name, content);
        return {{"url", s_server->url(QStringLiteral("files/") + QString::fromLatin1(QUrl::toPercentEncoding(name)))},
                {"sha", sha.isNull() ? sha1(content) : sha}};
    }
    void publish(const QJsonObject& manifest) const
    {
        s_server->put(QStringLiteral("KIVO/latest.json"), QJsonDocument(manifest).toJson());
    }
    QString dataFile(const QString& name) const { return QDir(m_core.dataDirectory()).filePath(name); }
    QString firmwareFile(const QString& name) const { return QDir(m_core.firmwareDirectory()).filePath(name); }

    UpdateTestCore m_core;
};

TEST_F(UpdateManagerTest, ManualCheckReturnsAfterBackgroundFilesAreInPlace)
{
    const QByteArray firmware(300000, 'f');
    publish({{"firmware3", QJsonArray{serve("Power module A 1.0.kfiz", firmware)}},
             {"firmware4", QJsonArray{serve("Remote A 2.0.kfiz", "remote", QString(40, 'B'))}},
             {"restrictions", serve("restrictions.oem", "limits")},
             {"qdx3", serve("qdx.db", "metadata")},
             {"update-interval", "7200"}});

    UpdateManager manager(m_core);
    EXPECT_EQ(manager.workerThread()->objectName(), QStringLiteral("thread_UpdateManagerWorker"));
    std::atomic<int> reloads{0};
    QObject::connect(manager.worker(), &UpdateManagerWorker::loadNewFilesInBackground, manager.worker(),
                     [&reloads] { ++reloads; }, Qt::DirectConnection);

    const UpdateCheckResult result = manager.checkForUpdates();
    EXPECT_TRUE(result.success);
    EXPECT_TRUE(result.updatesOffered);
    EXPECT_EQ(reloads.load(), 1);
    EXPECT_EQ(KivoTest::readFile(firmwareFile("Power module A 1.0.kfiz")), firmware);
    EXPECT_EQ(KivoTest::readFile(dataFile("restrictions.oem")), QByteArray("limits"));
    // A bad hash leaves nothing behind; the offered database waits for consent.
    EXPECT_FALSE(QFile::exists(firmwareFile("Remote A 2.0.kfiz")));
    EXPECT_FALSE(QFile::exists(dataFile("qdx.db")));
    EXPECT_EQ(QDir(m_core.firmwareDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 1);

    QSettings settings;
    EXPECT_EQ(settings.value("UpdateInterval").toUInt(), 7200u);
    EXPECT_NEAR(settings.value("LastUpdateTime").toLongLong(), QDateTime::currentSecsSinceEpoch(), 60);
    EXPECT_EQ(settings.value("LastUpdateVersion").toString(), QStringLiteral("2025.2.0.0"));

    // The consent: the database comes, and asks for a restart.
    EXPECT_TRUE(manager.downloadUpdates({}));
    EXPECT_EQ(KivoTest::readFile(dataFile("qdx.db")), QByteArray("metadata"));
    EXPECT_EQ(settings.value(kExecuteOnExitKey).toString(), QCoreApplication::applicationFilePath());
}

TEST_F(UpdateManagerTest, InstallerWinsExecuteOnExitAndProgressRises)
{
    const QByteArray installer(2 * 1024 * 1024, 'i');
    publish({{"pc-app2", QJsonArray{serve("Setup-2025.3.0.0.msi", installer)}}, {"qdx3", serve("qdx.db", "metadata")}});
    UpdateManager manager(m_core);
    const UpdateCheckResult result = manager.checkForUpdates();
    ASSERT_TRUE(result.updatesOffered);

    QList<int> percents;
    QList<int> numbers;
    const bool ok = manager.downloadUpdates([&](const QString&, int percent, int number, int count) {
        percents << percent;
        numbers << number;
        EXPECT_EQ(count, 2);
    });
    EXPECT_TRUE(ok);
    const QString installerPath =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).canonicalPath() +
        QStringLiteral("/Setup-2025.3.0.0.msi");
    EXPECT_EQ(KivoTest::readFile(installerPath), installer);
    EXPECT_EQ(QSettings().value(kExecuteOnExitKey).toString(), installerPath);
    // The installer's reports come first, rising to 100; the database's follow.
    const int split = numbers.contains(2) ? numbers.indexOf(2) : numbers.size();
    ASSERT_GT(split, 0);
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.begin() + split));
    EXPECT_EQ(percents.at(split - 1), 100);
    EXPECT_EQ(percents.last(), 100);
    EXPECT_TRUE(std::all_of(numbers.begin(), numbers.begin() + split, [](int n) { return n == 1; }));
    QFile::remove(installerPath);
}

TEST_F(UpdateManagerTest, FailedDownloadStopsAndKeepsWhatWasThere)
{
    // The worker on this thread, so the offered list can hold three files.
    UpdateManagerWorker worker(m_core);
    HttpsStandIn untrusted(true);
    ASSERT_TRUE(untrusted.isReady());
    untrusted.put(QStringLiteral("a.db"), "new a");
    QFile::remove(dataFile("a.db"));
    {
        QFile old(dataFile("b.db"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("good old b");
    }
    const auto entry = [](const QJsonObject& o) {
        return UpdateEntry{QUrl(o.value("url").toString()), o.value("sha").toString(), QString()};
    };
    const struct
    {
        const char* what;
        QList<UpdateEntry> entries;
        bool result;
        bool aFetched;
    } cases[] = {
        {"bad hash on file 2 of 3",
         {entry(serve("a.db", "new a")), entry(serve("b.db", "evil b", QString(40, 'C'))), entry(serve("c.db", "c"))},
         false, true},
        {"transfer failure", {entry(serve("a.db", "new a")), entry({{"url", s_server->url("files/none.db")}}),
                              entry(serve("c.db", "c"))}, false, true},
        {"plain http refused", {UpdateEntry{QUrl(QStringLiteral("http://127.0.0.1:%1/files/b.db").arg(s_server->port())),
                                            sha1("evil b"), QString()}}, false, false},
        {"untrusted server", {UpdateEntry{QUrl(untrusted.url("a.db")), sha1("new a"), QString()}}, false, false},
        {"SHA-256 wins over a matching SHA-1",
         {UpdateEntry{QUrl(serve("a.db", "new a").value("url").toString()), sha1("new a"), QString(64, 'D')}}, false,
         false},
        {"unknown extension skipped", {entry(serve("notes.txt", "n")), entry(serve("a.db", "new a"))}, true, true},
        {"traversal skipped, nothing fetched",
         {UpdateEntry{QUrl(s_server->url("files/..%2Fb.db")), sha1("x"), QString()}}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataFile("a.db"));
        QFile::remove(dataFile("c.db"));
        worker.setOfferedUpdates(c.entries);
        auto promise = std::make_shared<std::promise<UpdateDownloadResult>>();
        worker.downloadUpdates(promise, {});
        EXPECT_EQ(promise->get_future().get().success, c.result);
        EXPECT_EQ(QFile::exists(dataFile("a.db")), c.aFetched);
        EXPECT_EQ(KivoTest::readFile(dataFile("b.db")), QByteArray("good old b"));
        EXPECT_FALSE(QFile::exists(dataFile("c.db")));
        EXPECT_FALSE(QFile::exists(QDir(m_core.dataDirectory()).filePath("../b.db")));
        for (const QString& name : QDir(m_core.dataDirectory()).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.endsWith(QLatin1String(".part"))) << name.toStdString();
    }
}

TEST_F(UpdateManagerTest, FailedCheckOffersNothingAndHidesCredentials)
{
    HttpsStandIn untrusted(true);
    ASSERT_TRUE(untrusted.isReady());
    untrusted.put(QStringLiteral("KIVO/latest.json"), "{}");
    const struct
    {
        const char* what;
        QString url;
        const char* status;
    } cases[] = {
        {"not JSON", s_server->url("files/not-json.txt"), "200"},
        {"missing", s_server->url("KIVO/none.json"), "404"},
        {"untrusted certificate", untrusted.url("KIVO/latest.json"), "-2"},
    };
    s_server->put(QStringLiteral("files/not-json.txt"), "not json");
    UpdateManager manager(m_core);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QUrl url(c.url);
        url.setUserInfo(QStringLiteral("dealer:s3cret-pw"));
        QSettings().setValue(QStringLiteral("UpdateUrl"), url.toString());
        LogCapture log("log.core");
        const UpdateCheckResult result = manager.checkForUpdates();
        EXPECT_FALSE(result.success);
        EXPECT_FALSE(result.updatesOffered);
        EXPECT_GE(log.count(QStringLiteral("error retrieving info from TARN, http result =  %1, json parser error = ")
                                .arg(QLatin1String(c.status))),
                  1);
        EXPECT_EQ(log.count(QStringLiteral("Checking for updates from https://127.0.0.1:")), 1);
        EXPECT_FALSE(log.joined().contains(QStringLiteral("s3cret-pw")));
        EXPECT_NEAR(QSettings().value(QStringLiteral("LastUpdateTime")).toLongLong(),
                    QDateTime::currentSecsSinceEpoch(), 60);
        QSettings().setValue(QStringLiteral("LastUpdateTime"), QDateTime::currentSecsSinceEpoch() - 3600);
    }
}

// 100 bytes every 0.1 s for 30 s: no stall, no size limit, no answer soon.
QString slowManifest()
{
    return QStringLiteral("chunked?bytes=30000&chunk=100&delay=0.1");
}

TEST_F(UpdateManagerTest, AWorkerThatDoesNotAnswerInTimeFailsTheCallAndStops)
{
    QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(slowManifest()));
    UpdateManager manager(m_core);
    manager.setWaitLimit(std::chrono::seconds(1));
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(manager.checkForUpdates().success);
    EXPECT_LT(clock.elapsed(), 10000);

    // The abandoned check does not hold up the next call.
    publish({});
    QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(QStringLiteral("KIVO/latest.json")));
    manager.setWaitLimit(std::chrono::seconds(20));
    clock.restart();
    EXPECT_TRUE(manager.checkForUpdates().success);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(UpdateManagerTest, ARequestGivenUpWhileQueuedIsSkipped)
{
    // A new program version checks at once: the manual check queues behind it.
    QSettings().setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("2025.1.0.0"));
    QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(slowManifest()));
    publish({});
    UpdateManager manager(m_core);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(QStringLiteral("KIVO/latest.json")));
    manager.setWaitLimit(std::chrono::seconds(1));
    {
        LogCapture log("log.core");
        EXPECT_FALSE(manager.checkForUpdates().success);
        manager.setWaitLimit(std::chrono::seconds(20));
        EXPECT_TRUE(manager.checkForUpdates().success);
        // The automatic check stopped, the abandoned one never ran.
        EXPECT_EQ(log.count(QStringLiteral("Checking for updates from")), 1);
    }
}

TEST_F(UpdateManagerTest, DestructionStopsARunningCheck)
{
    // A new program version checks at once.
    QSettings().setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("2025.1.0.0"));
    QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(slowManifest()));
    QElapsedTimer clock;
    {
        UpdateManager manager(m_core);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        clock.start();
    }
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(UpdateManagerTest, CheckArmsTheNextOneAtTheStoredInterval)
{
    publish({{"update-interval", "43200"}});
    UpdateManagerWorker worker(m_core);
    auto promise = std::make_shared<std::promise<UpdateCheckResult>>();
    worker.checkForUpdates(promise);
    EXPECT_TRUE(promise->get_future().get().success);
    EXPECT_NEAR(worker.scheduledDelayMs(), 43200000, 60000);

    // A new program version checks at once, whatever the last check says.
    QSettings().setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("2025.1.0.0"));
    worker.scheduleAutoUpdateCheck();
    EXPECT_EQ(worker.scheduledDelayMs(), 0);
}

} // namespace
