// The bundle dialogs as the program opens them: from the File menu of the
// real main window on the real engine, every file chosen through the main
// window's own file dialog. A bundle is made from a firmware image of our
// own writer and the sample configuration image, then opened in the viewer,
// which saves its configuration as an image again; files that do not load
// say why and offer no write.
#include "tests/gui/window/RealWindowFixture.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"
#include "engine/state/GlobalState.h"
#include "tests/fixtures/firmware/FirmwareImageWriter.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

QString url(const QString& path)
{
    return QUrl::fromLocalFile(path).toString();
}

// The program on the engineering chair (its key opens the bundle entries),
// connected and read.
class BundleMenus : public RealWindowFixture
{
protected:
    // The message over the dialog once one is shown.
    QString messageOver(QQuickItem* dialog)
    {
        QQuickItem* top = nullptr;
        // Each try stores the current top item, and a valid "message" property tells a message
        // from other dialogs. After a timeout top may still be null or the dialog itself, so it is
        // tested again below; the empty string returned then fails the caller's comparison.
        serveUntil([&] { return (top = run.top()) && top != dialog && top->property("message").isValid(); }, 20000);
        return top && top != dialog ? top->property("message").toString() : QString();
    }

    // Goes through the menu and the file dialog and returns the viewer, or null. The fatal ASSERT
    // macros cannot be used in a function that returns a value, so failures are added by hand and
    // the caller asserts on the result.
    QQuickItem* openViewer(const QString& path)
    {
        if (!chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("openBundleEntry"))) {
            ADD_FAILURE() << "no bundle entry";
            return nullptr;
        }
        if (!answerFileDialog(window, {url(path)})) {
            ADD_FAILURE() << "no file dialog";
            return nullptr;
        }
        // A file that does not load has its warning on top at once.
        QQuickItem* viewer = nullptr;
        serveUntil([&] {
            QVariant first;
            // Asks for the light box's bottom entry, as run.top() would give the warning when the
            // file did not load. The viewer therefore has to be the first entry, with nothing left
            // open from before.
            QMetaObject::invokeMethod(run.lightbox(), "_itemAt", Q_RETURN_ARG(QVariant, first), Q_ARG(QVariant, 0));
            viewer = first.value<QQuickItem*>();
            return viewer && viewer->objectName() == QStringLiteral("viewBundleDialog");
        }, 10000);
        // Checked again because after a timeout viewer may hold some other item.
        return viewer && viewer->objectName() == QStringLiteral("viewBundleDialog") ? viewer : nullptr;
    }
};

} // namespace

