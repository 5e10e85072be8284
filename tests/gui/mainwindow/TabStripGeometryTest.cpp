/*
 * Checks the tab width, a share of the bar held between 120 and 200, and how many tabs then fit
 * beside the drop-down.
 */
#include "gui/mainwindow/TabStripGeometry.h"

#include <gtest/gtest.h>

TEST(TabStripGeometry, WidthIsClampedShareAndNarrowTabsOverflowToTheDropDown)
{
    struct Case
    {
        int barWidth;
        int pages;
        int width;
        int shown;
    };
    // Shares are cut to whole pixels: 924 / 5 gives 184. With 580 and 4 pages the share is exactly
    // 120, so the overflow rule already applies and shows 430 / 120 = 3 tabs. Zero pages must not
    // divide.
    const Case cases[] = {
        // (w - 100) / n between 120 and 200.
        {1024, 3, 200, 3},
        {1024, 5, 184, 5},
        {1024, 7, 132, 7},
        // At the minimum: floor((w - 150) / 120) shown.
        {1024, 8, 120, 7},
        {1024, 20, 120, 7},
        {974, 9, 120, 6},
        {300, 2, 120, 1},
        {100, 3, 120, 0},
        // Exactly the minimum share is the minimum too.
        {580, 4, 120, 3},
        {0, 0, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.barWidth << " px, " << c.pages << " pages");
        EXPECT_EQ(TabStripGeometry::tabWidth(c.barWidth, c.pages), c.width);
        EXPECT_EQ(TabStripGeometry::shownTabs(c.barWidth, c.pages), c.shown);
    }
}
