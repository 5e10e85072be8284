// Upgrades from firmware the user names, over the simulated chair: one file
// into the module it fits, the files of a folder into every module, the
// catalogue's own list back afterwards and the OEM limit kept below OEM level.
#include "FirmwareSession.h"

#include "tests/common/kivoparams/ParameterTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/firmware/KivoKFI.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "simulator/ChairFault.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

constexpr uint8_t EnableType = KivoComms::FUGWriteEnable::Type;
constexpr uint8_t MemoryType = KivoComms::FUGWriteMemory::Type;
constexpr uint8_t ModeSwitchType = KivoComms::RequestModeSwitch::Type;

const std::array<int, 4> PowerRuns{7, 2, 0, 301};
const std::array<int, 4> IoRuns{3, 4, 0, 17};

// The chair session with a second folder, outside the catalogue's, for the
// files the tasks are given, and the console lines the tasks print.
struct FilesSession : FirmwareSession
{
    FilesSession()
    {
        QDir(folder.path()).mkpath(QStringLiteral("given"));
        rig.engine().setConsoleSink([this](const QString& text) {
            std::lock_guard<std::mutex> lock(consoleMutex);
            console += text;
        });
    }
    // A file for the tasks (not in the catalogue); its path.
    QString given(const QString& name, uint8_t node, const std::vector<ImageSpec>& images, int hardwareMajor = -1)
    {
        return addFile(QStringLiteral("given/") + name, node, images, hardwareMajor);
    }
    QString givenFolder() const { return folder.filePath(QStringLiteral("given")); }
    QString printed()
    {
        std::lock_guard<std::mutex> lock(consoleMutex);
        return console;
    }
    // The program's parameter 54 for the OEM rule (0: the limit allows nothing).
    void setParameter54(int32_t raw)
    {
        KivoTest::sampleQdx();
        const auto set = Kivo::ParameterSet::create(Kivo::Napis::vosk2NapiTable());
        Kivo::ParameterDefinition definition = KivoTest::sampleDefinition(10);
        definition.id = 54;
        definition.profiled = false;
        definition.profileId = 0;
        auto meta = std::make_shared<Kivo::Store::MetaParameter>(&set->store(), definition);
        set->store().appendMetaParameter(meta);
        const auto parameter = KivoTest::makeTestParameter(meta, 1);
        ASSERT_TRUE(set->add(parameter));
        parameter->setWordValue(Kivo::ScalarValue::fromRaw(raw));
        run([&set](KivoEngine* e) {
            e->remoteSystem()->setParameterSet(set);
            return true;
        });
    }
    // Where the catalogue stands: the override in use, and its sets' files.
    bool usingOverride() const { return KivoFirmwareEngine::instance().isUsingOverride(); }
    std::size_t activeSets() const { return KivoFirmwareEngine::instance().activeFirmwareSets()->size(); }

    std::mutex consoleMutex;
    QString console;
};

} // namespace

// A path and the same path as a "file:" URL upgrade the module the file is
// for, and only that one; afterwards the catalogue offers its own scanned
// firmware again (the io module's file), not the given file.
TEST(EngineFirmwareFiles, AFileOrItsUrlUpgradesItsModuleAndTheCatalogueComesBack)
{
    for (const bool asUrl : {false, true}) {
        SCOPED_TRACE(asUrl ? "file: URL" : "path");
        FilesSession session;
        ASSERT_TRUE(session.begin());
        session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
        session.scan();
        const QString path = session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                           {ImageSpec{7, 2, {7, 3, 0, 1}}});
        const QString name = asUrl ? QUrl::fromLocalFile(path).toString() : path;
        const Outcome outcome = session.run([&name](KivoEngine* e) { return e->firmwareUpgradeWithFile(name); });
        ASSERT_TRUE(outcome.result) << outcome.code;
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
        EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 1u);
        EXPECT_EQ(session.chair->requestCount(EnableType), 1u);
        EXPECT_FALSE(session.usingOverride());

        // The full upgrade now takes the scanned file, not the given one.
        const Outcome all = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
        ASSERT_TRUE(all.result) << all.code;
        EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 1u);
        EXPECT_EQ(session.chairSlot(FirmwareSession::IoModule, 2), (std::array<int, 4>{3, 5, 0, 0}));
    }
}

