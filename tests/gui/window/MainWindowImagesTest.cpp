/*
 * Loads the window's images from the built-in resources and compares their sizes. A file that is
 * missing or cannot be read gives a null image of size 0 by 0, so the one comparison covers
 * presence and size.
 */
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

TEST(MainWindowImages, TabAndToolbarIconsAreThereWithTheirSize)
{
    const char* tabIcons[] = {"i-wheelchair-selected", "i-wheelchair-unselected", "i-file-selected",
                              "i-file-unselected"};
    for (const char* name : tabIcons) {
        const QImage image(QStringLiteral(":/gui/res/icons/%1.png").arg(QLatin1String(name)));
        EXPECT_EQ(image.size(), QSize(16, 16)) << name;
    }
    // Toolbar buttons, each with its "-disabled" variant.
    const char* buttonIcons[] = {"i-chair-read",     "i-chair-write", "icon-unlock",          "i-configs-restore",
                                 "i-configs-manage", "i-file-save",   "i-chair-save-to-file", "i-file-close",
                                 "i-chair-disconnect"};
    for (const char* name : buttonIcons) {
        // The empty variant is the plain icon: "i-chair-read" is checked as i-chair-read.png and
        // as i-chair-read-disabled.png.
        for (const char* variant : {"", "-disabled"}) {
            const QImage image(QStringLiteral(":/gui/res/icons/%1%2.png").arg(QLatin1String(name), QLatin1String(variant)));
            EXPECT_EQ(image.size(), QSize(24, 24)) << name << variant;
        }
    }
    // The engineering-sample banner's tile, repeated along the window's foot.
    EXPECT_EQ(QImage(QStringLiteral(":/gui/res/eng-sample-stripes.png")).size(), QSize(40, 20));
}
