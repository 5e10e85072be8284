// The menu of a device row on the real engine with the simulated chair over
// the simulated radio: the right button opens it on the chair's row, and
// each entry does its own: rename asks for the name, re-pair pairs the key
// again and keeps its row, forget unpairs it and takes the row away.
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include "simulator/ChairRadioSetup.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QQuickItem* rowOfAddress(QQuickItem* list, const QString& address)
{
    QQuickItem* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    if (!content)
        return nullptr;
    for (QQuickItem* child : content->childItems())
        if (child->isVisible()
            && child->property("deviceAddress").toString().compare(address, Qt::CaseInsensitive) == 0)
            return child;
    return nullptr;
}

// Opens the row's menu with the right button and clicks the entry.
bool chooseFromMenu(QQuickWindow* window, QQuickItem* row, const QString& entry)
{
    QObject* menu = row->findChild<QObject*>(QStringLiteral("deviceMenu"));
    if (!menu)
        return false;
    QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier,
                      row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    if (!serveUntil([menu] { return menu->property("opened").toBool(); }, 3000))
        return false;
    QQuickItem* item = findItem(window->contentItem(), entry);
    if (!item || !item->isVisible())
        return false;
    clickItem(window, item);
    return serveUntil([menu] { return !menu->property("visible").toBool(); }, 3000);
}

} // namespace

TEST(DeviceListRowMenu, RenameAsksForTheNameRepairKeepsTheRowAndForgetRemovesIt)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    ASSERT_TRUE(run.start(options));
    QQuickWindow* main = run.studio().window();
    GuiIO* io = run.studio().io();
    const QString address = run.studio().radio()->chairAddress();
    QQuickItem* list = findItem(main->contentItem(), QStringLiteral("deviceList"));
    ASSERT_NE(list, nullptr);
    QQuickItem* row = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (row = rowOfAddress(list, address)) != nullptr; }, 20000));
    const QString name = row->property("deviceName").toString();
    QTest::qWait(300);

    // Rename: the friendly-name dialog of this row's key and name.
    ASSERT_TRUE(chooseFromMenu(main, row, QStringLiteral("deviceMenuRename")));
    QQuickItem* dialog = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (dialog = run.top()) != nullptr; }, 5000));
    EXPECT_EQ(dialog->property("macAddress").toString(), address);
    EXPECT_EQ(dialog->property("oldFriendlyName").toString(), name);
    run.clearLightbox();

    // Re-pair: the engine pairs the key again; its row stays.
    QueuedSignalSpy ended(io, &GuiIO::success);
    ASSERT_TRUE(serveUntil([&] { return (row = rowOfAddress(list, address)) != nullptr; }, 5000));
    ASSERT_TRUE(chooseFromMenu(main, row, QStringLiteral("deviceMenuRepair")));
    ASSERT_TRUE(serveUntil([&] { return !ended.isEmpty(); }, 20000));
    EXPECT_TRUE(ended.last().at(0).toBool()) << io->getErrorStr().toStdString();
    EXPECT_TRUE(serveUntil([&] { return !run.lightbox()->property("visible").toBool(); }, 5000));
    EXPECT_NE(rowOfAddress(list, address), nullptr);

    // Forget: the key is unpaired and its row goes.
    ended.clear();
    ASSERT_TRUE(serveUntil([&] { return (row = rowOfAddress(list, address)) != nullptr; }, 5000));
    ASSERT_TRUE(chooseFromMenu(main, row, QStringLiteral("deviceMenuForget")));
    ASSERT_TRUE(serveUntil([&] { return !ended.isEmpty(); }, 20000));
    EXPECT_TRUE(ended.last().at(0).toBool()) << io->getErrorStr().toStdString();
    EXPECT_TRUE(serveUntil([&] { return rowOfAddress(list, address) == nullptr; }, 5000));
}
