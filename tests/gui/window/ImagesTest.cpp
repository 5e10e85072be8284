/*
 * Loads images from the built-in resources and holds them against a table of exact sizes, then has
 * StudioApplication paint the splash and compares it with the bare image pixel by pixel. The first
 * test catches a missing or wrongly sized file, the second a wrong choice of scale or a version
 * text in the wrong place. Painting goes through QPixmap, which needs a running QGuiApplication.
 * The painted splash is also saved for viewing.
 */
#include "gui/startup/StudioApplication.h"

#include <QDir>
#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

TEST(GeneratedImages, EachNamedImageIsThereWithItsSize)
{
    struct Case
    {
        const char* resource;
        QSize size;
    };
    // Sizes are in the file's own pixels. The larger splashes are exact multiples of 640 x 560, so
    // the @3x one is 1920 x 1680. A strip's width is written as frame width times frame count: 60
    // * 100 is one image 6000 pixels wide.
    const Case cases[] = {
        {":/gui/res/splash.png", {640, 560}},
        {":/gui/res/splash@2x.png", {1280, 1120}},
        {":/gui/res/splash@3x.png", {1920, 1680}},
        {":/gui/res/icons/i-dialog-ok.png", {32, 32}},
        {":/gui/res/icons/i-dialog-info.png", {32, 32}},
        {":/gui/res/icons/i-dialog-warning.png", {32, 32}},
        {":/gui/res/icons/i-dialog-query.png", {32, 32}},
        {":/gui/res/icons/i-wheelchair.png", {32, 32}},
        {":/gui/res/icons/i-param-bool-on.png", {12, 12}},
        {":/gui/res/icons/i-param-bool-off.png", {12, 12}},
        {":/gui/res/icons/i-param-enum-arrow.png", {12, 12}},
        {":/gui/res/icons/i-param-enum-arrow-hover.png", {12, 12}},
        {":/gui/res/icons/i-param-enum-arrow-disabled.png", {12, 12}},
        {":/gui/res/icons/i-filter-search.png", {16, 16}},
        {":/gui/res/icons/i-filter-clear.png", {16, 16}},
        {":/gui/res/icons/i-file-open.png", {24, 24}},
        {":/gui/res/icons/i-recent-items.png", {24, 24}},
        {":/gui/res/icons/i-recent-items-selected.png", {24, 24}},
        {":/gui/res/icons/i-favorite-items.png", {24, 24}},
        {":/gui/res/icons/i-favorite-items-selected.png", {24, 24}},
        {":/gui/res/icons/i-favorite-mark-selected.png", {24, 24}},
        {":/gui/res/icons/i-favorite-mark-unselected.png", {24, 24}},
        {":/gui/res/icons/i-chair-read.png", {24, 24}},
        {":/gui/res/icons/i-chair-read-disabled.png", {24, 24}},
        // Sprite strips: frames side by side.
        {":/gui/res/sprites/i-loading-wave.png", {60 * 100, 30}},
        {":/gui/res/sprites/i-connection-liveedit.png", {30 * 120, 30}},
        {":/gui/res/sprites/i-connection-bulkedit.png", {30 * 120, 30}},
        {":/gui/res/sprites/i-connection-searching.png", {30 * 120, 30}},
        {":/gui/res/sprites/i-connection-notconnected.png", {30, 30}},
        {":/gui/res/sprites/i-connection-transition.png", {30 * 30, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resource);
        const QImage image(QString::fromLatin1(c.resource));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}

TEST(GeneratedImages, SplashPicksItsScaleAndCarriesTheVersion)
{
    struct Case
    {
        qreal ratio;
        int width;
    };
    // A ratio between two scales takes the next larger image, so 1.5 uses the 1280 one and 2.5 the
    // 1920 one; the splash is then shrunk, not blown up.
    for (const Case c : {Case{1.0, 640}, Case{1.5, 1280}, Case{2.0, 1280}, Case{2.5, 1920}})
        EXPECT_EQ(StudioApplication::splashPixmap(c.ratio).width(), c.width) << c.ratio;

    const QImage plain(QStringLiteral(":/gui/res/splash.png"));
    // Both images need the same pixel format, or a mere conversion could count as a change.
    const QImage painted = StudioApplication::splashPixmap(1.0).toImage().convertToFormat(plain.format());
    // The version text sits on its baseline at (133, 512): only there does
    // the painted splash differ from the image.
    int changedNearBaseline = 0;
    int changedElsewhere = 0;
    // Every pixel that differs is counted inside or outside the text's box. The box covers rows
    // 495 to 516, which leaves four rows below the baseline at 512 for descenders.
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (plain.pixel(x, y) != painted.pixel(x, y))
                ++(QRect(130, 495, 120, 22).contains(x, y) ? changedNearBaseline : changedElsewhere);
    // More than 20 changed pixels shows that a text was drawn, without tying the test to a font or
    // a version number.
    EXPECT_GT(changedNearBaseline, 20);
    EXPECT_EQ(changedElsewhere, 0);
    // The folder may not exist yet, and QImage::save does not create it.
    QDir().mkpath(QStringLiteral(KIVO_SCREENSHOT_DIR));
    painted.save(QDir(QStringLiteral(KIVO_SCREENSHOT_DIR)).absoluteFilePath(QStringLiteral("splash.png")));
    QSet<QRgb> colours;
    // Every fourth pixel in both directions is enough to tell a real picture from a flat one.
    for (int y = 0; y < painted.height(); y += 4)
        for (int x = 0; x < painted.width(); x += 4)
            colours.insert(painted.pixel(x, y));
    EXPECT_GE(colours.size(), 16);
}
