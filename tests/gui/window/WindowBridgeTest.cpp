#include "tests/gui/FakeKivoEngine.h"

#include "gui/bridge/EngineWiring.h"
#include "gui/bridge/GuiIO.h"
#include "gui/platform/TaskbarProgress.h"
#include "gui/platform/WindowCloseGuard.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowBridge, BeforeAWindowTheAlertsAndTheCloseButtonDoNothing)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    io.disableCloseButton(true);
    emit io.showMessage(CommonDefs::DialogType_Info, "t", "m");
    EXPECT_EQ(io.taskbarProgress(), nullptr);
    EXPECT_EQ(io.closeGuard(), nullptr);
}

TEST(WindowBridge, TaskbarFollowsTheTaskAndTheCloseButtonFollowsTheDialogHost)
{
    FakeKivoEngine engine;
    GuiIO io(&engine, nullptr, nullptr, nullptr);
    EngineWiring::connectAll(&engine, &io);
    QWindow window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    io.setWindow(&window);
    TaskbarProgress* bar = io.taskbarProgress();
    ASSERT_NE(bar, nullptr);

    emit engine.progressStart("spin", Spinner);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 0) << "a spinner is an indeterminate bar";
    emit engine.progressStart("bar", Progress);
    emit engine.progressUpdate(42, -2, "bar");
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_EQ(bar->value(), 42);
    const int alertsBefore = bar->alertCount();
    emit engine.taskFinished(true, QVariant(), 0, QString(), QVariant(), "read");
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->alertCount(), alertsBefore + 1);
    emit io.showInput(InputType_SaveFile);
    EXPECT_EQ(bar->alertCount(), alertsBefore + 2);

    io.disableCloseButton(true);
    window.close();
    EXPECT_TRUE(window.isVisible()) << "closing is refused while a dialog shows";
    EXPECT_EQ(io.closeGuard()->refusedCount(), 1);
    io.disableCloseButton(false);
    window.close();
    EXPECT_FALSE(window.isVisible());
}