// Every way out of the file task leaves the catalogue as it found it: the
// scanned list, or an override (a bundle's) that was in use before.
TEST(EngineFirmwareFiles, EveryExitOfTheFileTaskRestoresTheListInUse)
{
    const struct
    {
        const char* what;
        const char* file; // "power", "remote-hw4", "junk" or "missing"
        bool result;
        int code;
        bool fitsNoModule;
    } cases[] = {
        {"written", "power", true, 0, false},
        {"no module fits", "remote-hw4", true, 0, true},
        {"not a firmware file", "junk", false, EngineError::FileOpenFailed, false},
        {"no such file", "missing", false, EngineError::FileDoesNotExist, false},
    };
    for (const bool overrideBefore : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (overrideBefore ? ", override before" : ", scanned before"));
            FilesSession session;
            ASSERT_TRUE(session.begin());
            session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
            session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode, {ImageSpec{7, 2, {2, 3, 0, 5}}});
            session.scan();
            if (overrideBefore) {
                // A list of one set, as a bundle's write installs it.
                const auto scanned = KivoFirmwareEngine::instance().scannedFirmwareSets();
                KivoFirmwareEngine::instance().useFirmwareSets({scanned->front()});
            }
            const std::size_t setsBefore = session.activeSets();
            QString path;
            const QString file = QString::fromLatin1(c.file);
            if (file == QLatin1String("power"))
                path = session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                     {ImageSpec{7, 2, {7, 3, 0, 1}}});
            if (file == QLatin1String("remote-hw4"))
                path = session.given(QStringLiteral("remote.kfiz"), FirmwareSession::Remote,
                                     {ImageSpec{7, 2, {6, 0, 0, 0}}}, 4);
            if (file == QLatin1String("junk")) {
                path = QDir(session.givenFolder()).filePath(QStringLiteral("junk.kfiz"));
                QFile junk(path);
                ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
                junk.write("not a database at all");
            }
            if (file == QLatin1String("missing"))
                path = QDir(session.givenFolder()).filePath(QStringLiteral("missing.kfiz"));
            const std::size_t enables = session.chair->requestCount(EnableType);
            const std::size_t switches = session.chair->requestCount(ModeSwitchType);
            const Outcome outcome = session.run([&path](KivoEngine* e) { return e->firmwareUpgradeWithFile(path); });
            EXPECT_EQ(outcome.result, c.result);
            EXPECT_EQ(outcome.code, c.code);
            EXPECT_EQ(session.usingOverride(), overrideBefore);
            EXPECT_EQ(session.activeSets(), setsBefore);
            if (c.fitsNoModule) {
                EXPECT_EQ(session.rig.count(QStringLiteral("message 1")), 1);
                EXPECT_EQ(session.chair->requestCount(ModeSwitchType), switches);
            }
            if (!c.result || c.fitsNoModule) {
                EXPECT_EQ(session.chair->requestCount(EnableType), enables);
            }
        }
    }
}

