// The engine's import of firmware files and its software-update tasks:
// files copied into the firmware folder once, the catalogue and the chair's
// offers refreshed, the user asked before a download and before closing,
// and nothing downloaded left to run unless the verifier accepts it.
#include "tests/common/update/HttpsStandInTest.h"
#include "tests/common/update/UpdateTestCore.h"
#include "tests/engine/firmware/FirmwareSession.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEnvironment.h"

#include "engine/core/UILock.h"

#include "KivoCommon/ExitLauncher.h"
#include "KivoCommon/KivoCoreAPI.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "KivoCommon/update/UpdateManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

// The core's firmware folder and settings of a test of its own, published
// as the program's core while it exists (the one published before comes back).
struct PublishedCore
{
    PublishedCore()
        : before(kivoCoreApi())
    {
        publishKivoCoreApi(&core);
        QSettings settings;
        for (const char* key : {"UpdateUrl", "UpdateInterval", "LastUpdateTime", "LastUpdateVersion", "Installer"})
            settings.remove(QString::fromLatin1(key));
        // Nowhere to reach unless a test serves a manifest; checked an hour
        // ago by this version, daily, so no automatic check runs meanwhile.
        settings.setValue(QStringLiteral("UpdateUrl"), QStringLiteral("https://127.0.0.1:1/KIVO/latest.json"));
        settings.setValue(QStringLiteral("LastUpdateVersion"), QStringLiteral("2025.2.0.0"));
        settings.setValue(QStringLiteral("UpdateInterval"), 86400);
        settings.setValue(QStringLiteral("LastUpdateTime"), QDateTime::currentSecsSinceEpoch() - 3600);
        clearExecuteOnExit();
    }
    ~PublishedCore()
    {
        publishKivoCoreApi(before);
        clearExecuteOnExit();
        KivoFirmwareEngine::instance().scanFolders({});
    }
    QString firmwareFile(const QString& name) const { return QDir(core.firmwareDirectory()).filePath(name); }

    KivoCoreAPI* const before;
    UpdateTestCore core;
};

// What the engine showed the user: "title|message" per notification.
struct Notifications
{
    explicit Notifications(KivoEngine& engine)
    {
        QObject::connect(&engine, &KivoEngine::notification, &engine,
                         [this](CommonDefs::DialogType, const QString& title, const QString& message,
                                const std::function<void()>&) {
                             std::lock_guard<std::mutex> lock(mutex);
                             shown << title + QLatin1Char('|') + message;
                         },
                         Qt::DirectConnection);
    }
    QStringList all()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return shown;
    }
    std::mutex mutex;
    QStringList shown;
};

