/*
 * Checks that the icons of the tuning views are built into the program's resources, can be decoded
 * and have the expected pixel sizes.
 */
#include <QImage>
#include <QSize>

#include <gtest/gtest.h>

TEST(GeneratedImages, TheTuningViewsImagesAreThereWithTheirSizes)
{
    const struct
    {
        const char* resource;
        QSize size;
    } cases[] = {
        {":/gui/res/icons/pc-arrow-noinput.png", {24, 24}},
        {":/gui/res/icons/pc-arrow-sip-soft.png", {24, 24}},
        {":/gui/res/icons/pc-arrow-sip-hard.png", {24, 24}},
        {":/gui/res/icons/pc-arrow-puff-soft.png", {24, 24}},
        {":/gui/res/icons/pc-arrow-puff-hard.png", {24, 24}},
        {":/gui/res/icons/i-gyrocal-rpm-left.png", {32, 32}},
        {":/gui/res/icons/i-gyrocal-rpm-right.png", {32, 32}},
        {":/gui/res/icons/i-gyrocal-steps.png", {32, 32}},
        {":/gui/res/icons/i-gyrocal-step1.png", {32, 32}},
        {":/gui/res/icons/i-gyrocal-step2.png", {32, 32}},
        {":/gui/res/icons/i-gyrocal-step3.png", {32, 32}},
    };
    for (const auto& c : cases) {
        // Adds the resource path to a failure message, since the assertions below are the same for
        // each image.
        SCOPED_TRACE(c.resource);
        const QImage image(QString::fromLatin1(c.resource));
        // A missing image ends the test here, while a wrong size is noted and the loop goes on.
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
    }
}
