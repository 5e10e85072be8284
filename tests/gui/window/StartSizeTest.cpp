// What a dealer sees at the program's start size (1024 x 750): the real
// program on the simulated chair, its menus, tabs and pages laid out inside
// the window, no text elided where the widest fits, nothing drawn over
// another, with a screenshot of each view.
#include "tests/gui/window/StudioRun.h"
#include "tests/gui/window/ScreenshotCheck.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/WindowTestSupport.h"

#include "gui/bridge/GuiIO.h"
#include "gui/startup/StudioApplication.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>

#include <gtest/gtest.h>

namespace {

QRectF sceneRect(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// The visible text item showing exactly that text, or null.
QQuickItem* visibleText(QQuickItem* item, const QString& text)
{
    if (!item->isVisible())
        return nullptr;
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = visibleText(child, text))
            return found;
    return nullptr;
}

void collectNamed(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    if (item->objectName() == name && item->isVisible())
        found << item;
    for (QQuickItem* child : item->childItems())
        collectNamed(child, name, found);
}

void expectShot(QQuickWindow* window, const QString& name)
{
    QTest::qWait(300);
    const QImage shot = saveScreenshot(window, name);
    EXPECT_EQ(shot.size(), QSize(1024, 750) * window->devicePixelRatio()) << name.toStdString();
    EXPECT_GE(distinctColours(shot), 16);
}

// Opens a menu of the bar by its title and gives its entries' cut texts.
QStringList cutEntriesOf(QQuickWindow* window, const QString& menu)
{
    QObject* popup = window->findChild<QObject*>(menu);
    QQuickItem* title = findVisibleItem(window->contentItem(), menu + QStringLiteral("Title"));
    if (!popup || !title)
        return {QStringLiteral("no menu ") + menu};
    // A press just after a popup closed may only end that popup.
    for (int attempt = 0; attempt < 3 && !popup->property("opened").toBool(); ++attempt) {
        clickItem(window, title);
        serveUntil([popup] { return popup->property("opened").toBool(); }, 1000);
    }
    if (!popup->property("opened").toBool())
        return {QStringLiteral("never opened ") + menu};
    QTest::qWait(100);
    return cutTexts(popup->property("contentItem").value<QQuickItem*>());
}

// Closes the open menu as the user does (Escape); its title is no longer
// highlighted then.
void closeMenu(QQuickWindow* window, const QString& menu)
{
    QObject* popup = window->findChild<QObject*>(menu);
    QTest::keyClick(window, Qt::Key_Escape);
    serveUntil([popup] { return !popup->property("visible").toBool(); }, 2000);
    QMetaObject::invokeMethod(popup, "close");
    serveUntil([popup] { return !popup->property("visible").toBool(); }, 2000);
    QTest::qWait(100);
    QQuickItem* title = findVisibleItem(window->contentItem(), menu + QStringLiteral("Title"));
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(title->property("highlighted").toBool()) << menu.toStdString() << " stays highlighted";
}

} // namespace

