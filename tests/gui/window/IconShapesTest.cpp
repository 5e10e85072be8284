// The icons of the side menu, the toolbars and the chair log: each meaning
// has a shape of its own (a letter on a coloured square, or one arrow for
// several actions, would read alike), and a disabled look is the same shape
// in grey.
#include <QColor>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads an icon from the built-in resources. The fixed format gives pixels with an alpha channel
// whatever the file holds. An unknown name yields a null image, which callers must rule out before
// taking its shape.
QImage iconImage(const QString& name)
{
    return QImage(QStringLiteral(":/gui/res/icons/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
}

// The icon's outline at 32 x 32: which pixels it covers.
std::vector<bool> shapeOf(const QImage& image)
{
    // Stretching to a fixed square gives every icon 1024 entries in the same order, so icons of
    // different sizes can be compared entry by entry. Smooth scaling leaves half-transparent
    // edges; an alpha above 127 counts as covered.
    const QImage scaled = image.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    std::vector<bool> covered;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            covered.push_back(qAlpha(scaled.pixel(x, y)) > 127);
    return covered;
}

// The part of the pixels covered in one outline but not in the other, from 0 for equal to 1 for
// opposite. Both lists must have the same length and must not be empty, since the first one's size
// bounds the loop and is the divisor.
double shareDiffering(const std::vector<bool>& a, const std::vector<bool>& b)
{
    int differing = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differing += a[i] != b[i] ? 1 : 0;
    return double(differing) / double(a.size());
}

} // namespace

TEST(IconShapes, EachMeaningOfTheMenusAndToolbarsHasAShapeOfItsOwn)
{
    const char* const names[] = {
        // side menu
        "nav-home", "nav-functions", "nav-chair-log", "nav-module", "nav-motion", "nav-position",
        // main toolbar
        "i-chair-read", "i-chair-write", "icon-unlock", "i-configs-restore", "i-configs-manage", "i-file-save",
        "i-chair-save-to-file", "i-file-close", "i-chair-disconnect",
        // second-menu toolbars
        "add-profile", "duplicate", "delete", "add-motion", "add-module",
        // chair log and summaries
        "i-reset-stats", "i-firmware-update", "i-program-diagnostics",
    };
    std::vector<std::vector<bool>> shapes;
    for (const char* name : names) {
        const QImage image = iconImage(QLatin1String(name));
        // Stopping at a missing icon also keeps shapes and names in step, as the messages below
        // use one index for both.
        ASSERT_FALSE(image.isNull()) << name;
        shapes.push_back(shapeOf(image));
    }
    // Starting at i + 1 takes each pair once and never an icon with itself, which would differ by
    // 0. The 23 names make 253 pairs.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            EXPECT_GT(shareDiffering(shapes[i], shapes[j]), 0.03) << names[i] << " and " << names[j] << " look alike";
}

TEST(IconShapes, TheSeatingMotionsAndTheUtilitySymbolsEachHaveAShapeOfTheirOwn)
{
    // Icons are compared within their own group only; a seating icon may resemble a utility symbol
    // without failing the test.
    const std::vector<std::vector<QString>> groups = {
        {QStringLiteral("icon-seating-tilt-light-pc"), QStringLiteral("icon-seating-recline-light-pc"),
         QStringLiteral("icon-seating-elevate-light-pc"), QStringLiteral("icon-seating-leftleg-light-pc"),
         QStringLiteral("icon-seating-rightleg-light-pc"), QStringLiteral("icon-seating-bothlegs-light-pc"),
         QStringLiteral("icon-seating-stand-light-pc"), QStringLiteral("icon-seating-headrest-light-pc"),
         QStringLiteral("icon-seating-lateraltilt-light-pc"), QStringLiteral("icon-seating-flat-light-pc")},
        {QStringLiteral("i-util-arrow-left"), QStringLiteral("i-util-momentary-left"), QStringLiteral("i-util-latched-left"),
         QStringLiteral("i-util-left-turn"), QStringLiteral("i-util-previous"), QStringLiteral("i-util-arrow-forward"),
         QStringLiteral("i-util-momentary-up"), QStringLiteral("i-util-latched-up"), QStringLiteral("i-util-horn"),
         QStringLiteral("i-util-hazard-lights"), QStringLiteral("i-util-light"), QStringLiteral("i-util-home")},
    };
    for (const std::vector<QString>& names : groups) {
        std::vector<std::vector<bool>> shapes;
        for (const QString& name : names) {
            const QImage image = iconImage(name);
            ASSERT_FALSE(image.isNull()) << name.toStdString();
            shapes.push_back(shapeOf(image));
        }
        for (std::size_t i = 0; i < shapes.size(); ++i)
            for (std::size_t j = i + 1; j < shapes.size(); ++j)
                EXPECT_GT(shareDiffering(shapes[i], shapes[j]), 0.03)
                    << names[i].toStdString() << " and " << names[j].toStdString() << " look alike";
    }
}

// Relies on the naming rule that the disabled icon is the enabled one's name with "-disabled"
// added. It checks the outline first and then the colour of every visible pixel.
TEST(IconShapes, ADisabledLookIsTheSameShapeInGrey)
{
    for (const char* name : {"i-chair-read", "icon-unlock", "i-reset-stats", "delete", "add-module"}) {
        SCOPED_TRACE(name);
        const QImage enabled = iconImage(QLatin1String(name));
        const QImage disabled = iconImage(QLatin1String(name) + QStringLiteral("-disabled"));
        ASSERT_FALSE(enabled.isNull());
        ASSERT_FALSE(disabled.isNull());
        // The sizes need a check of their own, because shapeOf scales both images to the same
        // square and would hide a difference.
        ASSERT_EQ(enabled.size(), disabled.size());
        // Allows up to 10 differing pixels of 1024, for small changes at the edges; 11 would be
        // 0.0107.
        EXPECT_LT(shareDiffering(shapeOf(enabled), shapeOf(disabled)), 0.01);
        for (int y = 0; y < disabled.height(); ++y)
            for (int x = 0; x < disabled.width(); ++x) {
                const QRgb pixel = disabled.pixel(x, y);
                // Fully transparent pixels may hold any colour, since none of it is seen.
                if (qAlpha(pixel) > 0) {
                    // Grey means equal red, green and blue. ASSERT stops at the first coloured
                    // pixel, so a wrong icon gives one message and not hundreds.
                    ASSERT_EQ(qRed(pixel), qGreen(pixel)) << x << "," << y;
                    ASSERT_EQ(qGreen(pixel), qBlue(pixel)) << x << "," << y;
                }
            }
    }
}
