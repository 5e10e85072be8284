// The bundle-creation dialog in a real window, with firmware image files of
// our own writer: its rows, the create button, the engine task it starts.
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/SampleQdx.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

TEST(CreateBundleDialog, ListsThePickedFilesAndHandsThemToTheEngine)
{
    KivoTest::sampleQdx();
    // The directory is removed with its files when this object goes. It is declared before the
    // scene, so it outlives the dialog that works with those files.
    QTemporaryDir dir;
    QList<QUrl> firmware;
    // Only the second image is an engineering sample, so the sample label looked for below has to
    // come from its row.
    const struct
    {
        int app;
        int variant;
        bool engSample;
    } files[] = {{12, 109, false}, {30, 63, true}};
    for (const auto& f : files) {
        KivoTest::FirmwareImageWriter writer;
        // The 3, 4 and 2 come back below as the version in the row "App ID 12 : 3.4.2"; the final
        // 1 does not appear there.
        auto image = KivoTest::FirmwareImageWriter::image(f.app, 3, 4, 2, 1);
        image.engSample = f.engSample;
        writer.add(image).add(KivoTest::FirmwareImageWriter::Requirement{f.variant, 0, 9, 0, 0, 0});
        // The app number keeps the names apart, app12.kfiz and app30.kfiz, so the second image
        // does not overwrite the first.
        const QString path = dir.filePath(QStringLiteral("app%1.kfiz").arg(f.app));
        ASSERT_TRUE(writer.write(path));
        firmware << QUrl::fromLocalFile(path);
    }

    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    QQuickItem* dialog = scene.show(QStringLiteral("bundle/CreateBundleDialog.qml"),
                                    {{"fileDialog", QVariant::fromValue(scene.fileDialog())}});
    ASSERT_NE(dialog, nullptr);
    QObject* configs = dialog->property("configModel").value<QObject*>();
    QObject* firmwareList = dialog->property("firmwareModel").value<QObject*>();
    ASSERT_TRUE(configs && firmwareList);
    QQuickItem* create = DialogScene::find(dialog, QStringLiteral("dialogButton1"));
    ASSERT_NE(create, nullptr);
    // Nothing is picked yet, so there is nothing to create; the same button must be enabled once
    // both lists are filled.
    EXPECT_FALSE(create->isEnabled());

    // The models are called by method name, so the argument types must match what they declare:
    // the firmware model takes the whole list of URLs at once, the configuration model one URL
    // string per call.
    QMetaObject::invokeMethod(firmwareList, "append", Q_ARG(QList<QUrl>, firmware));
    for (const char* name : {"/data/configurations/chair.A.kci", "/data/configurations/second chair.kci"})
        QMetaObject::invokeMethod(configs, "append", Q_ARG(QString, QUrl::fromLocalFile(name).toString()));
    scene.settle();
    EXPECT_TRUE(create->isEnabled());

    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("create-bundle-dialog"));
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
    EXPECT_EQ(dialogButtonsFromTheRight(scene.window()), "dialogButton0#0 dialogButton1#1");
    const QStringList texts = shownTexts(dialog);
    EXPECT_TRUE(texts.contains(QStringLiteral("App ID 12 : 3.4.2"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(qtTrId("gui.bundle.label.engineering_sample")));

    // Create: the save name goes to the engine with both lists.
    QMetaObject::invokeMethod(dialog, "chooseBundleName");
    // The suggested name comes from the first configuration with only its last extension cut:
    // chair.A.kci gives chair.A. Cutting at the first dot would give just "chair".
    EXPECT_EQ(scene.fileDialog()->property("defaultFilename").toString(), QStringLiteral("chair.A"));
    ASSERT_TRUE(scene.chooseFiles({QUrl::fromLocalFile(dir.filePath(QStringLiteral("new"))).toString()}));
    // There is no wait here: the task must already be queued when chooseFiles returns.
    const std::vector<QueueItem> items = scene.fake.takeItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().name(), QStringLiteral("createBundleFileFromGui"));
    // No task result has been emitted, so the dialog has no reason to close yet.
    EXPECT_EQ(scene.top(), dialog) << "the dialog waits for the task";
}
