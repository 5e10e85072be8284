/*
 * Loads a fixed table of PNG images from the Qt resources built into the program and compares the
 * pixel size of each with the size noted beside its path. An image that is renamed or redrawn at
 * another size needs its row changed too.
 */
#include <QImage>

#include <gtest/gtest.h>

// The images of the device list and the home page, drawn by the build.
TEST(DevicesImages, EachImageOfTheDeviceListAndHomePageIsThereWithItsSize)
{
    struct Case
    {
        // A path starting with ":/" is the form QImage opens from the resources; the "qrc:" form
        // is for URLs.
        const char* resource;
        QSize size;
    };
    const Case cases[] = {
        {":/gui/res/icons/tag-oem.png", {20, 20}},
        {":/gui/res/icons/tag-dealer.png", {20, 20}},
        {":/gui/res/icons/tag-hvr.png", {20, 20}},
        {":/gui/res/icons/tag-unknown.png", {20, 20}},
        {":/gui/res/icons/i-info-driving.png", {40, 40}},
        {":/gui/res/icons/i-info-battery.png", {40, 40}},
        {":/gui/res/icons/i-info-no-active-events.png", {32, 32}},
        {":/gui/res/icons/i-recent-items-selected.png", {24, 24}},
        {":/gui/res/icons/i-ksk-search.png", {24, 24}},
        {":/gui/res/icons/i-ksk-search-disabled.png", {24, 24}},
        {":/gui/res/icons/uac.png", {16, 16}},
        {":/gui/res/icons/uac-disabled.png", {16, 16}},
        {":/gui/res/icons/i-program-diagnostics.png", {24, 24}},
        {":/gui/res/icons/i-program-diagnostics-disabled.png", {24, 24}},
        {":/gui/res/icons/i-wheelchair-selected.png", {16, 16}},
        {":/gui/res/icons/i-wheelchair-unselected.png", {16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        const QImage image(QString::fromLatin1(c.resource));
        // A missing or unreadable resource gives a null image and ends the test at that row, while
        // a wrong size is only noted and the loop goes on.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}
