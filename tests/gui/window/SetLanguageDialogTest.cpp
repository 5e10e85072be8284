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

namespace {

QQuickItem* byName(QQuickItem* item, const QString& name)
{
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = byName(child, name))
            return found;
    return nullptr;
}

} // namespace

TEST(SetLanguageDialog, AChosenLanguageIsStoredByTheEngineAndTheDialogClosesAfterItsQuestion)
{
    QSettings().remove(QStringLiteral("language"));
    StudioRun run;
    ASSERT_TRUE(run.start());
    QQuickWindow* window = run.studio().window();
    QQuickItem* dialog = run.showItem(QStringLiteral("SetLanguageDialog.qml"));
    ASSERT_NE(dialog, nullptr);
    QQuickItem* combo = byName(dialog, QStringLiteral("languageCombo"));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->property("currentIndex").toInt(), 0);
    EXPECT_EQ(combo->property("model").toStringList(),
              (QStringList{qtTrId("gui.dialog.set_language.system_default"), QStringLiteral("Deutsch"),
                           QStringLiteral("English")}));
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, QStringLiteral("set-language-dialog"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);

    // Deutsch, OK: the engine stores it and asks whether to restart; "No".
    combo->setProperty("currentIndex", 1);
    QQuickItem* ok = byName(dialog, QStringLiteral("dialogButton0"));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    GuiIO* io = run.studio().io();
    ASSERT_TRUE(serveUntil([io] { return io->isQuestionPending(); }));
    EXPECT_EQ(QSettings().value(QStringLiteral("language")).toString(), QStringLiteral("de"));
    ASSERT_TRUE(serveUntil([&] { return run.top() && run.top() != dialog; }));
    EXPECT_EQ(run.lightbox()->property("depth").toInt(), 2) << "the question over the dialog";
    QQuickItem* no = byName(run.top(), QStringLiteral("dialogButton1"));
    ASSERT_NE(no, nullptr);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                      no->mapToScene(QPointF(no->width() / 2, no->height() / 2)).toPoint());
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }))
        << "the dialog closes once the question is gone";
    EXPECT_FALSE(io->isQuestionPending());
    QSettings().remove(QStringLiteral("language"));
}
