// A bundle's firmware on the simulated chair: images taken from firmware
// files that verify go into the bundle, and from an opened bundle file they
// reach the module only when the file vouches for them with its digest and
// still has the content that was read.
#include "tests/engine/firmware/FirmwareSession.h"

#include "comms/messages/ChairConfigMessages.h"
#include "comms/messages/FirmwareUpgradeMessages.h"
#include "comms/messages/HandshakeMessages.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/files/KivoKCB.h"

#include <QDir>
#include <QFile>

#include <functional>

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

// The bundle file as another writer makes it: the same tables, without the
// digest row.
void withoutDigestRow(const QString& path)
{
    Kivo::Bundle bundle;
    ASSERT_EQ(bundle.loadFromFile(path).code, 0);
    struct PlainWriter : KivoKCB
    {
        bool write(const QVariantHash& tables) { return KivoSQL::writeTables(tables); }
    } file;
    ASSERT_TRUE(file.write(bundle.toDict()));
    ASSERT_TRUE(file.saveAs(path));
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

// Firmware the bundle file does not vouch for (a file made by another
// writer, without the digest row, or one changed after it was opened) is
// refused before the chair is switched to firmware-upgrade mode: the chair
// is untouched and stays connected, and the failure names the bundle file.
TEST(EngineBundleFirmware, UnverifiedBundleFirmwareIsRefusedBeforeTheChairChanges)
{
    const struct
    {
        const char* what;
        std::function<void(const QString& bundle)> spoil;
        bool openFirst;
    } cases[] = {
        {"a file without the digest row", withoutDigestRow, false},
        {"a file changed after it was opened",
         [](const QString& bundle) {
             QFile file(bundle);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("changed");
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FirmwareSession session;
        ASSERT_TRUE(session.begin());
        const QString bundle = powerBundle(session);
        if (c.openFirst) {
            ASSERT_TRUE(session.run([&](KivoEngine* e) { return e->openBundle(bundle); }).result);
        }
        c.spoil(bundle);
        const size_t switches = session.chair->requestCount(KivoComms::RequestModeSwitch::Type);
        const Outcome outcome = session.run([&](KivoEngine* e) {
            return c.openFirst ? e->writeCloseBundleFile() : e->openWriteCloseBundleFile(bundle);
        });
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, EngineError::FileOpenFailed);
        EXPECT_EQ(outcome.data.toString(), QDir::toNativeSeparators(bundle));
        EXPECT_EQ(session.chair->requestCount(KivoComms::RequestModeSwitch::Type), switches);
        EXPECT_EQ(session.chair->requestCount(EnableType), 0u);
        EXPECT_EQ(session.chairSlot(FirmwareSession::PowerModule, 2), (std::array<int, 4>{7, 2, 0, 301}));
        EXPECT_TRUE(session.rig.engine().isConnected());
    }
}
