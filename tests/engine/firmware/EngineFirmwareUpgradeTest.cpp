// Writing firmware into the simulated chair's modules: the access key's
// image counts and its two-image upgrade, the compressed assets' block size,
// the verified-file rule, the level gates, the offered versions, and whole
// upgrades that lose their link or their power on the way.
#include "FirmwareSession.h"

#include "KivoCommon/firmware/Firmware.h"
#include "KivoCommon/system/Node.h"
#include "KivoCommon/system/System.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/HandshakeMessages.h"
#include "engine/core/RecordedSpan.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using KivoChairSim::ChairFault;
using Images = KivoEngine::FirmwareImages;

namespace {

constexpr uint8_t EnableType = KivoComms::FUGWriteEnable::Type;
constexpr uint8_t MemoryType = KivoComms::FUGWriteMemory::Type;
// A whole upgrade that loses its link ends well within this (real time).
constexpr qint64 EndBoundMs = 60000;

// The programmer and application images of the access key; the key runs
// application 7 at 2.1.0.44, which the programmer (22) counts as.
ImageSpec keyProgrammer(std::array<int, 4> version = {2, 2, 0, 3})
{
    return ImageSpec{22, 1, version, 0, 2048};
}
ImageSpec keyApplication(std::array<int, 4> version = {2, 3, 0, 5})
{
    return ImageSpec{7, 2, version, 0, 4096};
}

// The failure tags the key's upgrade left on its "FUG" transactions.
QStringList failureTags(RecordingTracing& tracing)
{
    QStringList tags;
    for (const auto& transaction : tracing.transactions()) {
        if (transaction->name() != QLatin1String("FUG"))
            continue;
        for (auto it = transaction->tags().begin(); it != transaction->tags().end(); ++it)
            if (it.key().contains(QLatin1String("failed")))
                tags << it.key() + QStringLiteral(": ") + it.value();
    }
    return tags;
}

// Climbs into firmware-upgrade mode with the hardware parameters read.
void enterUpgradeMode(KivoEngine* e)
{
    e->init_fugMode(true);
    e->init_certificate();
    e->init_versionInfo();
    e->init_versionInfoHardwareParams(-1);
}

} // namespace

// Two applications or two programmers for the key: refused before any
// transfer, the counts in the text. A programmer alone is refused when it
// would be written, and changes nothing when the key has it already.
TEST(EngineFirmwareUpgrade, KeyImageCountsAreCheckedBeforeAnyTransfer)
{
    const struct
    {
        const char* what;
        std::vector<ImageSpec> images;
        bool result;
        const char* tag;
    } cases[] = {
        {"two applications", {keyApplication(), keyApplication({2, 4, 0, 0})}, false,
         "KSK FUG failed: Unexpected number of firmwares for a KSK update IAP=0, APP=2\n"},
        {"two programmers", {keyProgrammer(), keyProgrammer({2, 5, 0, 0}), keyApplication()}, false,
         "KSK FUG failed: Unexpected number of firmwares for a KSK update IAP=2, APP=1\n"},
        {"a newer programmer alone", {keyProgrammer()}, false,
         "KSK FUG failed: IAP needs to be updated, missing APP firmware"},
        {"an older programmer alone", {keyProgrammer({1, 9, 0, 0})}, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        // Each image in a file of its own: one file holds one set.
        Images images;
        int n = 0;
        for (const ImageSpec& spec : c.images) {
            const QString path
                = session.addFile(QStringLiteral("key-%1.kfiz").arg(n++), FirmwareSession::KeyNode, {spec});
            session.scan();
            const Images found = session.imagesOf(path);
            ASSERT_EQ(found.size(), 1u);
            images.push_back(found.front());
        }
        const Outcome outcome = session.run([&images](KivoEngine* e) {
            enterUpgradeMode(e);
            return e->updateKSKFirmwareVector(images, TraceHeaders(), false);
        });
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(session.enables(FirmwareSession::KeyNode), 0u);
        if (c.tag) {
            EXPECT_TRUE(failureTags(session.rig.tracing()).contains(QString::fromLatin1(c.tag)))
                << failureTags(session.rig.tracing()).join(QLatin1Char('|')).toStdString();
        }
    }
}

// Programmer and application: the programmer goes in, the chair reboots
// into normal mode and back into firmware-upgrade mode, the application
// goes in; the key then reports both, and the chair is left in
// firmware-upgrade mode.
TEST(EngineFirmwareUpgrade, TheKeysProgrammerAndApplicationGoInWithTwoReboots)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString path = session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode,
                                         {keyProgrammer(), keyApplication()});
    session.scan();
    const Images images = session.imagesOf(path);
    ASSERT_EQ(images.size(), 2u);
    const std::size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
    const Outcome outcome = session.run([&images](KivoEngine* e) {
        enterUpgradeMode(e);
        return e->updateKSKFirmwareVector(images, TraceHeaders(), false);
    });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(session.enables(FirmwareSession::KeyNode), 2u);
    // Into firmware-upgrade mode, into normal mode, back again.
    EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type) - switches, 3u);
    EXPECT_EQ(session.chair->mode(), 0);
    EXPECT_EQ(session.chairSlot(FirmwareSession::KeyNode, 1), (std::array<int, 4>{2, 2, 0, 3}));
    EXPECT_EQ(session.chairSlot(FirmwareSession::KeyNode, 2), (std::array<int, 4>{2, 3, 0, 5}));
    // The engine read the key again after the upgrade.
    const auto key = session.node(FirmwareSession::KeyNode);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->firmwareSlot(2).major, 2);
    EXPECT_EQ(key->firmwareSlot(2).minor, 3);
    // One finished "FUG" transaction for the key, tagged with what it was
    // and what it got; the serial number only as a hash.
    std::shared_ptr<RecordedSpan> fug;
    for (const auto& transaction : session.rig.tracing().transactions())
        if (transaction->name() == QLatin1String("FUG"))
            fug = transaction;
    ASSERT_TRUE(fug);
    EXPECT_TRUE(fug->finished());
    EXPECT_EQ(fug->operation(), key->variantName());
    EXPECT_EQ(fug->tags().value(QStringLiteral("hardware.variant")), key->variantName());
    EXPECT_EQ(fug->tags().value(QStringLiteral("hardware.version")), QStringLiteral("1.2"));
    EXPECT_EQ(fug->tags().value(QStringLiteral("hardware.firmware.upgradeTo")), QStringLiteral("2.2.0.3"));
    EXPECT_FALSE(fug->tags().value(QStringLiteral("hardware.uniqueId")).isEmpty());
    EXPECT_NE(fug->tags().value(QStringLiteral("hardware.uniqueId")), key->serialNumberText());
    EXPECT_EQ(fug->status(), TraceSpan::Status::Ok);
}

