// "Find more" of the connection pane on the real engine with the simulated
// radio: a search the radio refuses shows the pane's own Bluetooth message
// (not the engine's text), and the next search, which the radio runs, ends
// without a message and keeps the chair's row.
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include "bluetooth/sim/SimBtKit.h"
#include "simulator/ChairRadioSetup.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

bool listShows(QQuickItem* list, const QString& address)
{
    QQuickItem* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content)
        return false;
    for (QQuickItem* child : content->childItems())
        if (child->isVisible()
            && child->property("deviceAddress").toString().compare(address, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Clicks the button until its action starts (a click in the first moments
// after the start can be lost, as a user would find and click again): true
// once a task result came or the light box shows.
bool clickUntilStarted(QQuickWindow* window, StudioRun& run, QQuickItem* button, const QueuedSignalSpy& ended)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        clickItem(window, button);
        if (serveUntil([&] { return !ended.isEmpty() || run.lightbox()->property("visible").toBool(); }, 1000))
            return true;
    }
    return false;
}

bool anyResult(const QueuedSignalSpy& ended, bool value)
{
    for (const QList<QVariant>& result : ended)
        if (result.value(0).toBool() == value)
            return true;
    return false;
}

} // namespace

TEST(DeviceListFindMore, ARefusedSearchShowsTheBluetoothMessageAndTheNextOneEndsQuietly)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    ASSERT_TRUE(run.start(options));
    QQuickWindow* main = run.studio().window();
    GuiIO* io = run.studio().io();
    const QString address = run.studio().radio()->chairAddress();
    QQuickItem* list = findItem(main->contentItem(), QStringLiteral("deviceList"));
    ASSERT_TRUE(serveUntil([&] { return listShows(list, address); }, 20000));
    QQuickItem* findMore = findItem(main->contentItem(), QStringLiteral("findMoreButton"));
    ASSERT_NE(findMore, nullptr);

    // The radio refuses the search. The program's own search at the start
    // may take that refusal instead (it shows nothing): then again.
    QueuedSignalSpy ended(io, &GuiIO::success);
    for (int attempt = 0; attempt < 3 && !anyResult(ended, false); ++attempt) {
        ASSERT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }, 20000));
        ended.clear();
        run.studio().radio()->simulated()->failNextDiscover(1);
        ASSERT_TRUE(clickUntilStarted(main, run, findMore, ended));
        ASSERT_TRUE(serveUntil([&] { return !ended.isEmpty(); }, 20000));
        serveUntil([&] { return anyResult(ended, false); }, 1000);
    }
    ASSERT_TRUE(anyResult(ended, false));
    QQuickItem* message = nullptr;
    ASSERT_TRUE(serveUntil([&] {
        message = run.top();
        return message && !message->property("message").toString().isEmpty();
    }, 5000));
    EXPECT_EQ(message->property("message").toString(),
              qtTrId("gui.status.failed_to_find_more_devices_check_bluetooth"));
    EXPECT_EQ(message->property("title").toString(), qtTrId("gui.title.error"));
    QTest::qWait(300);
    const QImage shot = saveScreenshot(main, QStringLiteral("device-list-search-failed"));
    EXPECT_EQ(shot.size(), main->size() * main->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    run.clearLightbox();

    // The next search runs: no message, and the chair is still listed.
    ended.clear();
    ASSERT_TRUE(clickUntilStarted(main, run, findMore, ended));
    ASSERT_TRUE(serveUntil([&] { return !ended.isEmpty(); }, 20000));
    EXPECT_FALSE(anyResult(ended, false)) << io->getErrorStr().toStdString();
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }, 5000));
    EXPECT_TRUE(listShows(list, address));
}
