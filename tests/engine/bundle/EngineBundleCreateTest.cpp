// Making bundle files from configuration images and firmware image files
// written by our own writers: at most eight configurations, one set per
// application, only firmware whose file verifies, nothing left open (an
// image that fails to open included), and a document the user had open
// keeping its edits.
#include "tests/engine/document/DocumentFiles.h"

#include "tests/fixtures/firmware/FirmwareImageWriter.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/KivoFirmwareEngine.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/System.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Tells configurations apart: image i stores (40 + i) << 16 in this parameter, so a value read
// back from a bundle or document shows which image it came from.
constexpr uint32_t MarkerId = 0x0100000A;

// A firmware file of one application image for a module of the sample chair.
QString writeFirmware(const QString& path, int app, std::array<int, 4> version)
{
    KivoTest::FirmwareImageWriter writer;
    KivoTest::FirmwareImageWriter::Image image;
    image.app = app;
    image.major = version[0];
    image.minor = version[1];
    image.rev = version[2];
    image.build = version[3];
    // The fill byte is the application number, so two files for application 7 hold the same image
    // bytes and differ only in their version.
    image.bytes = QByteArray(2048, char(app));
    writer.add(image);
    KivoTest::FirmwareImageWriter::Requirement requirement;
    requirement.hwVariant = 108;
    requirement.hwVersionMin = 2;
    requirement.hwVersionMax = 2;
    writer.add(requirement);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value; the path is returned even when the write failed.
    EXPECT_TRUE(writer.write(path));
    return path;
}

// Configuration images in the folder, each with its own marker value.
QStringList writeImages(const QTemporaryDir& folder, int count)
{
    QStringList paths;
    for (int i = 0; i < count; ++i) {
        const QString path = folder.filePath(QStringLiteral("config-%1.kci").arg(i));
        writeSampleImage(path, [i](Kivo::ParameterSet& set) {
            // The number sits above the low 16 bits: image 2 gets 42 << 16, raw 2752512. The
            // result of findParameter is used unchecked, so the sample set must contain the
            // marker.
            set.findParameter(Kivo::PId::fromFullId(MarkerId, false))->setWordValue(Kivo::ScalarValue::fromRaw((40 + i) << 16));
        });
        paths << path;
    }
    return paths;
}

// A copy of what the engine has open, taken in one task so that a test can check it on its own
// thread.
struct Open
{
    size_t documents = 0;
    bool bundleWithFirmware = false; // the current bundle, if any, carries firmware
};

Open openNow(EngineRig& rig)
{
    Open open;
    // The lambda fills a local by reference, which works because runTask returns only after the
    // task has ended on the engine thread.
    rig.runTask([&](KivoEngine* e) {
        // Null entries in the list are not counted, so the number is of documents that really
        // exist.
        for (const auto& document : e->documents())
            open.documents += document ? 1 : 0;
        open.bundleWithFirmware = e->doesBundleHaveFirmware();
    });
    return open;
}

} // namespace

// The ninth image, with marker 48 << 16, is left out without failing the task. The first eight
// keep their order: image 0 (40) goes to slot 1 and image 7 (47) to slot 8.
TEST(EngineBundleCreate, NineImagesGiveEightConfigurationsInSlotsOneToEightAndNothingStaysOpen)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QStringList images = writeImages(folder, 9);
    const QString firmware = writeFirmware(folder.filePath(QStringLiteral("power.kfiz")), 7, {7, 3, 0, 1});
    const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
    const auto outcome = rig.runSteps([&](KivoEngine* e) { e->createBundleFile(target, images, {firmware}); });
    ASSERT_FALSE(outcome.failed) << outcome.code;

    // The file is read back into a separate Bundle, so the checks see what was written to disk and
    // not what the engine held in memory.
    Kivo::Bundle written;
    ASSERT_TRUE(written.loadFromFile(target).ok());
    const auto configs = written.configs();
    // Has to be fatal: the loop below indexes eight entries.
    ASSERT_EQ(configs.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(configs.at(size_t(i)).slot, i + 1);
        const auto marker = configs.at(size_t(i)).parameterSet->findParameter(Kivo::PId::fromFullId(MarkerId, false));
        ASSERT_TRUE(marker);
        EXPECT_EQ(marker->wordValue().raw(), (40 + i) << 16);
    }
    ASSERT_EQ(written.firmwareSets().size(), 1u);
    EXPECT_EQ(written.firmwareSets().front().front()->appId(), 7);
    // The call that made the file named no primary configuration; the file still carries one, with
    // the id 1.
    EXPECT_EQ(written.primaryConfigId(), 1);
    const Open open = openNow(rig);
    EXPECT_EQ(open.documents, 0u);
    EXPECT_FALSE(open.bundleWithFirmware);
}