// A file that gives no whole image fails the task before the chair or the
// catalogue is touched, with the file named and the reader's reason; so do
// a file that does not open, one over the size limit and a missing one.
TEST(EngineFirmwareFiles, AFileThatGivesNoImageFailsNamingTheFileAndTheReason)
{
    using KivoTest::FirmwareImageWriter;
    FilesSession session;
    ASSERT_TRUE(session.begin());
    const QDir given(session.givenFolder());
    const auto write = [&given](const QString& name, const FirmwareImageWriter& writer) {
        const QString path = given.filePath(name);
        EXPECT_TRUE(writer.write(path));
        return path;
    };
    FirmwareImageWriter noImages;
    noImages.add(FirmwareImageWriter::Requirement{108, 2, 2});
    FirmwareImageWriter brokenImage;
    FirmwareImageWriter::Image broken = FirmwareImageWriter::image(7, 7, 3, 0, 1);
    broken.stream = QByteArrayLiteral("no zlib stream");
    brokenImage.add(broken).add(FirmwareImageWriter::Requirement{108, 2, 2});
    const QString junk = given.filePath(QStringLiteral("junk.kfiz"));
    const QString huge = given.filePath(QStringLiteral("huge.kfiz"));
    {
        QFile file(junk);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database at all");
        QFile sparse(huge);
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(KivoKFI::maxFileSize + 1));
    }
    const struct
    {
        const char* what;
        QString path;
        int code;
        const char* reason;
    } cases[] = {
        {"no image rows", write(QStringLiteral("empty.kfiz"), noImages), EngineError::FileIsIncompatible, "no images"},
        {"an image that does not inflate", write(QStringLiteral("broken.kfiz"), brokenImage),
         EngineError::FileIsIncompatible, "image 0: "},
        {"larger than the reader takes", huge, EngineError::FileIsIncompatible, " bytes"},
        {"not a firmware file", junk, EngineError::FileOpenFailed, nullptr},
        {"no such file", given.filePath(QStringLiteral("missing.kfiz")), EngineError::FileDoesNotExist, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t switches = session.chair->requestCount(ModeSwitchType);
        const QString path = c.path;
        const Outcome outcome = session.run([&path](KivoEngine* e) { return e->firmwareUpgradeWithFile(path); });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.data.toString(), QDir::toNativeSeparators(path));
        if (c.reason) {
            EXPECT_TRUE(outcome.text.startsWith(QDir::toNativeSeparators(path))) << outcome.text.toStdString();
            EXPECT_TRUE(outcome.text.contains(QLatin1String(c.reason))) << outcome.text.toStdString();
        }
        EXPECT_EQ(session.rig.count(QStringLiteral("message 1")), 0);
        EXPECT_EQ(session.chair->requestCount(ModeSwitchType), switches);
        EXPECT_FALSE(session.usingOverride());
    }
}

// Below OEM level the OEM limit holds for named firmware too: with the
// chair's answer on the limit at 0 a dealer's file or folder writes nothing
// to the power module (and the file task says why before the chair is put
// into firmware-upgrade mode); with the answer at 1, or at OEM level, it is
// written.
TEST(EngineFirmwareFiles, TheOemLimitHoldsBelowOemLevel)
{
    const struct
    {
        const char* what;
        int level;
        int32_t parameter54;
        bool written;
    } cases[] = {
        {"dealer, limit allows nothing", 16, 0, false},
        {"dealer, limit allows", 16, 1, true},
        {"OEM", 32, 0, true},
    };
    for (const bool folder : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (folder ? ", folder" : ", file"));
            FilesSession session;
            ASSERT_TRUE(session.begin(c.level));
            session.setParameter54(c.parameter54);
            const QString path = session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                               {ImageSpec{7, 2, {7, 3, 0, 1}}});
            const std::size_t switches = session.chair->requestCount(ModeSwitchType);
            const QString folderPath = session.givenFolder();
            const Outcome outcome = session.run([&](KivoEngine* e) {
                return folder ? e->firmwareUpgradeWithFilesInFolder(folderPath) : e->firmwareUpgradeWithFile(path);
            });
            EXPECT_EQ(session.enables(FirmwareSession::PowerModule), c.written ? 1u : 0u);
            EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2),
                      c.written ? (std::array<int, 4>{7, 3, 0, 1}) : PowerRuns);
            EXPECT_FALSE(session.usingOverride());
            if (c.written) {
                EXPECT_TRUE(outcome.result) << outcome.code;
                continue;
            }
            EXPECT_EQ(session.chair->requestCount(ModeSwitchType), switches);
            if (folder) {
                EXPECT_TRUE(outcome.result);
                EXPECT_TRUE(session.printed().endsWith(QStringLiteral("\nFirmware up to date\n")))
                    << session.printed().toStdString();
            } else {
                EXPECT_FALSE(outcome.result);
                EXPECT_EQ(outcome.code, EngineError::FileIsIncompatible);
            }
        }
    }
}

