/*
 * Checks how the benchmark page's text fields become numbers and how measured times become short
 * texts. Input that can't be read falls back to a given placeholder, and a figure that can't be
 * given becomes an empty text.
 */
#include "gui/mainwindow/BenchmarkFigures.h"

#include <gtest/gtest.h>

#include <limits>

TEST(BenchmarkFigures, EmptyOrUnreadableFieldsCountAsTheirPlaceholder)
{
    EXPECT_EQ(BenchmarkFigures::fieldValue(QString(), 1), 1u);
    EXPECT_EQ(BenchmarkFigures::fieldValue(QStringLiteral("  "), 0), 0u);
    EXPECT_EQ(BenchmarkFigures::fieldValue(QStringLiteral("x"), 1), 1u);
    // The field holds an unsigned count, so a negative number is treated as unreadable rather than
    // wrapped to a huge one.
    EXPECT_EQ(BenchmarkFigures::fieldValue(QStringLiteral("-4"), 1), 1u);
    EXPECT_EQ(BenchmarkFigures::fieldValue(QStringLiteral(" 512 "), 1), 512u);
}

TEST(BenchmarkFigures, FiguresHaveThreeSignificantDigitsWithoutExponent)
{
    struct Case
    {
        double value;
        const char* text;
    };
    // The decimals follow from the rounded value: 9.996 rounds up to 10 and is shown as 10.0, not
    // 10.00.
    const Case cases[] = {
        {1.23456, "1.23"}, {0.0012345, "0.00123"}, {123456.0, "123000"}, {9.996, "10.0"},
        {99.96, "100"},    {0.5, "0.500"},         {0.0, "0"},           {-2.718, "-2.72"},
        {std::numeric_limits<double>::infinity(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BenchmarkFigures::significant3(c.value).toStdString(), c.text) << c.value;
}

TEST(BenchmarkFigures, TotalInSecondsAndBandwidthFromTheFields)
{
    EXPECT_EQ(BenchmarkFigures::totalSeconds(1234.0).toStdString(), "1.23");
    // 100 round trips of 512 bytes in 2.5 s: 20.48 bytes per millisecond.
    EXPECT_EQ(BenchmarkFigures::bandwidth(512, 100, 2500.0).toStdString(), "20.5");
    EXPECT_EQ(BenchmarkFigures::bandwidth(512, 100, 0.0).toStdString(), "") << "nothing measured";
}