// Compressed assets need the node's block size: without parameter 116, or
// with 0, nothing is written and the node's upgrade fails; with it the
// asset arrives whole and the chair reports it.
TEST(EngineFirmwareUpgrade, ACompressedAssetNeedsTheNodesBlockSize)
{
    const struct
    {
        const char* what;
        std::optional<int32_t> blockSize; // nullopt: the node has no parameter 116
        bool result;
    } cases[] = {
        {"no block size", std::nullopt, false},
        {"block size 0", 0, false},
        {"block size 2048", 2048, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        KivoChairSim::ChairProfile profile = withFeatures(1, 2);
        for (auto& node : profile.nodes) {
            if (node.id != FirmwareSession::Remote)
                continue;
            node.hardwareParameters.clear();
            if (c.blockSize)
                node.hardwareParameters.push_back({116, *c.blockSize});
        }
        FirmwareSession session;
        ASSERT_TRUE(session.begin(64, profile));
        const QString path = session.addFile(QStringLiteral("asset.kfiz"), FirmwareSession::Remote,
                                             {ImageSpec{40, 256, {1, 2, 0, 0}, 10, 10000}});
        session.scan();
        const Images images = session.imagesOf(path);
        ASSERT_EQ(images.size(), 1u);
        const Outcome outcome = session.run([&images, &session](KivoEngine* e) {
            enterUpgradeMode(e);
            return e->updateFirmwareVector(images, session.node(FirmwareSession::Remote), TraceHeaders(), false);
        });
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(session.enables(FirmwareSession::Remote) > 0, c.result);
        EXPECT_EQ(session.chairSlot(FirmwareSession::Remote, 0, true).has_value(), c.result);
    }
}

// What the transfer sends must be what the catalogue accepted: a file
// changed on disk after the scan fails the task with FUGFailed, and no
// firmware request reaches the chair.
TEST(EngineFirmwareUpgrade, AFileChangedAfterTheScanIsRefusedAndNothingIsSent)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString path
        = session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}}});
    session.scan();
    // Another file in its place, as a user or a program could leave it.
    QFile::remove(path);
    session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}, 0, 8192}});
    const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::FUGFailed);
    EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
    EXPECT_EQ(session.memoryWrites(), 0u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));
}

// An image made in the program, never accepted by the catalogue, carries
// no digest: it is not sent either.
TEST(EngineFirmwareUpgrade, AnImageNoCatalogueAcceptedIsNotSent)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    auto record = std::make_unique<Kivo::FirmwareRecord>();
    record->app = 7;
    record->major = 9;
    ASSERT_TRUE(record->setImageData(QByteArray(4096, 'x')));
    const auto image = std::make_shared<Kivo::Firmware>(std::move(record));
    const Outcome outcome = session.run([&image](KivoEngine* e) {
        enterUpgradeMode(e);
        return e->performFirmwareUpgrade(image, FirmwareSession::PowerModule);
    });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::FUGFailed);
    EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
}

