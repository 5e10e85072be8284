// The icons the system summary and the chair-configuration dialog show.
#include <QImage>

#include <gtest/gtest.h>

TEST(ChairViewsImages, EachIconIsThereWithItsSize)
{
    const struct
    {
        const char* resource;
        QSize size;
    } cases[] = {
        {":/gui/res/icons/i-param-error.png", {20, 20}},
        {":/gui/res/icons/i-firmware-update.png", {20, 20}},
        {":/gui/res/icons/i-configs-restore.png", {24, 24}},
        {":/gui/res/icons/i-configs-restore-disabled.png", {24, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resource);
        const QImage image(QString::fromLatin1(c.resource));
        // A null image means that the resource is missing or cannot be decoded. The assertion ends
        // the test there, and the trace names the icon; the size is compared only for an image
        // that loaded.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}
