// Reordering the read chair's user functions in the second menu with the
// pointer, on the real engine and the simulated chair: refused in live
// edit, and in bulk edit one drop moves the function by one place.
#include "tests/support/QueuedSignalSpy.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"

#include "engine/state/GlobalState.h"
#include "simulator/ChairRadioSetup.h"

#include "KivoCommon/CommonDefs.h"

#include "engine/core/KivoEngine.h"
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

// The second menu's rows by name, in the list model's order.
QStringList namesOf(const QAbstractItemModel& rows)
{
    const int nameRole = rows.roleNames().key("name");
    QStringList names;
    for (int row = 0; row < rows.rowCount(); ++row)
        names << rows.index(row, 0).data(nameRole).toString();
    return names;
}

uint uidOf(const QAbstractItemModel& rows, const QString& name)
{
    const QHash<int, QByteArray> roles = rows.roleNames();
    for (int row = 0; row < rows.rowCount(); ++row)
        if (rows.index(row, 0).data(roles.key("name")).toString() == name)
            return rows.index(row, 0).data(roles.key("treeuid")).toUInt();
    return 0;
}

// Presses the row's centre, holds it for holdMs and moves the pointer down
// by dy in small steps, as a hand moves; returns where it ends.
QPoint pressHoldAndMove(QQuickWindow* window, QQuickItem* row, int holdMs, int dy)
{
    const QPoint from = row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint();
    // Pointed at first: a hover from elsewhere would read as a move of the press.
    QTest::mouseMove(window, from);
    QTest::qWait(20);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::qWait(holdMs);
    for (int moved = 5; moved <= dy; moved += 5) {
        QTest::mouseMove(window, from + QPoint(0, moved));
        QTest::qWait(10);
    }
    return from + QPoint(0, dy);
}

// Whatever the window posted to the engine thread before now has run there,
// and what that sent back to the window has been delivered.
bool roundTripToEngine(StudioApplication& studio)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::invokeMethod(studio.engine(), [done] { *done = true; }, Qt::QueuedConnection);
    if (!serveUntil([&] { return done->load(); }))
        return false;
    QCoreApplication::processEvents();
    return true;
}

} // namespace