// ignoreVersion writes an image that is not newer only from HVR
// Engineering up; below, versions are checked and nothing older goes in.
TEST(EngineFirmwareUpgrade, IgnoreVersionCountsOnlyFromEngineeringLevel)
{
    for (const int level : {16, 32, 64}) {
        SCOPED_TRACE(level);
        FirmwareSession session;
        ASSERT_TRUE(session.begin(level));
        // Older than the 7.2.0.301 the power module runs.
        const QString path = session.addFile(QStringLiteral("old.kfiz"), FirmwareSession::PowerModule,
                                             {ImageSpec{7, 2, {6, 0, 0, 1}}});
        session.scan();
        const Images images = session.imagesOf(path);
        ASSERT_EQ(images.size(), 1u);
        const Outcome outcome = session.run([&images, &session](KivoEngine* e) {
            enterUpgradeMode(e);
            return e->updateFirmwareVector(images, session.node(FirmwareSession::PowerModule), TraceHeaders(), true);
        });
        EXPECT_TRUE(outcome.result) << outcome.code;
        const bool forced = level >= 64;
        EXPECT_EQ(session.enables(FirmwareSession::PowerModule) > 0, forced);
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2),
                  forced ? (std::array<int, 4>{6, 0, 0, 1}) : (std::array<int, 4>{7, 2, 0, 301}));
    }
}

// The key's programmer older than what the key runs is written (then the
// application) only when versions are ignored at HVR Engineering level;
// below, it is skipped and the newer application alone goes in.
TEST(EngineFirmwareUpgrade, AnOlderKeyProgrammerIsForcedOnlyFromEngineeringLevel)
{
    for (const int level : {32, 64}) {
        SCOPED_TRACE(level);
        FirmwareSession session;
        ASSERT_TRUE(session.begin(level));
        const QString path = session.addFile(QStringLiteral("key.kfiz"), FirmwareSession::KeyNode,
                                             {keyProgrammer({1, 9, 0, 0}), keyApplication()});
        session.scan();
        const Images images = session.imagesOf(path);
        ASSERT_EQ(images.size(), 2u);
        const Outcome outcome = session.run([&images](KivoEngine* e) {
            enterUpgradeMode(e);
            return e->updateKSKFirmwareVector(images, TraceHeaders(), true);
        });
        ASSERT_TRUE(outcome.result) << outcome.code;
        const bool forced = level >= 64;
        EXPECT_EQ(session.enables(FirmwareSession::KeyNode), forced ? 2u : 1u);
        EXPECT_EQ(session.chairSlot(FirmwareSession::KeyNode, 2), (std::array<int, 4>{2, 3, 0, 5}));
        EXPECT_EQ(session.chairSlot(FirmwareSession::KeyNode, 1),
                  forced ? (std::array<int, 4>{1, 9, 0, 0}) : (std::array<int, 4>{4, 2, 1, 210}));
    }
}

// The offered version shows three elements below HVR Engineering and four
// from it up; the engine-wide flag follows.
TEST(EngineFirmwareUpgrade, OfferedVersionTextsFollowTheAccessLevel)
{
    for (const auto& [level, text] : {std::pair<int, const char*>{32, "7.3.1"}, {64, "7.3.1.9"}}) {
        SCOPED_TRACE(level);
        FirmwareSession session;
        ASSERT_TRUE(session.begin(level));
        session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 1, 9}}});
        session.scan();
        EXPECT_FALSE(session.rig.engine().firmwareUpgradesAvailable());
        session.run([](KivoEngine* e) {
            e->updateFirmwareUpgradesAvailable();
            return true;
        });
        EXPECT_TRUE(session.rig.engine().firmwareUpgradesAvailable());
        const auto power = session.node(FirmwareSession::PowerModule);
        ASSERT_TRUE(power);
        EXPECT_TRUE(power->isUpgradeAvailable());
        const auto upgrades = power->firmwareUpgrades();
        // By application.
        ASSERT_EQ(upgrades.count(7), 1u);
        EXPECT_EQ(upgrades.at(7).slotType, 2);
        EXPECT_EQ(upgrades.at(7).versionText, QString::fromLatin1(text));
        const auto remote = session.node(FirmwareSession::Remote);
        ASSERT_TRUE(remote);
        EXPECT_FALSE(remote->isUpgradeAvailable());
    }
}

