// The bundle viewer in a real window, on a bundle written by our own
// writer: its sections, the write button that follows the connection, the
// save of one configuration, and a file that does not load.
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/bundle/Bundle.h"
#include "KivoCommon/firmware/FirmwareReq.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

Kivo::FirmwareSet firmwareSet(int app, int variant)
{
    auto record = std::make_unique<Kivo::FirmwareRecord>();
    record->app = app;
    record->major = 3;
    record->minor = 4;
    record->rev = 2;
    record->type = 2;
    record->startAddr = 0x08004000u;
    EXPECT_TRUE(record->setImageData(QByteArrayLiteral("image bytes")));
    auto image = std::make_shared<Kivo::Firmware>(std::move(record));
    image->addRequirement(std::make_shared<Kivo::FirmwareReq>(variant, 0, 9, 0, 0, 0, 0));
    return {image};
}

} // namespace

TEST(ViewBundleDialog, ShowsTheBundleAndSavesOneConfiguration)
{
    KivoTest::sampleQdx();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two chairs.kcb"));
    {
        Kivo::Bundle bundle;
        const auto set = KivoTest::populatedSet(Kivo::Napis::vosk2NapiTable());
        ASSERT_TRUE(set);
        for (int n = 0; n < 5; ++n)
            ASSERT_TRUE(bundle.addConfiguration(set));
        for (const auto& [app, variant] : {std::pair{12, 109}, std::pair{30, 151}, std::pair{5, 4}})
            bundle.addFirmwareSet(firmwareSet(app, variant));
        ASSERT_TRUE(bundle.writeToFile(path)) << bundle.validationError().toStdString();
    }

    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    QQuickItem* dialog = scene.show(QStringLiteral("bundle/ViewBundleDialog.qml"),
                                    {{"bundleFileName", QUrl::fromLocalFile(path).toString()},
                                     {"fileDialog", QVariant::fromValue(scene.fileDialog())}});
    ASSERT_NE(dialog, nullptr);
    scene.settle();
    EXPECT_EQ(scene.top(), dialog) << "a bundle that loads shows no warning";
    EXPECT_EQ(dialog->property("buttons").toStringList(), QStringList{qtTrId("gui.button.close")});
    // At the start size every row of both lists is laid out, and the one
    // scroll bar is there since they do not fit.
    scene.atStartSize();
    for (const char* name : {"bundleConfigList", "bundleFirmwareList"}) {
        QQuickItem* inner = DialogScene::find(dialog, QLatin1String(name));
        ASSERT_NE(inner, nullptr) << name;
        EXPECT_GE(inner->height(), inner->property("contentHeight").toReal()) << name << " hides rows";
    }
    EXPECT_EQ(DialogScene::find(dialog, QStringLiteral("bundleConfigList"))->property("count").toInt(), 5);
    QQuickItem* flick = DialogScene::find(dialog, QStringLiteral("bundleContentFlick"));
    ASSERT_NE(flick, nullptr);
    ASSERT_GT(flick->property("contentHeight").toReal(), flick->height());
    QQuickItem* bar = DialogScene::find(flick, QStringLiteral("bundleScrollBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->property("policy").toInt(), 2) << "always shown while the rows do not fit";
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("view-bundle-dialog"));
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
    const QStringList texts = shownTexts(dialog);
    for (const char* id : {"gui.bundle.header.firmware.power_module", "gui.bundle.header.firmware.remote_module",
                           "gui.bundle.header.firmware.accessory_module"})
        EXPECT_TRUE(texts.contains(qtTrId(id))) << id;
    EXPECT_TRUE(texts.contains(qtTrId("gui.bundle.header.bundle_content").arg("two chairs.kcb")));

    // The write button comes and goes with the chair.
    scene.state.connected = true;
    emit scene.state.changed();
    EXPECT_EQ(dialog->property("buttons").toStringList().size(), 2);
    scene.state.connected = false;
    emit scene.state.changed();
    EXPECT_EQ(dialog->property("buttons").toStringList().size(), 1);

    // The second configuration saved as an image, from the row's menu
    // entry that says it saves that configuration.
    QQuickItem* list = DialogScene::find(dialog, QStringLiteral("bundleConfigList"));
    ASSERT_NE(list, nullptr);
    QObject* entry = dialog->findChild<QObject*>(QStringLiteral("saveConfigurationItem"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->property("text").toString(), QStringLiteral("Save this configuration to a file"));
    list->setProperty("currentIndex", 1);
    QMetaObject::invokeMethod(dialog, "saveCurrentConfiguration");
    const QString target = dir.filePath(QStringLiteral("second"));
    ASSERT_TRUE(scene.chooseFiles({QUrl::fromLocalFile(target).toString()}));
    scene.settle(100);
    ASSERT_EQ(scene.depth(), 2);
    EXPECT_EQ(scene.top()->property("message").toString(),
              qtTrId("gui.bundle.create_config.succeeded").arg(QDir::toNativeSeparators(target + ".kci")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".kci")));
}

TEST(ViewBundleDialog, AFileThatDoesNotLoadIsReported)
{
    QTemporaryDir dir;
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    const QString missing = dir.filePath(QStringLiteral("missing.kcb"));
    QQuickItem* dialog =
        scene.show(QStringLiteral("bundle/ViewBundleDialog.qml"), {{"bundleFileName", QUrl::fromLocalFile(missing).toString()}});
    ASSERT_NE(dialog, nullptr);
    scene.settle();
    ASSERT_EQ(scene.depth(), 2);
    EXPECT_EQ(scene.top()->property("message").toString(),
              qtTrId("gui.status.failed_to_open_file").arg(QStringLiteral("missing.kcb")));
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("view-bundle-dialog-failed"));
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
}
