// The chair-configuration dialog in a real window over a document's eight
// slots and its selected-slot parameter.
#include "tests/gui/window/DialogScene.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"

#include "tests/fixtures/chair/ChairValueGenerator.h"
#include "tests/support/SampleQdx.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/system/ChairConfigSlot.h"
#include "KivoCommon/system/System.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

// Slot numbers start at 1 and rows at 0, so a parameter value of 2 marks slotRow1 and a value of 5
// marks slotRow4.
TEST(ChairConfigurationDialog, MarksTheSlotInUseAndOffersItsButtons)
{
    KivoTest::sampleQdx();
    DialogScene scene;
    ASSERT_TRUE(scene.isReady());
    scene.state.accessLevel = 32;
    auto system = Kivo::System::create();
    for (int slot = 1; slot <= 8; ++slot)
        system->chairConfigs()->add(std::make_shared<Kivo::ChairConfigSlot>(
            slot, slot == 3 || slot == 7, QStringLiteral("Configuration %1").arg(slot)));
    auto set = KivoTest::populatedSet(KivoTest::sampleChairNapiTable());
    ASSERT_TRUE(set);
    // Kept for the whole test: changing this same parameter later plays the chair's switch to
    // another slot.
    auto selected = set->findParameter(Kivo::PId(118, 1, false));
    ASSERT_TRUE(selected);
    selected->setWordValue(Kivo::ScalarValue::fromDouble(2));
    // The slots and the parameter set are in place before the document is added and the dialog
    // opened, so the first view is already complete.
    system->setParameterSet(set);
    scene.engine.addDocument(system);

    // The dialog gets only the handle, so the document has to be known to the engine by now.
    QQuickItem* dialog = scene.show(QStringLiteral("chairconfig/ChairConfigurationDialog.qml"), {{"sysHandle", int(system->handle())}});
    ASSERT_NE(dialog, nullptr);
    scene.settle();
    EXPECT_EQ(dialog->property("defaultSlot").toInt(), 2);
    EXPECT_EQ(dialog->property("currentIndex").toInt(), 1) << "the slot in use is selected";
    QQuickItem* inUse = DialogScene::find(dialog, QStringLiteral("slotRow1"));
    ASSERT_NE(inUse, nullptr);
    // The row in use offers restoring and storing, but no loading.
    EXPECT_TRUE(DialogScene::find(inUse, QStringLiteral("restoreDefaultsButton"))->isVisible());
    EXPECT_TRUE(DialogScene::find(inUse, QStringLiteral("storeButton"))->isVisible());
    EXPECT_FALSE(DialogScene::find(inUse, QStringLiteral("loadButton"))->isVisible());
    const QImage shot = saveScreenshot(scene.window(), QStringLiteral("chair-configuration-dialog"));
    EXPECT_EQ(shot.size(), scene.window()->size() * scene.window()->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(scene.window());
    expectDialogButtonsFitTheirTexts(scene.window());
    EXPECT_TRUE(shownTexts(dialog).contains(qtTrId("gui.label.slot_empty")));

    // The chair switches slots: the mark follows.
    selected->setWordValue(Kivo::ScalarValue::fromDouble(5));
    // Nothing is reopened or reloaded here; the dialog has to notice the parameter's change
    // itself, which may take a moment, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->property("defaultSlot").toInt() == 5; }, 5000));
    EXPECT_TRUE(DialogScene::find(DialogScene::find(dialog, QStringLiteral("slotRow4")), QStringLiteral("defaultRing"))
                    ->isVisible());
}
