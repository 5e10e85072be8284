// The document tabs in the main window over the fake engine: one tab per
// document, the neighbour chosen when the current tab closes, the hidden
// tabs' drop-down, the connection tab's return to the split page, and the
// tab width.
#include "tests/gui/window/MainWindowHarness.h"
#include "tests/gui/window/ShownTexts.h"
#include "tests/gui/window/ScreenshotCheck.h"

#include "KivoCommon/system/System.h"

#include <QAbstractItemModel>
#include <QDir>

#include <gtest/gtest.h>

namespace {

// Reads the tab titles in model order, finding the role by its name. The list stays empty when
// listModel is no item model, so a comparison fails instead of the test crashing.
QStringList titles(QObject* content)
{
    QStringList list;
    auto* model = qobject_cast<QAbstractItemModel*>(content->property("listModel").value<QObject*>());
    if (!model)
        return list;
    const int role = model->roleNames().key("title", -1);
    for (int row = 0; row < model->rowCount(); ++row)
        list << model->index(row, 0).data(role).toString();
    return list;
}

// All titles in one string, so a single comparison checks their number, order and wording, as in
// "Chair blue|+".
std::string tabs(QObject* content)
{
    return titles(content).join(QLatin1Char('|')).toStdString();
}

// The content must have a tabView, since its pointer is used without a check.
int currentIndex(QObject* content)
{
    return content->property("tabView").value<QObject*>()->property("currentIndex").toInt();
}

// Also 0 when the property is missing or no number; the tests expect 0 when no document is
// current.
uint currentHandle(QObject* content)
{
    return content->property("currentDocumentHandle").toUInt();
}

// The picture is measured in device pixels: a 1000 x 700 window at a ratio of 2 gives 2000 x 1400.
// The colour count catches a blank or nearly blank picture.
void expectShot(QQuickWindow* window, const char* name)
{
    const QImage shot = saveScreenshot(window, QLatin1String(name));
    EXPECT_EQ(shot.size(), window->size() * window->devicePixelRatio()) << name;
    EXPECT_GE(distinctColours(shot), 16) << name;
}

} // namespace

TEST(DocumentTabs, OneTabPerDocumentAndClosingTheCurrentSelectsItsLeftNeighbour)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    EXPECT_FALSE(main.content->property("tabBarShown").toBool()) << "the split page needs no tabs";
    const uint a = main.open(QStringLiteral("/configs/alpha.kci"));
    const uint b = main.open(QStringLiteral("/configs/beta.kci"));
    const uint c = main.open(QStringLiteral("/configs/gamma.kci"));
    EXPECT_EQ(tabs(main.content), "gui.tab.open_connection|alpha.kci|beta.kci|gamma.kci|+");
    EXPECT_TRUE(main.content->property("tabBarShown").toBool());
    // The document opened last is the current one.
    EXPECT_EQ(currentHandle(main.content), c);

    // The same document again only switches to its tab.
    emit main.io.documentOpened(b);
    // Still the connection tab, three files and "+"; beta stands at index 2.
    EXPECT_EQ(titles(main.content).size(), 5);
    EXPECT_EQ(currentIndex(main.content), 2);
    EXPECT_EQ(currentHandle(main.content), b);
    main.settle();
    expectShot(main.window, "document-tabs");
    expectNoRawIds(main.window);

    // Beta is current at index 2, so alpha at index 1 takes over, not gamma, which moves into
    // beta's old place.
    main.close(b);
    EXPECT_EQ(tabs(main.content), "gui.tab.open_connection|alpha.kci|gamma.kci|+");
    EXPECT_EQ(currentIndex(main.content), 1);
    EXPECT_EQ(currentHandle(main.content), a);
    // Closing another tab keeps the current one.
    main.close(c);
    EXPECT_EQ(currentHandle(main.content), a);
    // A handle nobody shows changes nothing.
    main.close(9999);
    EXPECT_EQ(tabs(main.content), "gui.tab.open_connection|alpha.kci|+");
    // The left neighbour of the last file is the connection tab, which has no document, so the
    // handle falls to 0 and the bar hides.
    main.close(a);
    EXPECT_EQ(currentIndex(main.content), 0);
    EXPECT_EQ(currentHandle(main.content), 0u);
    EXPECT_FALSE(main.content->property("tabBarShown").toBool());
}