// The cases share one engine and one target path, so a file or document left by one case would
// also show up in the checks of the next.
TEST(EngineBundleCreate, FailuresWriteNoFileAndCloseWhatTheTaskOpened)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QStringList images = writeImages(folder, 2);
    const QString first = writeFirmware(folder.filePath(QStringLiteral("power-a.kfiz")), 7, {7, 3, 0, 1});
    const QString second = writeFirmware(folder.filePath(QStringLiteral("power-b.kfiz")), 7, {7, 4, 0, 0});
    const QString other = writeFirmware(folder.filePath(QStringLiteral("io.kfiz")), 12, {1, 0, 0, 0});
    const QString notFirmware = folder.filePath(QStringLiteral("broken.kfiz"));
    {
        // The inner scope closes the file, which flushes its 4096 bytes to disk before the engine
        // reads it.
        QFile file(notFirmware);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'z'));
    }
    const QString missing = folder.filePath(QStringLiteral("missing.kci"));
    const struct
    {
        const char* what;
        QStringList images;
        QStringList firmware;
        int code;
        // The path the failure must name. For the repeated application that is the second file for
        // application 7, although the file for application 12 stands between the two.
        QVariant data;
    } cases[] = {
        {"the same application twice", images, {first, other, second}, EngineError::NotUniqueFirmware, second},
        {"a file that is no firmware file", images, {notFirmware}, EngineError::FileOpenFailed, notFirmware},
        {"an image that does not open, before any firmware is read", {images.at(0), missing, images.at(1)},
         {notFirmware}, EngineError::FileDoesNotExist, missing},
    };
    // The last case has two faults, a missing image and a broken firmware file. Expecting
    // FileDoesNotExist with the image's path shows that the images are opened first; the image
    // before the missing one must be closed again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
        const auto outcome = rig.runSteps([&](KivoEngine* e) { e->createBundleFile(target, c.images, c.firmware); });
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.data, c.data);
        EXPECT_FALSE(QFile::exists(target));
        const Open open = openNow(rig);
        EXPECT_EQ(open.documents, 0u);
    }
}

// An image that opens but fails (an invalid value, refused as an error in
// bundle creation) leaves no document behind: opening it again later is a
// new open that fails again, not the dead document taken as open.
TEST(EngineBundleCreate, AnImageThatFailsToOpenLeavesNoDocumentBehind)
{
    EngineRig rig;
    QTemporaryDir folder;
    QStringList images = writeImages(folder, 1);
    const QString invalid = folder.filePath(QStringLiteral("invalid.kci"));
    writeSampleImage(invalid, [](Kivo::ParameterSet& set) {
        // The largest positive 32-bit value, far above the 40 << 16 that the valid image carries.
        set.findParameter(Kivo::PId::fromFullId(MarkerId, false))->setWordValue(Kivo::ScalarValue::fromRaw(0x7FFFFFFF));
    });
    // The invalid image comes second, so a good document is already open when the failure happens
    // and has to be closed as well.
    images << invalid;
    const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
    const auto outcome = rig.runSteps([&](KivoEngine* e) { e->createBundleFile(target, images, {}); });
    EXPECT_TRUE(outcome.failed);
    EXPECT_EQ(outcome.code, EngineError::FileIsIncompatible);
    EXPECT_EQ(outcome.data.toString(), invalid);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_EQ(openNow(rig).documents, 0u);

    const auto again = rig.runSteps([&](KivoEngine* e) {
        uint handle = 0;
        EXPECT_FALSE(e->open(invalid, &handle, true));
    });
    EXPECT_TRUE(again.failed);
    EXPECT_EQ(again.code, EngineError::FileIsIncompatible);
    EXPECT_EQ(openNow(rig).documents, 0u);
}

// open gives back a document that is already open; the task must not close
// it (and lose its edits) as if it had opened it.
TEST(EngineBundleCreate, ADocumentTheUserHadOpenStaysOpenWithItsEdits)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QStringList images = writeImages(folder, 2);
    uint handle = 0;
    rig.runTask([&](KivoEngine* e) {
        // A fatal assertion inside the lambda leaves only the lambda, not the test; the later
        // check of the kept document then catches a failed open.
        ASSERT_TRUE(e->open(images.at(0), &handle));
        // The edit is made in memory only: the document now says 47 while its file still says 40,
        // so the two sources can be told apart later.
        e->parameterSet(handle)->findParameter(Kivo::PId::fromFullId(MarkerId, false))->setWordValue(
            Kivo::ScalarValue::fromRaw(47 << 16));
    });
    const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
    const auto outcome = rig.runSteps([&](KivoEngine* e) { e->createBundleFile(target, images, {}); });
    ASSERT_FALSE(outcome.failed) << outcome.code;
    std::shared_ptr<Kivo::System> kept;
    // The shared pointer keeps the document alive after the task, so its values can be read on the
    // test's thread.
    rig.runTask([&](KivoEngine* e) { kept = e->getSystem(handle); });
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->parameterSet()->findParameter(Kivo::PId::fromFullId(MarkerId, false))->wordValue().raw(), 47 << 16);
    // Looks for the close signal itself, which would also reveal a document that was closed and
    // then opened again.
    EXPECT_EQ(rig.count(QStringLiteral("closed %1").arg(handle)), 0);
    // One document remains, the user's; the second image was opened by the task and is closed
    // again.
    EXPECT_EQ(openNow(rig).documents, 1u);
    // The bundle took the document as it was, edits included.
    Kivo::Bundle written;
    ASSERT_TRUE(written.loadFromFile(target).ok());
    ASSERT_EQ(written.configs().size(), 2u);
    // The first configuration comes from the first image. Its file would have given 40 << 16.
    EXPECT_EQ(written.configs().front().parameterSet->findParameter(Kivo::PId::fromFullId(MarkerId, false))->wordValue().raw(),
              47 << 16);
}

