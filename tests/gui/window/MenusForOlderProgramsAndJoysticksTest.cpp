// Menu entries that only some chairs and programs offer, opened from the real
// menus of the real main window at the program's start size: the joystick
// shaping of the shipped OEM chair's remote (Calibrate, its joystick
// submenu), from the chair's stick going round to the shaping values in the
// chair's store, and its refusal outside live edit; and the conversion of a
// program of an older release (File, Convert), opened through the main
// window's file dialog, to the converted program shown and saved.
#include "tests/gui/window/RealWindowFixture.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/migration/Migration.h"
#include "KivoCommon/migration/MigrationAvailability.h"
#include "KivoCommon/kivoparams/values/ScalarValue.h"
#include "KivoCommon/system/System.h"
#include "engine/core/EngineError.h"
#include "engine/core/EngineErrorText.h"
#include "engine/core/KivoEngine.h"
#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"
#include "simulator/SimulatedChair.h"
#include "tests/common/migration/MigrationTestSupport.h"
#include "tests/fixtures/chair/ChairValueGenerator.h"

#include <QFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The remote's joystick channel prefix and its four shaping values:
// forward, reverse, left, right.
constexpr uint32_t RemotePrefix = 0x01000000;
constexpr uint32_t ShapingIds[] = {228, 229, 230, 231};

// The OEM chair: its store as the chair keeps it, and the release of the
// document shown.
class MenusOnTheOemChair : public RealWindowOnTheOemChair
{
protected:
    KivoChairSim::SimulatedChair& chair() { return *run.studio().radio()->chair(); }

    // The release the document's program follows, as the header of its tab
    // shows it ("v3.1"), or empty.
    QString shownRelease(int handle) { return releaseShownBelow(window->contentItem(), handle); }

private:
    static QString releaseShownBelow(QQuickItem* item, int handle)
    {
        if (item->objectName() == QLatin1String("documentVersionText")) {
            for (QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
                const QVariant owner = up->property("documentHandle");
                if (owner.isValid())
                    return owner.toInt() == handle ? item->property("text").toString() : QString();
            }
        }
        for (QQuickItem* child : item->childItems()) {
            const QString shown = releaseShownBelow(child, handle);
            if (!shown.isEmpty())
                return shown;
        }
        return QString();
    }
};

// The only shapeable joystick of the OEM chair, its remote's, by its
// variant's short name in the sample.
const QString Remote = QStringLiteral("RemA");

// The texts a row of the dialog shows: the value's name and the value.
QStringList rowTexts(QQuickItem* dialog, int row)
{
    QStringList texts;
    QQuickItem* item = findItem(dialog, QStringLiteral("joystickRow") + QString::number(row));
    for (QQuickItem* child : item ? item->childItems() : QList<QQuickItem*>())
        if (child->inherits("QQuickText"))
            texts << child->property("text").toString();
    return texts;
}

// A value of the chair's store as the chair keeps it.
std::optional<uint32_t> word(double value)
{
    return uint32_t(Kivo::ScalarValue::fromDouble(value).raw());
}

} // namespace

TEST_F(MenusOnTheOemChair, JoystickShapingFromTheCalibrateMenuTakesTheSticksReachIntoTheChair)
{
    ASSERT_TRUE(serveUntil([&] {
        return run.studio().globalState()->state() == CommonDefs::ConnectionState_LiveUpdate;
    })) << "the chair's program is read in live edit";
    // The chair's own values, below what the stick reaches.
    for (const uint32_t id : ShapingIds)
        ASSERT_LT(chair().store().scalar(RemotePrefix | id).value_or(0), *word(90.0)) << id;

    ASSERT_TRUE(chooseFromSubmenu(window, QStringLiteral("calibrateMenu"), QStringLiteral("joystickShapingMenu"), Remote));
    QQuickItem* dialog = shown(QStringLiteral("joystickShapingDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->property("title").toString(), qtTrId("gui.dialog.joystickshaping.title").arg(Remote));
    // The rows, named by the metadata, load once the chair's first record
    // comes.
    EXPECT_TRUE(serveUntil([&] { return rowTexts(dialog, 0).value(0) == QStringLiteral("Forward throw"); }));
    EXPECT_EQ(rowTexts(dialog, 1).value(0), QStringLiteral("Reverse throw"));

    // The chair's stick goes round at full deflection, sampled every 100 ms
    // or so: each direction is recorded near its end, and Done is offered.
    QQuickItem* done = findItem(dialog, QStringLiteral("joystickDoneButton"));
    ASSERT_NE(done, nullptr);
    const auto shownPercent = [&](int row) { return rowTexts(dialog, row).value(1).chopped(1).toInt(); };
    EXPECT_TRUE(serveUntil([&] {
        for (int row = 0; row < 4; ++row)
            if (shownPercent(row) < 95)
                return false;
        return !done->property("isDisabled").toBool();
    }, 30000)) << rowTexts(dialog, 0).join(' ').toStdString() << ", " << rowTexts(dialog, 1).join(' ').toStdString();
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    EXPECT_EQ(cutTexts(dialog), QStringList());
    const QImage shot = saveScreenshot(window, QStringLiteral("menu-joystick-shaping"));
    EXPECT_GE(distinctColours(shot), 16);

    // Done commits the recorded reach; live edit takes it to the chair's store.
    clickItem(window, done);
    EXPECT_TRUE(serveUntil([&] { return !findItem(window->contentItem(), QStringLiteral("joystickShapingDialog")); }, 20000))
        << "the dialog closes once the values are in the program";
    const auto stored = [&] {
        for (const uint32_t id : ShapingIds) {
            const uint32_t value = chair().store().scalar(RemotePrefix | id).value_or(0);
            if (value < *word(95.0) || value > *word(100.0))
                return false;
        }
        return true;
    };
    EXPECT_TRUE(serveUntil(stored, 20000));
    EXPECT_TRUE(serveUntil([&] { return !run.studio().engine()->joystickShapeCalibrationActive(); }, 20000))
        << "closing stops the chair's procedure";
}

TEST_F(MenusOnTheOemChair, JoystickShapingOutsideLiveEditClosesWithTheEnginesReason)
{
    QQuickItem* unlock = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        unlock = findVisibleItem(window->contentItem(), QStringLiteral("unlockButton"));
        return unlock && unlock->isEnabled();
    }));
    clickItem(window, unlock);
    ASSERT_TRUE(serveUntil([&] {
        return run.studio().globalState()->state() != CommonDefs::ConnectionState_LiveUpdate;
    }));

    ASSERT_TRUE(chooseFromSubmenu(window, QStringLiteral("calibrateMenu"), QStringLiteral("joystickShapingMenu"), Remote));
    QQuickItem* top = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        return (top = run.top()) && !top->property("message").toString().isEmpty();
    }, 20000));
    EXPECT_EQ(top->property("title").toString(), qtTrId("gui.title.error"));
    EXPECT_EQ(top->property("message").toString(),
              engineErrorText(EngineError::JoystickShapingNotInLiveUpdateMode, QVariant(3)));
    EXPECT_EQ(findItem(window->contentItem(), QStringLiteral("joystickShapingDialog")), nullptr);
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    saveScreenshot(window, QStringLiteral("menu-joystick-shaping-outside-live-edit"));
    run.clearLightbox();
}