TEST(DocumentTabs, NarrowTabsOverflowAndAHiddenOneComesToTheLastShownPlace)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    std::vector<uint> handles;
    for (int i = 0; i < 9; ++i)
        handles.push_back(main.open(QStringLiteral("/configs/chair-%1.kci").arg(i)));
    const int barWidth = main.item("tabBar")->width();
    // The numbers below are worked out from this width, so another layout ends the test here.
    ASSERT_EQ(barWidth, 974);
    // 11 pages: (974 - 100) / 11 is below the minimum, so 120 wide and
    // floor((974 - 150) / 120) = 6 shown.
    EXPECT_EQ(main.content->property("tabWidth").toInt(), 120);
    EXPECT_EQ(main.content->property("shownTabs").toInt(), 6);
    EXPECT_TRUE(main.content->property("dropDownShown").toBool());
    // The six shown tabs have the indices 0 to 5.
    EXPECT_FALSE(main.item("tab7")->isVisible());

    main.click(main.item("tabDropDown"));
    main.settle();
    expectShot(main.window, "document-tabs-dropdown");
    QMetaObject::invokeMethod(main.object("tabDropDownList"), "close");

    // Each new file came to the last shown place too; tab 8 is hidden now.
    const QStringList before = titles(main.content);
    MainWindowHarness::call(main.content, "setCurrentIndex", {8});
    EXPECT_EQ(currentIndex(main.content), 5);
    QStringList expected = before;
    // Entry 8 is taken out and put in at 5, so the old 5, 6 and 7 become 6, 7 and 8, while 9 and
    // "+" at 10 stay.
    expected.move(8, 5);
    EXPECT_EQ(tabs(main.content), expected.join(QLatin1Char('|')).toStdString()) << "the others move right";
    // The handle has to move along with the title, or the tab would show another file's document.
    EXPECT_EQ(main.engine.getSystem(currentHandle(main.content))->name(), before.at(8));
    // A shown tab is chosen in place.
    MainWindowHarness::call(main.content, "setCurrentIndex", {2});
    EXPECT_EQ(currentIndex(main.content), 2);
    EXPECT_EQ(tabs(main.content), expected.join(QLatin1Char('|')).toStdString());
    // The connection tab and the "+" tab cannot be moved.
    MainWindowHarness::call(main.content, "moveTab", {0, 3});
    MainWindowHarness::call(main.content, "moveTab", {3, 10});
    EXPECT_EQ(titles(main.content).front(), QStringLiteral("gui.tab.open_connection"));
    EXPECT_EQ(titles(main.content).back(), QStringLiteral("+"));

    // Fewer pages: the share, up to 200.
    for (int i = 0; i < 7; ++i)
        main.close(handles[i]);
    EXPECT_EQ(main.content->property("tabWidth").toInt(), std::min(200, std::max(120, (974 - 100) / 4)));
    EXPECT_FALSE(main.content->property("dropDownShown").toBool());
}

TEST(DocumentTabs, TheChairTakesTabZeroAndItsDisconnectionBringsBackTheSplitPage)
{
    MainWindowHarness main;
    ASSERT_TRUE(main.ready());
    // With an empty path and a name the document takes the connection tab's place, so there are
    // two tabs and not three.
    const uint chair = main.open(QString(), QStringLiteral("Chair blue"));
    EXPECT_EQ(tabs(main.content), "Chair blue|+");
    EXPECT_EQ(currentIndex(main.content), 0);
    EXPECT_EQ(currentHandle(main.content), chair);
    EXPECT_TRUE(main.content->property("tabBarShown").toBool());
    const uint file = main.open(QStringLiteral("/configs/spare.kci"));
    // Opening the file made its tab current, so the chair's tab is chosen again for the picture
    // and for the close below.
    MainWindowHarness::call(main.content, "setCurrentIndex", {0});
    main.settle();
    expectShot(main.window, "main-window-document-tab");
    expectNoRawIds(main.window);

    main.close(chair);
    EXPECT_EQ(tabs(main.content), "gui.tab.open_connection|spare.kci|+");
    EXPECT_NE(main.item("connectionOpenPane"), nullptr) << "the plain pane while files are open";
    EXPECT_EQ(main.item("splitPage"), nullptr);
    // The split page returns only with the last file gone; the chair's disconnection alone brought
    // the plain pane.
    main.close(file);
    main.settle(50);
    EXPECT_NE(main.item("splitPage"), nullptr);
    EXPECT_FALSE(main.content->property("tabBarShown").toBool());
    EXPECT_EQ(currentHandle(main.content), 0u);
}