TEST(ParameterTreeSecondMenuOnChair, AFunctionDropMovesItOnceInBulkEditAndNeverInLiveEdit)
{
    StudioRun run;
    StudioApplication::Options options = run.windowTestOptions();
    ASSERT_TRUE(run.start(options));
    StudioApplication& studio = run.studio();
    QQuickWindow* window = studio.window();
    window->resize(1280, 800);
    ASSERT_TRUE(serveUntil([&] { return window->contentItem()->size() == QSizeF(1280, 800); }));

    QueuedSignalSpy read(studio.io(), &GuiIO::documentRead);
    studio.io()->connect(studio.radio()->chairAddress());
    ASSERT_TRUE(serveUntil([&] { return !read.isEmpty() && studio.globalState()->connected(); }, 60000));
    QQuickItem* doc = nullptr;
    ASSERT_TRUE(serveUntil([&] { return (doc = findItem(window->contentItem(), QStringLiteral("documentWindow"))); }));
    QObject* controller = doc->property("parameterController").value<QObject*>();
    QObject* navigation = doc->property("navigation").value<QObject*>();
    QQuickItem* menuList = findItem(doc, QStringLiteral("menuList"));
    QQuickItem* second = findItem(doc, QStringLiteral("parameterTreeSecondMenu"));
    ASSERT_TRUE(controller && navigation && menuList && second);
    ASSERT_TRUE(serveUntil([&] { return navigation->property("menuUID").toUInt() != 0; }, 10000));

    // The functions menu.
    auto* menu = menuList->property("model").value<QAbstractItemModel*>();
    ASSERT_TRUE(menu);
    const QHash<int, QByteArray> menuRoles = menu->roleNames();
    uint functions = 0;
    for (int row = 0; row < menu->rowCount(); ++row)
        if (menu->index(row, 0).data(menuRoles.key("identifier")).toInt() == CommonDefs::MetaProfileId_Custom_Functions)
            functions = menu->index(row, 0).data(menuRoles.key("treeuid")).toUInt();
    ASSERT_NE(functions, 0u);
    QMetaObject::invokeMethod(controller, "setCurrentSelection", Q_ARG(QObject*, menu), Q_ARG(uint, functions));
    ASSERT_TRUE(serveUntil([&] { return second->property("hasContents").toBool() && second->width() == 240; }, 5000));
    auto* rows = second->property("submenuModel").value<QAbstractItemModel*>();
    ASSERT_TRUE(rows);
    const QStringList before = namesOf(*rows);
    const int first = before.indexOf(QStringLiteral("Drive 1"));
    ASSERT_GE(first, 0);
    ASSERT_EQ(before.value(first + 1), QStringLiteral("Drive 2"));
    auto draggedRow = [&] {
        return findItem(second, QStringLiteral("secondMenuRow_%1").arg(uidOf(*rows, QStringLiteral("Drive 1"))));
    };
    ASSERT_TRUE(draggedRow());

    // In live edit the row does not lift, and says why.
    if (studio.globalState()->state() != CommonDefs::ConnectionState_LiveUpdate)
        studio.io()->setLiveUpdate(true);
    ASSERT_TRUE(serveUntil([&] { return doc->property("liveEditMode").toBool(); }, 10000));
    // A pointer event of the display server's own between press and hold
    // ends the hold (as a hand that moves does): pressed again then.
    QPoint end = pressHoldAndMove(window, draggedRow(), 600, 60);
    for (int attempt = 0; attempt < 3 && second->property("dragRefusal").toString().isEmpty(); ++attempt) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QTest::qWait(100);
        end = pressHoldAndMove(window, draggedRow(), 600, 60);
    }
    EXPECT_EQ(second->property("dragItem").value<QObject*>(), nullptr);
    EXPECT_EQ(second->property("dragRefusal").toString(), qtTrId("gui.error.functionsandprofiles.operation.liveedit"));
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    ASSERT_TRUE(roundTripToEngine(studio));
    EXPECT_EQ(namesOf(*rows), before);

    // In bulk edit, Drive 1 dropped on the lower half of Drive 2 goes below it.
    studio.io()->setLiveUpdate(false);
    ASSERT_TRUE(serveUntil([&] { return doc->property("bulkEditMode").toBool(); }, 10000));
    end = pressHoldAndMove(window, draggedRow(), 600, 60);
    for (int attempt = 0; attempt < 3 && !second->property("dragItem").value<QObject*>(); ++attempt) {
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QTest::qWait(100);
        end = pressHoldAndMove(window, draggedRow(), 600, 60);
    }
    EXPECT_NE(second->property("dragItem").value<QObject*>(), nullptr) << "lifted";
    // The lifted row over the list, its new place framed.
    QTest::qWait(200);
    const QImage shot = saveScreenshot(window, QStringLiteral("second-menu-drag"));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio());
    EXPECT_GE(distinctColours(shot), 16);
    expectNoRawIds(window);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    QStringList after = before;
    after.move(first, first + 1);
    EXPECT_TRUE(serveUntil([&] { return namesOf(*rows) == after; }, 5000))
        << namesOf(*rows).join(QLatin1Char('|')).toStdString();
    // Executed once: a second run would have gone on (or failed) from the new order.
    ASSERT_TRUE(roundTripToEngine(studio));
    EXPECT_EQ(namesOf(*rows).join(QLatin1Char('|')), after.join(QLatin1Char('|')));
    EXPECT_EQ(second->property("dragItem").value<QObject*>(), nullptr);
    EXPECT_EQ(second->property("navTrans").value<QObject*>(), nullptr);
}