TEST(StartSize, TheChairsViewsFitTheWindowAtTheStartSize)
{
    StudioRun run;
    ASSERT_TRUE(run.start());
    StudioApplication& studio = run.studio();
    QQuickWindow* window = studio.window();
    window->resize(1024, 750);
    ASSERT_TRUE(serveUntil([&] { return window->contentItem()->size() == QSizeF(1024, 750); }));
    QQuickItem* root = window->contentItem();

    // The device list: the first tab's title whole.
    QQuickItem* tabTitle = findVisibleItem(root, QStringLiteral("connectionTabTitle"));
    ASSERT_NE(tabTitle, nullptr);
    EXPECT_FALSE(tabTitle->property("truncated").toBool()) << tabTitle->property("text").toString().toStdString();
    EXPECT_GE(tabTitle->width() + 0.5, tabTitle->property("implicitWidth").toReal());
    QQuickItem* fileTabTitle = findVisibleItem(root, QStringLiteral("fileTabTitle"));
    ASSERT_NE(fileTabTitle, nullptr);
    EXPECT_FALSE(fileTabTitle->property("truncated").toBool()) << fileTabTitle->property("text").toString().toStdString();
    // Both filter fields of the start page are the one search field.
    for (const char* name : {"devicesFilterBox", "filesFilterBox"}) {
        QQuickItem* box = findVisibleItem(root, QLatin1String(name));
        ASSERT_NE(box, nullptr) << name;
        EXPECT_TRUE(QByteArray(box->metaObject()->className()).startsWith("TextFilterBox")) << name;
    }
    expectShot(window, QStringLiteral("start-size-device-list"));

    ASSERT_TRUE(run.connectAndRead());
    ASSERT_TRUE(serveUntil([&] { return findVisibleItem(root, QStringLiteral("homePageConnection")); }, 10000));
    QTest::qWait(500);
    QQuickItem* home = findVisibleItem(root, QStringLiteral("homePageConnection"));
    // Both columns inside the window; what is below the fold has a bar.
    for (const char* name : {"systemNameField", "programNameField", "homeSystemSummaryButton",
                             "homeLiveDiagnosticsButton", "homeStats"}) {
        QQuickItem* item = findVisibleItem(home, QLatin1String(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_LE(sceneRect(item).right(), sceneRect(home).right() + 0.5) << name;
    }
    EXPECT_LE(home->property("contentWidth").toReal(), home->width() + 0.5);
    if (home->property("contentHeight").toReal() > home->height()) {
        QQuickItem* bar = findItem(home, QStringLiteral("homeScrollBar"));
        ASSERT_NE(bar, nullptr) << "content below the fold without a scroll bar";
        EXPECT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->property("policy").toInt(), 2);
    }
    // Every text whole and within the page's width (below the fold scrolls).
    const QRectF columns(sceneRect(home).left(), -1e6, home->width(), 2e6);
    EXPECT_EQ(cutTexts(home, columns).join(QStringLiteral(" | ")).toStdString(), "");
    expectShot(window, QStringLiteral("start-size-home"));

    // The chair log: each statistics group's header, wrapped as it needs,
    // ends above the group's first row.
    QQuickItem* chairLog = visibleText(root, qtTrId("gui.menu_name.chair_log"));
    if (!chairLog) {
        ADD_FAILURE() << "no chair log entry";
    } else {
        clickItem(window, chairLog);
        ASSERT_TRUE(serveUntil([&] { return findVisibleItem(root, QStringLiteral("statsSection")); }, 10000));
        // At the start size and at the minimum width, where the tracking
        // text takes two lines.
        for (const int width : {1024, 974}) {
            SCOPED_TRACE(width);
            window->resize(width, 750);
            ASSERT_TRUE(serveUntil([&] { return window->contentItem()->width() == width; }));
            QTest::qWait(500);
            QList<QQuickItem*> sections;
            collectNamed(root, QStringLiteral("statsSection"), sections);
            ASSERT_FALSE(sections.isEmpty());
            for (QQuickItem* section : sections) {
                QQuickItem* tracking = findItem(section, QStringLiteral("statsTracking"));
                ASSERT_NE(tracking, nullptr);
                EXPECT_LE(sceneRect(tracking).bottom(), sceneRect(section).bottom())
                    << tracking->property("text").toString().toStdString();
            }
        }
        window->resize(1024, 750);
        ASSERT_TRUE(serveUntil([&] { return window->contentItem()->width() == 1024; }));
        expectShot(window, QStringLiteral("start-size-chair-log"));
    }

    // Every menu of the bar as wide as its widest entry.
    for (const char* menu : {"fileMenu", "editMenu", "calibrateMenu", "chairMenu", "viewMenu", "helpMenu"}) {
        if (!window->findChild<QObject*>(QLatin1String(menu)))
            continue;
        EXPECT_EQ(cutEntriesOf(window, QLatin1String(menu)).join(QStringLiteral(" | ")).toStdString(), "") << menu;
        expectShot(window, QStringLiteral("start-size-menu-%1").arg(QLatin1String(menu)));
        closeMenu(window, QLatin1String(menu));
    }
}