// A version the module already runs goes in again only when ignoreVersion is
// asked for at HVR Engineering level; below, the task succeeds with nothing
// to write (message 2).
TEST(EngineFirmwareFiles, IgnoreVersionRewritesOnlyFromEngineeringLevel)
{
    const struct
    {
        int level;
        bool ignoreVersion;
        std::size_t enables;
    } cases[] = {{64, true, 1}, {32, true, 0}, {64, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + (c.ignoreVersion ? " ignoring versions" : " checking versions"));
        FilesSession session;
        ASSERT_TRUE(session.begin(c.level));
        const QString path = session.given(QStringLiteral("same.kfiz"), FirmwareSession::PowerModule,
                                           {ImageSpec{7, 2, PowerRuns}});
        const bool ignore = c.ignoreVersion;
        const Outcome outcome = session.run([&](KivoEngine* e) { return e->firmwareUpgradeWithFile(path, ignore); });
        EXPECT_TRUE(outcome.result) << outcome.code;
        EXPECT_EQ(session.enables(FirmwareSession::PowerModule), c.enables);
        EXPECT_EQ(session.rig.count(QStringLiteral("message 2")), c.enables == 0 ? 1 : 0);
    }
}

// The folder's distinct sets go in: a copy under another name is skipped
// (logged once), the count of images to write is printed before the
// upgrade, and the scanned catalogue is back afterwards.
TEST(EngineFirmwareFiles, AFolderUpgradesEveryModuleItHasFirmwareFor)
{
    FilesSession session;
    ASSERT_TRUE(session.begin());
    session.addFile(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 5, 0, 0}}});
    session.scan();
    const std::size_t scannedSets = session.activeSets();
    session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
    session.given(QStringLiteral("power copy.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
    session.given(QStringLiteral("remote.kfiz"), FirmwareSession::Remote,
                  {ImageSpec{7, 2, {5, 1, 0, 2}}, ImageSpec{40, 256, {1, 0, 0, 0}, 10, 6000}});
    const LogCapture log;
    const QString folder = session.givenFolder();
    const Outcome outcome = session.run([&folder](KivoEngine* e) { return e->firmwareUpgradeWithFilesInFolder(folder); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(log.count(QStringLiteral("Skipping duplicate firmware")), 1);
    const QString printed = session.printed();
    EXPECT_TRUE(printed.startsWith(QStringLiteral("\nFound 3 files in '%1'\n").arg(QDir(folder).absolutePath())))
        << printed.toStdString();
    EXPECT_EQ(printed.count(QStringLiteral("Firmware loaded: ")), 2);
    EXPECT_TRUE(printed.contains(QStringLiteral("\n3 modules to upgrade\n"))) << printed.toStdString();
    EXPECT_TRUE(printed.endsWith(QStringLiteral("3 modules to upgrade\n\nFirmware up to date\n"))) << printed.toStdString();
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::Remote, 2), (std::array<int, 4>{5, 1, 0, 2}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::Remote, 0, true), (std::array<int, 4>{1, 0, 0, 0}));
    // Only the folder's firmware was used; the catalogue's own is back.
    EXPECT_EQ(session.enables(FirmwareSession::IoModule), 0u);
    EXPECT_FALSE(session.usingOverride());
    EXPECT_EQ(session.activeSets(), scannedSets);
}

// Nothing to write (an empty folder, or firmware the modules already run):
// "Firmware up to date" without the chair ever being put into
// firmware-upgrade mode; without a chair the task fails as not connected.
TEST(EngineFirmwareFiles, AFolderWithNothingNewLeavesTheChairAlone)
{
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "empty folder" : "older firmware only");
        FilesSession session;
        ASSERT_TRUE(session.begin());
        if (!empty)
            session.given(QStringLiteral("io.kfiz"), FirmwareSession::IoModule, {ImageSpec{7, 2, {3, 0, 0, 0}}});
        const std::size_t switches = session.chair->requestCount(ModeSwitchType);
        const QString folder = session.givenFolder();
        const Outcome outcome
            = session.run([&folder](KivoEngine* e) { return e->firmwareUpgradeWithFilesInFolder(folder); });
        EXPECT_TRUE(outcome.result) << outcome.code;
        EXPECT_EQ(session.printed(), empty ? QStringLiteral("\nFirmware up to date\n")
                                           : QStringLiteral("\nFound 1 files in '%1'\nFirmware loaded: io.kfiz\n"
                                                            "\nFirmware up to date\n")
                                                 .arg(QDir(folder).absolutePath()));
        EXPECT_EQ(session.chair->requestCount(ModeSwitchType), switches);
        EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
        EXPECT_FALSE(session.usingOverride());
    }
    EngineRig rig;
    QTemporaryDir folder;
    const EngineRig::TaskOutcome outcome = rig.runSteps(
        [&folder](KivoEngine* e) { e->setTaskResult(e->firmwareUpgradeWithFilesInFolder(folder.path())); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, EngineError::WriteFailedNotConnected);
}