TEST(EngineBundleCreate, TheGuiFormTakesUrlsAndRestoresTheEnginesModes)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QStringList images = writeImages(folder, 1);
    const QString target = folder.filePath(QStringLiteral("chairs.kcb"));
    // The rig starts the engine in command-line mode. It is switched off first, so that a mode the
    // task turns on and fails to put back is visible afterwards.
    rig.runTask([](KivoEngine* e) { e->unsetCliMode(); });
    // Queued by name with its URL lists, as the bridge queues it.
    rig.engine().enqueue(QueueItem::make(QStringLiteral("createBundleFileFromGui"), 0, QueueNotify::NOTIFY, target,
                                         QList<QUrl>{QUrl::fromLocalFile(images.at(0))}, QList<QUrl>{}));
    // enqueue does not wait for the task, so the test waits for its finished line before it looks
    // at the modes or the file.
    ASSERT_TRUE(rig.waitFor(QStringLiteral("finished createBundleFileFromGui ok 0")));
    rig.runTask([](KivoEngine* e) {
        EXPECT_FALSE(e->cliMode());
        EXPECT_FALSE(e->muted());
        EXPECT_FALSE(e->suppressDocumentOpened());
    });
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_EQ(rig.count(QStringLiteral("progressStart KivoEngine.status.creating_bundle 1")), 1);
    // The image was opened to build the bundle, yet no opened signal may be logged for it.
    for (const QString& line : rig.log())
        EXPECT_FALSE(line.startsWith(QLatin1String("opened "))) << line.toStdString();
}

TEST(EngineBundleCreate, AdditionsToAnOpenBundleFindTheirBundleDocumentAndFirmwareSet)
{
    EngineRig rig;
    QTemporaryDir folder;
    const QString power = writeFirmware(folder.filePath(QStringLiteral("power.kfiz")), 7, {7, 3, 0, 1});
    KivoFirmwareEngine::instance().useScannedFirmware();
    // The folder holds a single firmware file, so set 0 exists in the catalogue and index 1 is
    // already past its end.
    KivoFirmwareEngine::instance().scanFolders({folder.path()});
    const auto document = addSampleDocument(rig);
    const auto outcome = rig.runSteps([&](KivoEngine* e) {
        // With no bundle open the question is answered with false and must not mark the task as
        // failed.
        EXPECT_FALSE(e->doesBundleHaveFirmware());
        EXPECT_FALSE(e->taskFailed());
        uint bundle = 0;
        ASSERT_TRUE(e->newBundle(&bundle));
        // The new handle is given twice, through the out parameter and as the task result, and
        // both must agree.
        EXPECT_EQ(e->taskResult().toUInt(), bundle);
        // Three refusals, each with one wrong reference: an unknown bundle, an unknown document
        // and a firmware index out of range.
        EXPECT_FALSE(e->addKCIToBundle(bundle + 1000, document->handle()));
        EXPECT_FALSE(e->addKCIToBundle(bundle, 4242));
        EXPECT_FALSE(e->addFirmwareToBundle(bundle, 1));
        // A refused addition leaves its error on the task. Without this reset the outcome would
        // count as failed even though the valid additions below succeed.
        e->clearTaskError();
        EXPECT_TRUE(e->addKCIToBundle(bundle, document->handle()));
        EXPECT_TRUE(e->addFirmwareToBundle(bundle, 0));
        EXPECT_TRUE(e->doesBundleHaveFirmware());
        // Exactly one configuration: the refused attempts added nothing to the bundle.
        EXPECT_EQ(e->getBundle(bundle)->configs().size(), 1u);
    });
    EXPECT_FALSE(outcome.failed) << outcome.code;
    // The set's file changed since the catalogue read it: its images are
    // not what was verified and stay out of the bundle.
    {
        QFile file(power);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write("changed");
    }
    // There is no new scan after the change, so index 0 still finds the set that was accepted
    // before, and the refusal comes from the changed file.
    const auto changed = rig.runSteps([&](KivoEngine* e) {
        uint bundle = 0;
        ASSERT_TRUE(e->newBundle(&bundle));
        EXPECT_FALSE(e->addFirmwareToBundle(bundle, 0));
        EXPECT_TRUE(e->getBundle(bundle)->firmwareSets().empty());
    });
    EXPECT_TRUE(changed.failed);
    EXPECT_EQ(changed.code, EngineError::FileOpenFailed);
    // The firmware engine is a shared instance that outlives this test, while the temporary folder
    // is deleted with it, so the test ends with a scan of no folders.
    KivoFirmwareEngine::instance().scanFolders({});
}