// A round trip: what the create dialog writes is what the viewer reads, so a failure in the second
// half can have its cause in the first.
TEST_F(BundleMenus, ABundleMadeFromTheMenuOpensInTheViewerWhichSavesItsConfiguration)
{
    KivoTest::FirmwareImageWriter writer;
    writer.add(KivoTest::FirmwareImageWriter::image(12, 3, 4, 2, 1))
        .add(KivoTest::FirmwareImageWriter::Requirement{109, 0, 9, 0, 0, 0});
    const QString firmware = dir.filePath(QStringLiteral("power.kfiz"));
    ASSERT_TRUE(writer.write(firmware));
    const QString configuration = dir.filePath(QStringLiteral("chair.kci"));
    // Works on a copy under a known name, so the sample itself is not touched.
    ASSERT_TRUE(QFile::copy(KivoTest::buildPath(QStringLiteral("samples/sample.kci")), configuration));

    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("createBundleEntry")));
    QQuickItem* create = topNamed(QStringLiteral("createBundleDialog"));
    ASSERT_NE(create, nullptr);
    // The models are reached as plain objects through the dialog's properties, which is why
    // rowCount is called by name below.
    QObject* firmwareRows = create->property("firmwareModel").value<QObject*>();
    QObject* configRows = create->property("configModel").value<QObject*>();

    clickItem(window, findVisibleItem(create, QStringLiteral("browseFirmwareLink")));
    ASSERT_TRUE(answerFileDialog(window, {url(firmware)}));
    int rows = 0;
    ASSERT_TRUE(serveUntil([&] {
        QMetaObject::invokeMethod(firmwareRows, "rowCount", Q_RETURN_ARG(int, rows));
        // Besides the new row, the create dialog must be on top again; anything still over it
        // could take the next click.
        return rows == 1 && run.top() == create;
    }, 5000));

    clickItem(window, findVisibleItem(create, QStringLiteral("addConfigurationLink")));
    ASSERT_TRUE(answerFileDialog(window, {url(configuration)}));
    ASSERT_TRUE(serveUntil([&] {
        // rows still holds 1 from the firmware wait, but each try overwrites it with this model's
        // count before it is compared.
        QMetaObject::invokeMethod(configRows, "rowCount", Q_RETURN_ARG(int, rows));
        return rows == 1 && run.top() == create;
    }, 5000));
    saveScreenshot(window, QStringLiteral("create-bundle-from-menu"));

    // Given without an extension: the message and the file checked below show that .kcb is added.
    const QString bundle = dir.filePath(QStringLiteral("two modules"));
    clickItem(window, findVisibleItem(create, QStringLiteral("dialogButton1")));
    ASSERT_TRUE(answerFileDialog(window, {url(bundle)}));
    const QString created = messageOver(create);
    EXPECT_EQ(created, qtTrId("gui.bundle.create_succeeded").arg(QStringLiteral("two modules.kcb")));
    ASSERT_TRUE(QFile::exists(bundle + QStringLiteral(".kcb")));
    // Empties the light box so that the viewer becomes its bottom entry, where openViewer looks
    // for it.
    run.clearLightbox();

    QQuickItem* viewer = openViewer(bundle + QStringLiteral(".kcb"));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(run.top(), viewer) << "a bundle that loads shows no warning";
    EXPECT_EQ(viewer->property("buttons").toStringList().size(), 2) << "connected: the write is offered";
    QQuickItem* list = findVisibleItem(viewer, QStringLiteral("bundleConfigList"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->property("count").toInt(), 1);
    QQuickItem* row = nullptr;
    // The list may have no current row yet. The comma expression then selects row 0 and yields
    // false, so the next try picks up the item.
    ASSERT_TRUE(serveUntil([&] { return (row = list->property("currentItem").value<QQuickItem*>()) ||
                                        (list->setProperty("currentIndex", 0), false); }, 2000));
    clickItem(window, row, Qt::RightButton);
    QQuickItem* save = nullptr;
    // The context menu is not inside the viewer, so the search starts at the window's content
    // item.
    ASSERT_TRUE(serveUntil([&] { return (save = findVisibleItem(window->contentItem(),
                                                                 QStringLiteral("saveConfigurationItem"))); }, 5000));
    clickItem(window, save);
    const QString target = dir.filePath(QStringLiteral("again"));
    ASSERT_TRUE(answerFileDialog(window, {url(target)}));
    // This message names the full path with the platform's separators, unlike the one for a
    // created bundle, which has only the file name.
    EXPECT_EQ(messageOver(viewer),
              qtTrId("gui.bundle.create_config.succeeded").arg(QDir::toNativeSeparators(target + ".kci")));
    EXPECT_TRUE(QFile::exists(target + QStringLiteral(".kci")));
    run.clearLightbox();
}

TEST_F(BundleMenus, AFileThatDoesNotLoadSaysWhyAndOffersNoWrite)
{
    const QString notADatabase = dir.filePath(QStringLiteral("notes.kcb"));
    {
        QFile file(notADatabase);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("these are notes, not a bundle\n");
    }
    const QString configuration = dir.filePath(QStringLiteral("configuration.kcb"));
    // A valid configuration image under the bundle extension: the refusal must come from the
    // content, since the name looks right.
    ASSERT_TRUE(QFile::copy(KivoTest::buildPath(QStringLiteral("samples/sample.kci")), configuration));
    const struct
    {
        const char* name;
        QString path;
        int code;
    } cases[] = {
        {"missing", dir.filePath(QStringLiteral("missing.kcb")), EngineError::FileDoesNotExist},
        {"not a database", notADatabase, EngineError::FileIsIncompatible},
        {"another kind of document", configuration, EngineError::FileIsIncompatible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* viewer = openViewer(c.path);
        ASSERT_NE(viewer, nullptr);
        const QString file = QFileInfo(c.path).fileName();
        const QString header = qtTrId("gui.status.failed_to_open_file").arg(file);
        const QString reason = engineErrorText(c.code, file);
        // The warning is the header followed by the engine's reason. Where the engine's text
        // equals the header, it is expected once, not twice.
        EXPECT_EQ(messageOver(viewer), reason == header ? header : header + QLatin1Char(' ') + reason);
        clickItem(window, findVisibleItem(run.top(), QStringLiteral("dialogButton0")));
        // Closing the warning must lead back to the viewer, which stays open although nothing was
        // loaded.
        ASSERT_TRUE(serveUntil([&] { return run.top() == viewer; }, 5000));
        QQuickItem* write = findItem(viewer, QStringLiteral("dialogButton1"));
        ASSERT_NE(write, nullptr) << "connected: the write button is there";
        // With a connection the button exists even for a failed load, but it is disabled rather
        // than left out.
        EXPECT_FALSE(write->isEnabled());
        saveScreenshot(window, QStringLiteral("view-bundle-not-loaded-from-menu"));
        // The next case needs an empty light box, as openViewer takes the bottom entry.
        run.clearLightbox();
    }
}