TEST_F(MenusOnTheOemChair, AProgramOfAnOlderReleaseIsConvertedFromTheFileMenuAndSavedAsConverted)
{
    // A 3.1 program of one profile with one drive function, made by the
    // chair-value generator and written by the program's own writer.
    KivoTest::ChairValueOptions options;
    options.program = KivoTest::ChairProgram();
    options.program->profiles = {{1, 0, 0}};
    bool populated = false;
    const std::shared_ptr<Kivo::ParameterSet> program =
        KivoTest::populatedSet(KivoTest::tableOf({KivoTest::MigrationVectors::v31}), options, nullptr, &populated);
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(populated);
    const std::shared_ptr<Kivo::System> old = Kivo::System::create();
    old->setParameterSet(program);
    old->setIsFile(true);
    const QString file = dir.filePath(QStringLiteral("older program.kci"));
    ASSERT_TRUE(old->writeToFile(file));
    // The release it may take, as the engine will find it.
    const Migration* migration = findMigrationForSystem(*old, QString(), false);
    ASSERT_NE(migration, nullptr);
    const QString target = migration->targetVersion();
    ASSERT_EQ(target, QStringLiteral("3.4"));

    // Opened as the user opens a file: a tab of its own, shown.
    const int chairHandle = window->property("currentHandle").toInt();
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("openFileEntry")));
    ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(file).toString()}));
    int handle = 0;
    ASSERT_TRUE(serveUntil([&] {
        handle = window->property("currentHandle").toInt();
        return handle != 0 && handle != chairHandle && shownRelease(handle) == QStringLiteral("v3.1");
    }, 30000)) << shownRelease(handle).toStdString();

    // Convert asks first; its answer converts the program shown.
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("convertEntry")));
    QQuickItem* question = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        return (question = run.top()) && !question->property("message").toString().isEmpty();
    }));
    // The sample's text has a second placeholder, which must not show raw.
    EXPECT_EQ(question->property("message").toString(), QStringLiteral("Convert the configuration to release 3.4?"));
    EXPECT_EQ(question->property("title").toString(), qtTrId("gui.dialog.configuration.convert.title"));
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);
    saveScreenshot(window, QStringLiteral("menu-convertEntry"));
    QQuickItem* convert = findVisibleItem(question, QStringLiteral("dialogButton0"));
    ASSERT_NE(convert, nullptr);
    EXPECT_EQ(convert->property("text").toString(), qtTrId("gui.button.convert"));
    clickItem(window, convert);
    EXPECT_TRUE(serveUntil([&] { return shownRelease(handle) == QStringLiteral("v") + target; }, 30000))
        << shownRelease(handle).toStdString();
    EXPECT_EQ(window->property("currentHandle").toInt(), handle) << "the same document, rebuilt";
    // The rebuild ends without a word: nothing stays over the converted program.
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }, 20000))
        << (run.top() ? run.top()->property("message").toString().toStdString() : std::string());
    expectNoRawIds(window);
    saveScreenshot(window, QStringLiteral("menu-convertEntry-converted"));

    // Saved, the file holds the converted program.
    const QString saved = dir.filePath(QStringLiteral("converted"));
    ASSERT_TRUE(chooseFromMenu(window, QStringLiteral("fileMenu"), QStringLiteral("saveAsEntry")));
    ASSERT_TRUE(answerFileDialog(window, {QUrl::fromLocalFile(saved).toString()}));
    ASSERT_TRUE(serveUntil([&] { return QFile::exists(saved + QStringLiteral(".kci")); }, 30000));
    const std::shared_ptr<Kivo::System> reopened = Kivo::System::create();
    ASSERT_TRUE(serveUntil([&] { return reopened->openFile(saved + QStringLiteral(".kci")); }, 10000));
    ASSERT_NE(reopened->parameterSet(), nullptr);
    EXPECT_EQ(Kivo::Napis::highestMarketReleaseName(reopened->parameterSet()->napiTable()), target);
    // The window marks invalid values only row by row; the saved program,
    // validated as it opens, shows none.
    EXPECT_EQ(reopened->parameterSet()->invalidParameters().size(), 0u);
    run.clearLightbox();
}

