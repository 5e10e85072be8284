// A bundle's firmware on the simulated chair: images taken from firmware
// files that verify go into the bundle, and from an opened bundle file they
// reach the module only while the file still has the content that was
// read and verified against its digest.
#include "tests/engine/firmware/FirmwareSession.h"

#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/FirmwareUpgradeMessages.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

constexpr uint8_t EnableType = KivoComms::FUGWriteEnable::Type;

// A bundle file of the power module's firmware only, made by the engine.
QString powerBundle(FirmwareSession& session)
{
    const QString firmware = session.addFile(QStringLiteral("power.kfiz"), FirmwareSession::PowerModule,
                                             {ImageSpec{7, 2, {7, 3, 0, 1}}});
    const QString bundle = session.folder.filePath(QStringLiteral("power.kcb"));
    const Outcome made
        = session.run([&](KivoEngine* e) { return e->createBundleFile(bundle, {}, {firmware}); });
    EXPECT_TRUE(made.result) << made.code;
    return bundle;
}

} // namespace

TEST(EngineBundleFirmware, AVerifiedBundlesFirmwareReachesTheModuleWithoutTouchingTheSlots)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString bundle = powerBundle(session);
    ASSERT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));
    const size_t before = session.chair->requests().size();
    const Outcome outcome = session.run([&](KivoEngine* e) { return e->openWriteCloseBundleFile(bundle); });
    ASSERT_TRUE(outcome.result) << outcome.code;
    EXPECT_EQ(session.enables(FirmwareSession::PowerModule), 1u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 3, 0, 1}));
    // No configuration: no slot deleted or stored.
    EXPECT_TRUE(session.requests(KivoComms::DeleteChairConfig::Type, before).empty());
    EXPECT_TRUE(session.requests(KivoComms::StoreChairConfig::Type, before).empty());
    EXPECT_TRUE(session.rig.engine().isConnected());
}

// Another file in the bundle's place after it was opened: its images are
// not what was verified, so nothing goes out; the chair counts as changed
// (the upgrade had begun) and is let go.
TEST(EngineBundleFirmware, ABundleFileChangedAfterItWasOpenedSendsNothing)
{
    FirmwareSession session;
    ASSERT_TRUE(session.begin());
    const QString bundle = powerBundle(session);
    const Outcome opened = session.run([&](KivoEngine* e) { return e->openBundle(bundle); });
    ASSERT_TRUE(opened.result) << opened.code;
    {
        QFile file(bundle);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("changed");
    }
    const Outcome outcome = session.run([](KivoEngine* e) { return e->writeCloseBundleFile(); });
    EXPECT_FALSE(outcome.result);
    EXPECT_EQ(outcome.code, EngineError::BundleFailedWorkDone);
    EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
    EXPECT_EQ(session.memoryWrites(), 0u);
    EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));
}
