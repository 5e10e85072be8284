#include "KivoCommon/VersionList.h"

#include <gtest/gtest.h>

TEST(VersionList, MakersGiveTheElementsInOrder)
{
    EXPECT_EQ(makeVersionList(7, 3, 1, 4), (VersionList{7, 3, 1, 4}));
    EXPECT_EQ(toVersionList({2, 0, 5}), (VersionList{2, 0, 5}));
    EXPECT_EQ(toVersionList({}), VersionList{});
    EXPECT_EQ(zeroVersionList(), (VersionList{0, 0, 0, 0}));
}

TEST(VersionList, ParseSplitsAtEveryDotAndReadsNonNumbersAsZero)
{
    struct Case
    {
        const char* text;
        VersionList expected;
    };
    const Case cases[] = {
        {"", {0}},
        {"7.3.1", {7, 3, 1}},
        {"7..1", {7, 0, 1}},
        {"a.2", {0, 2}},
        {"7.3.1.", {7, 3, 1, 0}},
        {"12.034", {12, 34}}, // base 10, not octal
        {"0x10.1", {0, 1}},
        {"-1.2", {-1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseVersionList(QString::fromLatin1(c.text)), c.expected);
    }
}

TEST(VersionList, ComparisonsLookOnlyAtTheCommonPrefix)
{
    struct Case
    {
        VersionList a;
        VersionList b;
        bool greater, less, lessOrEqual, greaterOrEqual, equal;
    };
    const Case cases[] = {
        {{7, 3, 2}, {7, 3, 1}, true, false, false, true, false},
        {{7, 3, 1}, {7, 3, 2}, false, true, true, false, false},
        {{7, 3, 1, 4}, {7, 3, 1}, false, false, true, true, false},
        {{7, 3, 1}, {7, 3, 1, 4}, false, false, true, true, false},
        {{3, 4}, {3, 4, 2, 0}, false, false, true, true, false},
        {{7, 3, 1}, {7, 3, 1}, false, false, true, true, true},
        {{8}, {7, 9, 9}, true, false, false, true, false},
        {{}, {1}, false, false, true, true, false},
        {{}, {}, false, false, true, true, true},
        {{0, -1}, {0, 0}, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(versionListToString(c.a, 9).toStdString() + " vs " + versionListToString(c.b, 9).toStdString());
        EXPECT_EQ(versionListGreater(c.a, c.b), c.greater);
        EXPECT_EQ(versionListLess(c.a, c.b), c.less);
        EXPECT_EQ(versionListLessOrEqual(c.a, c.b), c.lessOrEqual);
        EXPECT_EQ(versionListGreaterOrEqual(c.a, c.b), c.greaterOrEqual);
        EXPECT_EQ(versionListEqual(c.a, c.b), c.equal);
    }
}

TEST(VersionList, NewerDataDirectoryDatabaseOnlyWhenAnElementIsGreater)
{
    // The copy in the data directory wins only when strictly newer over the
    // common length; an extra build number does not make it newer.
    EXPECT_FALSE(versionListGreater(parseVersionList(QStringLiteral("7.3.1.4")), parseVersionList(QStringLiteral("7.3.1"))));
    EXPECT_TRUE(versionListGreater(parseVersionList(QStringLiteral("7.4")), parseVersionList(QStringLiteral("7.3.1"))));
    EXPECT_FALSE(versionListGreater(zeroVersionList(), parseVersionList(QStringLiteral("7.3.1"))));
}

TEST(VersionList, IsZeroWhenNoElementIsPositive)
{
    EXPECT_TRUE(versionListIsZero({}));
    EXPECT_TRUE(versionListIsZero(zeroVersionList()));
    EXPECT_TRUE(versionListIsZero({0, -1}));
    EXPECT_FALSE(versionListIsZero({0, 0, 0, 1}));
    EXPECT_FALSE(versionListIsZero(parseVersionList(QStringLiteral("0.1"))));
}

TEST(VersionList, ToStringWritesTheFirstElementsUnsigned)
{
    struct Case
    {
        VersionList version;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 3, "1.2.3"},
        {{1, 2, 3, 4}, 4, "1.2.3.4"},
        {{1, 2}, 4, "1.2"},
        {{-1}, 1, "4294967295"},
        {{1, 2}, 0, ""},
        {{1, 2}, -1, ""},
        {{}, 3, ""},
        {{7, 3}, 2, "7.3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(versionListToString(c.version, c.n), QString::fromLatin1(c.expected));
    }
}