// The link goes in the middle of the transfer of a named file, or of a
// folder's: the task fails in bounded time, the module keeps its firmware
// and the catalogue is back; once the chair is reached again, the same
// firmware goes in whole.
TEST(EngineFirmwareFiles, AnUpgradeThatLosesItsLinkLeavesTheCatalogueAndCanBeRepeated)
{
    for (const bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "folder" : "file");
        FilesSession session;
        ASSERT_TRUE(session.begin());
        session.scan();
        const QString path = session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                           {ImageSpec{7, 2, {7, 3, 0, 1}, 0, 16000}});
        const QString given = session.givenFolder();
        const auto task = [&](KivoEngine* e) {
            return folder ? e->firmwareUpgradeWithFilesInFolder(given) : e->firmwareUpgradeWithFile(path);
        };
        session.chair->addFault(KivoChairSim::ChairFault::dropLink(MemoryType).nth(3));
        const Outcome outcome = session.run(task);
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(outcome.code, 0);
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), PowerRuns);
        EXPECT_FALSE(session.usingOverride());

        session.chair->clearFaults();
        ASSERT_TRUE(session.rig.connectChair());
        session.settle();
        // The modules, as a new connection reads them.
        ASSERT_TRUE(session.run([](KivoEngine* e) {
            e->init_versionInfo();
            return true;
        }).result);
        const Outcome again = session.run(task);
        ASSERT_TRUE(again.result) << again.code;
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
        EXPECT_FALSE(session.usingOverride());
    }
}

// The file is changed while the chair is being put into firmware-upgrade
// mode, after the task read it: what is sent must be what was read, so
// nothing reaches the module and the task fails.
TEST(EngineFirmwareFiles, AFileChangedDuringTheTaskIsNotSent)
{
    FilesSession session;
    ASSERT_TRUE(session.begin());
    const QString path = session.given(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                       {ImageSpec{7, 2, {7, 3, 0, 1}}});
    const auto chair = session.chair;
    const std::size_t switches = chair->requestCount(ModeSwitchType);
    std::atomic<bool> changed{false};
    session.rig.setStepAction([&] {
        if (!changed && chair->requestCount(ModeSwitchType) > switches) {
            QFile file(path);
            if (file.open(QIODevice::Append))
                file.write("tampered");
            changed = true;
        }
    });
    const Outcome outcome = session.run([&path](KivoEngine* e) { return e->firmwareUpgradeWithFile(path); });
    session.rig.setStepAction({});
    ASSERT_TRUE(changed);
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::FUGFailed);
    EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 0u);
    EXPECT_EQ(session.memoryWrites(), 0u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), PowerRuns);
    EXPECT_FALSE(session.usingOverride());
}
