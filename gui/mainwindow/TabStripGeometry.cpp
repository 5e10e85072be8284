/*
 * Computes tab widths and how many tabs fit, in whole pixels.
 */
#include "gui/mainwindow/TabStripGeometry.h"

#include <algorithm>

int TabStripGeometry::tabWidth(int barWidth, int pageCount)
{
    if (pageCount <= 0)
        return MaximumTabWidth;
    // A 1000 pixel bar gives 5 pages 180 each; 10 pages would get 90 and are raised to 120.
    return std::min(MaximumTabWidth, std::max(MinimumTabWidth, (barWidth - 2 * Spacing) / pageCount));
}

int TabStripGeometry::shownTabs(int barWidth, int pageCount)
{
    if (tabWidth(barWidth, pageCount) > MinimumTabWidth)
        return pageCount;
    // Those 10 pages have room for 850 / 120 = 7 tabs.
    const int room = std::max(0, (barWidth - 3 * Spacing) / MinimumTabWidth);
    return std::min(pageCount, room);
}