// The transfer's progress reaches the engine's signals on the engine thread
// (the muted flag is read only there), while the transfer runs.
TEST(EngineFirmwareUpgrade, TransferProgressIsReportedOnTheEngineThread)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString path = session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                         {ImageSpec{7, 2, {7, 3, 0, 1}, 0, 20000}});
    session.scan();
    const Images images = session.imagesOf(path);
    KivoEngine& engine = session.rig.engine();
    std::atomic<int> updates{0};
    std::atomic<int> elsewhere{0};
    const auto connection = QObject::connect(
        &engine, &KivoEngine::progressUpdate, &engine,
        [&engine, &updates, &elsewhere](int, int subprogress, QString) {
            if (subprogress != -2)
                return;
            ++updates;
            if (QThread::currentThread() != engine.thread())
                ++elsewhere;
        },
        Qt::DirectConnection);
    const Outcome outcome = session.run([&images, &session](KivoEngine* e) {
        enterUpgradeMode(e);
        return e->updateFirmwareVector(images, session.node(FirmwareSession::PowerModule), TraceHeaders(), false);
    });
    QObject::disconnect(connection);
    EXPECT_TRUE(outcome.result) << outcome.code;
    EXPECT_GT(updates.load(), 5);
    EXPECT_EQ(elsewhere.load(), 0);
}

// The link goes at the first, a middle and the last memory write of a whole
// upgrade: the task fails in bounded time, the module keeps its firmware,
// and a new link carries none of the old transfer's packets.
TEST(EngineFirmwareUpgrade, AnUpgradeThatLosesItsLinkFailsAndNeverResumes)
{
    const ImageSpec image{7, 2, {7, 3, 0, 1}, 0, 16000};
    std::size_t writes = 0;
    {
        FirmwareSession dry;
        ASSERT_TRUE(dry.begin());
        dry.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {image});
        dry.scan();
        ASSERT_TRUE(dry.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); }).result);
        writes = dry.memoryWrites();
        EXPECT_EQ(dry.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
    }
    ASSERT_GT(writes, 4u);
    const struct
    {
        const char* what;
        ChairFault fault;
    } cases[] = {
        {"at the enable", ChairFault::dropLink(EnableType)},
        {"at the first write", ChairFault::dropLink(MemoryType)},
        {"in the middle", ChairFault::dropLink(MemoryType).nth(int(writes / 2))},
        {"at the last write", ChairFault::dropLink(MemoryType).nth(int(writes - 1))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {image});
        session.scan();
        session.chair->addFault(c.fault);
        QElapsedTimer elapsed;
        elapsed.start();
        const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
        EXPECT_LT(elapsed.elapsed(), EndBoundMs);
        EXPECT_FALSE(outcome.result);
        EXPECT_NE(outcome.code, 0);
        EXPECT_FALSE(session.rig.engine().isConnected());
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));

        session.chair->clearFaults();
        const std::size_t sent = session.memoryWrites();
        const std::size_t enabled = session.chair->requestCount(EnableType);
        ASSERT_TRUE(session.rig.connectChair());
        session.settle();
        session.run([](KivoEngine* e) {
            e->requestHeartbeat();
            return true;
        });
        EXPECT_EQ(session.memoryWrites(), sent);
        EXPECT_EQ(session.chair->requestCount(EnableType), enabled);
    }
}

// The chair is switched off in the middle of a transfer: its modules answer
// no more, the upgrade fails in bounded time and the module keeps its firmware.
TEST(EngineFirmwareUpgrade, APowerLossDuringTheTransferFailsTheUpgrade)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule, {ImageSpec{7, 2, {7, 3, 0, 1}, 0, 16000}});
    session.scan();
    // The third transfer request answered late: the link clock steps while
    // the chair has it, however fast the chair answered the ones before.
    const std::size_t wanted = session.chair->requestCount(MemoryType) + 3;
    session.chair->addFault(ChairFault::late(MemoryType, 3000).nth(3));
    std::atomic<bool> powerCut{false};
    const auto chair = session.chair;
    session.rig.setStepAction([chair, wanted, &powerCut] {
        if (!powerCut && chair->requestCount(MemoryType) >= wanted) {
            chair->setPowered(false);
            chair->addFault(ChairFault::silence().times(100000));
            powerCut = true;
        }
    });
    QElapsedTimer elapsed;
    elapsed.start();
    const Outcome outcome = session.run([](KivoEngine* e) { return e->firmwareUpgradeAll(); });
    session.rig.setStepAction({});
    ASSERT_TRUE(powerCut);
    EXPECT_LT(elapsed.elapsed(), EndBoundMs);
    EXPECT_FALSE(outcome.result);
    EXPECT_NE(outcome.code, 0);
    session.chair->clearFaults();
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));
}