ino_t inode(const QString& path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

QString sha1(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

} // namespace

// A file whose copy in the firmware folder has the same content is left as
// it is; one of the same name with other content replaces it; a new one is
// copied. The catalogue holds the folder's files afterwards.
TEST(EngineImportFirmware, EqualFilesStayOthersAreReplacedOrAdded)
{
    PublishedCore published;
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString power = session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                          {ImageSpec{7, 2, {7, 3, 0, 1}}});
    const QString io = session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule,
                                       {ImageSpec{7, 2, {3, 5, 0, 0}}});
    ASSERT_TRUE(QFile::copy(power, published.firmwareFile(QStringLiteral("power.kfiz"))));
    // An older file of the same name in the folder.
    QDir(session.folder.path()).mkpath(QStringLiteral("old"));
    const QString oldIo = session.addFile(QStringLiteral("old/io.kfiz"), FirmwareSession::IoModule,
                                          {ImageSpec{7, 2, {3, 4, 5, 0}}});
    ASSERT_TRUE(QFile::copy(oldIo, published.firmwareFile(QStringLiteral("io.kfiz"))));
    const ino_t powerBefore = inode(published.firmwareFile(QStringLiteral("power.kfiz")));
    const ino_t ioBefore = inode(published.firmwareFile(QStringLiteral("io.kfiz")));
    const QString remote = session.addFile(QStringLiteral("remote.kfiz"), FirmwareSession::Remote,
                                           {ImageSpec{7, 2, {5, 1, 0, 2}}});

    const QStringList paths{power, io, remote};
    const Outcome outcome = session.run([&paths](KivoEngine* e) { return e->importFirmware(paths); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(inode(published.firmwareFile(QStringLiteral("power.kfiz"))), powerBefore);
    EXPECT_NE(inode(published.firmwareFile(QStringLiteral("io.kfiz"))), ioBefore);
    for (const QString& path : paths)
        EXPECT_EQ(KivoTest::readFile(published.firmwareFile(QFileInfo(path).fileName())), KivoTest::readFile(path))
            << path.toStdString();
    EXPECT_EQ(QDir(published.core.firmwareDirectory()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    EXPECT_EQ(KivoFirmwareEngine::instance().scannedFirmwareSets()->size(), 3u);
    // The connected chair's offers follow the new files at once.
    EXPECT_TRUE(session.rig.engine().firmwareUpgradesAvailable());
    EXPECT_TRUE(session.node(FirmwareSession::IoModule)->isUpgradeAvailable());
}

// Files that cannot be imported (gone, a folder, not a firmware file) are
// listed in one warning, one name a line; the others are still copied, the
// catalogue is rescanned and the task fails without a code.
TEST(EngineImportFirmware, FailedFilesAreListedAndTheRestIsImported)
{
    PublishedCore published;
    EngineRig rig;
    rig.answerDialogs({});
    Notifications shown(rig.engine());
    QTemporaryDir given;
    {
        QFile notes(given.filePath(QStringLiteral("notes.txt")));
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("plain text");
    }
    QDir(given.path()).mkpath(QStringLiteral("folder.kfiz"));
    FirmwareSession writer;
    ASSERT_TRUE(writer.begin());
    const QString good = writer.addFile(QStringLiteral("good.kfiz"), FirmwareSession::PowerModule,
                                        {ImageSpec{7, 2, {7, 3, 0, 1}}});
    const QStringList paths{given.filePath(QStringLiteral("gone.kfiz")), good, given.filePath(QStringLiteral("folder.kfiz")),
                            given.filePath(QStringLiteral("notes.txt"))};
    const EngineRig::TaskOutcome outcome = rig.runSteps([&paths](KivoEngine* e) {
        e->setCliMode(false);
        e->setTaskResult(e->importFirmware(paths));
    });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, 0);
    EXPECT_FALSE(outcome.result.toBool());
    EXPECT_EQ(shown.all(), QStringList{QStringLiteral("gui.issue.import_firmware|gone.kfiz<br/>folder.kfiz<br/>notes.txt")});
    EXPECT_TRUE(QFile::exists(published.firmwareFile(QStringLiteral("good.kfiz"))));
    EXPECT_FALSE(QFile::exists(published.firmwareFile(QStringLiteral("notes.txt"))));
    EXPECT_EQ(KivoFirmwareEngine::instance().scannedFirmwareSets()->size(), 1u);
}

// Only a file that opens as a firmware image file and gives at least one
// whole image is imported, and none larger than the reader takes: zeros,
// random bytes, a file over the limit, one without images and one whose
// image does not inflate are listed as failed and never copied.
TEST(EngineImportFirmware, OnlyFilesThatGiveAnImageAreCopied)
{
    using KivoTest::FirmwareImageWriter;
    PublishedCore published;
    EngineRig rig;
    rig.answerDialogs({});
    Notifications shown(rig.engine());
    QTemporaryDir given;
    const auto content = [&given](const QString& name, const QByteArray& bytes) {
        QFile file(given.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    const auto firmware = [&given](const QString& name, const FirmwareImageWriter& writer) {
        const QString path = given.filePath(name);
        EXPECT_TRUE(writer.write(path));
        return path;
    };
    QByteArray random(65536, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    const QString huge = given.filePath(QStringLiteral("huge.kfiz"));
    {
        // Sparse: the refusal must come before anything is read.
        QFile file(huge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(KivoKFI::maxFileSize + 1));
    }
    FirmwareImageWriter noImages;
    noImages.add(FirmwareImageWriter::Requirement{});
    FirmwareImageWriter brokenImage;
    FirmwareImageWriter::Image broken = FirmwareImageWriter::image(7, 7, 3, 0, 1);
    broken.stream = QByteArrayLiteral("no zlib stream");
    brokenImage.add(broken).add(FirmwareImageWriter::Requirement{});
    FirmwareImageWriter good;
    good.add(FirmwareImageWriter::image(7, 7, 3, 0, 1)).add(FirmwareImageWriter::Requirement{});
    const QStringList paths{content(QStringLiteral("zeros.kfiz"), QByteArray(1 << 20, '\0')),
                            content(QStringLiteral("random.kfiz"), random),
                            huge,
                            firmware(QStringLiteral("empty.kfiz"), noImages),
                            firmware(QStringLiteral("broken.kfiz"), brokenImage),
                            firmware(QStringLiteral("good.kfiz"), good)};
    const EngineRig::TaskOutcome outcome = rig.runSteps([&paths](KivoEngine* e) {
        e->setCliMode(false);
        e->setTaskResult(e->importFirmware(paths));
    });
    EXPECT_TRUE(outcome.failed);
    EXPECT_FALSE(outcome.result.toBool());
    const QStringList failed{QStringLiteral("zeros.kfiz"), QStringLiteral("random.kfiz"), QStringLiteral("huge.kfiz"),
                             QStringLiteral("empty.kfiz"), QStringLiteral("broken.kfiz")};
    EXPECT_EQ(outcome.data.toStringList(), failed);
    EXPECT_EQ(shown.all(), QStringList{QStringLiteral("gui.issue.import_firmware|") + failed.join(QStringLiteral("<br/>"))});
    EXPECT_EQ(QDir(published.core.firmwareDirectory()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("good.kfiz")});
    EXPECT_EQ(KivoFirmwareEngine::instance().scannedFirmwareSets()->size(), 1u);
}

// The update service's news that it fetched files reaches the engine thread
// outside the queue: the catalogue and the connected chair's offers follow.
TEST(EngineImportFirmware, BackgroundFilesUpdateTheOffersWithoutATask)
{
    PublishedCore published;
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    EXPECT_FALSE(session.rig.engine().firmwareUpgradesAvailable());
    const QString power = session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                          {ImageSpec{7, 2, {7, 3, 0, 1}}});
    UpdateManager* manager = nullptr;
    session.run([&manager](KivoEngine* e) {
        manager = e->ensureUpdateManager();
        return true;
    });
    ASSERT_TRUE(manager);
    ASSERT_TRUE(QFile::copy(power, published.firmwareFile(QStringLiteral("power.kfiz"))));
    const auto tasksStarted = [&session] {
        const std::vector<QString> log = session.rig.log();
        return std::count_if(log.begin(), log.end(), [](const QString& line) { return line.startsWith("started "); });
    };
    const auto startedBefore = tasksStarted();
    emit manager->loadNewFilesInBackground();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!session.rig.engine().firmwareUpgradesAvailable() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(session.rig.engine().firmwareUpgradesAvailable());
    EXPECT_EQ(tasksStarted(), startedBefore);
}

class EngineUpdates : public HttpsStandInTest
{
protected:
    void SetUp() override
    {
        HttpsStandInTest::SetUp();
        if (HasFatalFailure())
            return;
        published = std::make_unique<PublishedCore>();
        QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(QStringLiteral("KIVO/latest.json")));
    }
    void TearDown() override
    {
        published.reset();
        HttpsStandInTest::TearDown();
    }
    QJsonObject serve(const QString& name, const QByteArray& content) const
    {
        s_server->put(QStringLiteral("files/") + name, content);
        return {{"url", s_server->url(QStringLiteral("files/") + QString::fromLatin1(QUrl::toPercentEncoding(name)))},
                {"sha", sha1(content)}};
    }
    void publish(const QJsonObject& manifest) const
    {
        s_server->put(QStringLiteral("KIVO/latest.json"), QJsonDocument(manifest).toJson());
    }
    QString executeOnExit() const { return QSettings().value(QLatin1String(kExecuteOnExitKey)).toString(); }
    QString dataFile(const QString& name) const { return QDir(published->core.dataDirectory()).filePath(name); }

    // The engine in GUI mode with these answers, after a check that found
    // the manifest's offers; the task's outcome.
    EngineRig::TaskOutcome checkAndInstall(EngineRig& rig, std::vector<int> answers, bool unsavedDocument = false)
    {
        rig.answerDialogs(DialogAnswers{std::move(answers)});
        if (unsavedDocument) {
            const auto system = Kivo::System::create();
            const auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
            set->setModified(true);
            system->setParameterSet(set);
            system->setIsFile(true);
            rig.runTask([system](KivoEngine* e) { e->addDocument(system); });
        }
        return rig.runSteps([](KivoEngine* e) {
            e->setCliMode(false);
            e->setTaskResult(e->checkForUpdates());
        });
    }

    std::unique_ptr<PublishedCore> published;
};

// The offered metadata database: declined, nothing is fetched; accepted but
// the program not closed now (or the close refused over unsaved changes),
// the file is there and nothing is left to run at exit; closed, the program
// restarts itself at exit.
TEST_F(EngineUpdates, TheUserDecidesOnTheDownloadAndOnClosing)
{
    const struct
    {
        const char* what;
        std::vector<int> answers; // download, install now, then the close's question
        bool unsaved;
        bool fetched;
        bool restarts;
    } cases[] = {
        {"download declined", {1}, false, false, false},
        {"installing later", {0, 1}, false, true, false},
        {"close refused", {0, 0, 1}, true, true, false},
        {"closed", {0, 0}, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataFile(QStringLiteral("qdx.db")));
        publish({{"qdx3", serve(QStringLiteral("qdx.db"), "metadata")}});
        EngineRig rig;
        const EngineRig::TaskOutcome outcome = checkAndInstall(rig, c.answers, c.unsaved);
        EXPECT_FALSE(outcome.failed) << outcome.code;
        EXPECT_TRUE(outcome.result.toBool());
        EXPECT_EQ(QFile::exists(dataFile(QStringLiteral("qdx.db"))), c.fetched);
        EXPECT_EQ(executeOnExit(), c.restarts ? QCoreApplication::applicationFilePath() : QString());
        EXPECT_EQ(rig.count(QStringLiteral("ready 0")), c.restarts ? 1 : 0);
        EXPECT_EQ(rig.count(QStringLiteral("question KivoEngine.updates.install_now_title")), c.fetched ? 1 : 0);
        // The download's progress reaches the display from the worker thread.
        EXPECT_EQ(rig.count(QStringLiteral("progressUpdate 100")) > 0, c.fetched);
    }
}

// An installer comes down but no key is set to verify it: it is dropped
// with one warning and one notification, the user is not asked to install
// and nothing is left to run at exit.
TEST_F(EngineUpdates, AnInstallerThatFailsItsCheckIsDroppedWithOneWarning)
{
    publish({{"pc-app2", QJsonArray{serve(QStringLiteral("Setup-2025.3.0.0.msi"), QByteArray(4096, 'i'))}}});
    EngineRig rig;
    Notifications shown(rig.engine());
    const LogCapture log(QStringList{QStringLiteral("log.engine"), QStringLiteral("log.core")});
    const EngineRig::TaskOutcome outcome = checkAndInstall(rig, {0, 0});
    EXPECT_FALSE(outcome.failed) << outcome.code;
    EXPECT_EQ(executeOnExit(), QString());
    EXPECT_EQ(shown.all(), QStringList{QStringLiteral("KivoEngine.updates.installer_refused_title|"
                                                      "KivoEngine.updates.installer_refused")});
    EXPECT_EQ(log.messages(QtWarningMsg).size(), 1) << log.joined().toStdString();
    EXPECT_EQ(rig.count(QStringLiteral("question KivoEngine.updates.install_now_title")), 0);
    EXPECT_EQ(rig.count(QStringLiteral("ready 0")), 0);
}

// A failed download (the offered file is not on the service) is a warning
// to the user, not a failed task; the check's other outcomes are a
// notification each.
TEST_F(EngineUpdates, CheckOutcomesAreToldToTheUser)
{
    const struct
    {
        const char* what;
        bool reachable;
        bool offerMissingFile;
        QString notification;
    } cases[] = {
        {"nothing new", true, false, QStringLiteral("KivoEngine.updates.up_to_date_title")},
        {"no service", false, false, QStringLiteral("KivoEngine.updates.no_internet_title")},
        {"download fails", true, true, QStringLiteral("KivoEngine.updates.downloading_error_title")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject manifest;
        if (c.offerMissingFile)
            manifest.insert(QStringLiteral("qdx3"), QJsonObject{{"url", s_server->url(QStringLiteral("files/absent.db"))},
                                                                {"sha", QString(40, 'A')}});
        publish(manifest);
        if (!c.reachable)
            QSettings().setValue(QStringLiteral("UpdateUrl"), QStringLiteral("https://127.0.0.1:1/KIVO/latest.json"));
        EngineRig rig;
        Notifications shown(rig.engine());
        const EngineRig::TaskOutcome outcome = checkAndInstall(rig, {0});
        EXPECT_FALSE(outcome.failed) << outcome.code;
        EXPECT_TRUE(outcome.result.toBool());
        ASSERT_EQ(shown.all().size(), 1) << shown.all().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.all().front().startsWith(c.notification + QLatin1Char('|')));
        EXPECT_EQ(executeOnExit(), QString());
        QSettings().setValue(QStringLiteral("UpdateUrl"), s_server->url(QStringLiteral("KIVO/latest.json")));
    }
}

// While another holder has the UI lock the check does not run: SilentAbort,
// no spinner, no notification, and the service is never asked.
TEST_F(EngineUpdates, TheCheckStandsAsideWhileTheUiLockIsHeld)
{
    publish({{"qdx3", serve(QStringLiteral("qdx.db"), "metadata")}});
    QSettings().setValue(QStringLiteral("LastUpdateTime"), 1);
    UILock other;
    ASSERT_TRUE(other.tryLock(QStringLiteral("a dialog")));
    EngineRig rig;
    Notifications shown(rig.engine());
    const EngineRig::TaskOutcome outcome = checkAndInstall(rig, {0});
    other.release();
    EXPECT_TRUE(outcome.result.toBool());
    EXPECT_EQ(outcome.code, EngineError::SilentAbort);
    EXPECT_TRUE(shown.all().isEmpty());
    EXPECT_EQ(rig.count(QStringLiteral("progressStart KivoEngine.updates.checking 1")), 0);
    EXPECT_EQ(QSettings().value(QStringLiteral("LastUpdateTime")).toLongLong(), 1);
    // Free again: the check runs and holds the lock only while it runs.
    const EngineRig::TaskOutcome later = checkAndInstall(rig, {1});
    EXPECT_EQ(later.code, 0);
    EXPECT_EQ(rig.count(QStringLiteral("progressStart KivoEngine.updates.checking 1")), 1);
    EXPECT_TRUE(uiLockOwner().isEmpty());
}
