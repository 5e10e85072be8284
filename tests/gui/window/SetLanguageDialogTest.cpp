/*
 * Drives the language dialog in the running program: checks how it opens, picks Deutsch, presses
 * OK and answers the following question with No. The choice must be in the settings while the
 * question is still open, so No does not decide whether it is stored. The dialog stays beneath the
 * question, and the light box must hide after the answer.
 */
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

TEST(SetLanguageDialog, AChosenLanguageIsStoredByTheEngineAndTheDialogClosesAfterItsQuestion)
{
    // With no stored language the combo is expected at index 0, the system default.
    QSettings().remove(QStringLiteral("language"));
    StudioRun run;
    ASSERT_TRUE(run.start());
    QQuickWindow* window = run.studio().window();
    QQuickItem* dialog = run.showItem(QStringLiteral("periphery/SetLanguageDialog.qml"));
    ASSERT_NE(dialog, nullptr);
    QQuickItem* combo = findItem(dialog, QStringLiteral("languageCombo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->property("currentIndex").toInt(), 0);
    EXPECT_EQ(combo->property("model").toStringList(),
              (QStringList{qtTrId("gui.dialog.set_language.system_default"), QStringLiteral("Deutsch"),
                           QStringLiteral("English")}));
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, QStringLiteral("set-language-dialog"));
    // The grab is in device pixels: at a ratio of 2, an 800 by 600 window gives 1600 by 1200.
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);
    expectDialogButtonsFitTheirTexts(window);

    // Deutsch, OK: the engine stores it and asks whether to restart; "No".
    combo->setProperty("currentIndex", 1);
    QQuickItem* ok = findItem(dialog, QStringLiteral("dialogButton0"));
    clickItem(window, ok);
    GuiIO* io = run.studio().io();
    ASSERT_TRUE(serveUntil([io] { return io->isQuestionPending(); }));
    EXPECT_EQ(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    // A pending question need not be on the light box yet; its button is looked up in the top
    // item, so wait until that is no longer the dialog.
    ASSERT_TRUE(serveUntil([&] { return run.top() && run.top() != dialog; }));
    EXPECT_EQ(run.lightbox()->property("depth").toInt(), 2) << "the question over the dialog";
    QQuickItem* no = findItem(run.top(), QStringLiteral("dialogButton1"));
    ASSERT_NE(no, nullptr);
    clickItem(window, no);
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }))
        << "the dialog closes once the question is gone";
    EXPECT_FALSE(io->isQuestionPending());
    QSettings().remove(QStringLiteral("language"));
}
