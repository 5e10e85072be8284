/*
 * Tests how a log file set names its files, limits its settings and picks the file to write next.
 * The files form a ring: nextIndex() goes on from the name of the last file written, and
 * oldestFirst() lists the ring so that the current file comes last. The first four tests only
 * compute names and numbers and touch no disk, while the last one goes through QSettings.
 */
#include "KivoCommon/logging/LogFileSet.h"

#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

using Kivo::LogFileSet;

TEST(LogFileSet, NamesFilesByBaseAndIndex)
{
    const LogFileSet files(QStringLiteral("/logs"), QString(), 5, 0);
    EXPECT_EQ(files.baseName(), QStringLiteral("kspc"));
    EXPECT_EQ(files.fileName(3), QStringLiteral("kspc.kvo3"));
    EXPECT_EQ(files.filePath(0), QStringLiteral("/logs/kspc.kvo0"));
    // The index is not held to the number of files: 9 gets its name in a set of 5.
    EXPECT_EQ(LogFileSet(QStringLiteral("/logs"), QStringLiteral("tool"), 5, 0).fileName(9),
              QStringLiteral("tool.kvo9"));
}

TEST(LogFileSet, ClampsCountAndSize)
{
    struct Case
    {
        int numFiles;
        qint64 maxBytes;
        int expectedFiles;
        qint64 expectedBytes;
    };
    // The count is kept within 1 to 10 and the size is at least 64 KiB, so 65535 is raised by one
    // and 65536 stays. 1 << 33 is more than 32 bits can hold and must come through whole.
    const Case cases[] = {
        {0, 0, 1, 64 * 1024},
        {-3, 65535, 1, 64 * 1024},
        {1, 65536, 1, 65536},
        {10, 100000, 10, 100000},
        {11, qint64(1) << 33, 10, qint64(1) << 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.numFiles);
        const LogFileSet files(QStringLiteral("/logs"), QStringLiteral("k"), c.numFiles, c.maxBytes);
        EXPECT_EQ(files.numFiles(), c.expectedFiles);
        EXPECT_EQ(files.maxBytes(), c.expectedBytes);
    }
}

TEST(LogFileSet, NextIndexFollowsTheLastFileAndWraps)
{
    const LogFileSet files(QStringLiteral("/logs"), QStringLiteral("kspc"), 5, 0);
    struct Case
    {
        const char* last;
        int next;
    };
    // The next index is the last one plus 1, modulo 5: after 4 comes 0, and 7 gives 8 % 5 = 3.
    // Only the base name, ".kvo" and a single ASCII digit are accepted; any other text, a path
    // included, starts again at 0.
    const Case cases[] = {
        {"", 0},
        {"kspc.kvo0", 1},
        {"kspc.kvo3", 4},
        {"kspc.kvo4", 0},
        // N was lowered since that file was written.
        {"kspc.kvo7", 3},
        {"other.kvo1", 0},
        {"kspc.kvo", 0},
        {"kspc.kvoX", 0},
        {"kspc.kvo12", 0},
        {"/logs/kspc.kvo1", 0},
        {"kspc.kvo\xd9\xa3", 0}, // a non-ASCII digit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(files.nextIndex(QString::fromUtf8(c.last)), c.next);
    }
}

TEST(LogFileSet, OldestFirstEndsWithTheCurrentFile)
{
    const LogFileSet files(QStringLiteral("/logs"), QStringLiteral("kspc"), 5, 0);
    EXPECT_EQ(files.oldestFirst(2), (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(files.oldestFirst(4), (std::vector<int>{0, 1, 2, 3, 4}));
    // An index past the end is taken modulo 5, so 7 gives the same order as 2.
    EXPECT_EQ(files.oldestFirst(7), (std::vector<int>{3, 4, 0, 1, 2}));
    EXPECT_EQ(LogFileSet(QStringLiteral("/logs"), QStringLiteral("kspc"), 1, 0).oldestFirst(0), std::vector<int>{0});
}

TEST(LogFileSet, ReadsItsSettingsWithDefaults)
{
    QSettings settings;
    // Stored values would hide the defaults, so both keys are removed first.
    settings.remove(QStringLiteral("loggingNumOfFiles"));
    settings.remove(QStringLiteral("loggingMaxByteCount"));
    LogFileSet files = LogFileSet::fromSettings(QString());
    EXPECT_EQ(files.numFiles(), 5);
    EXPECT_EQ(files.maxBytes(), 5 * 1024 * 1024);
    EXPECT_EQ(files.folder(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs"));

    // A number kept as text must work too, since settings read from an INI file come back as
    // strings.
    settings.setValue(QStringLiteral("loggingNumOfFiles"), QStringLiteral("3"));
    settings.setValue(QStringLiteral("loggingMaxByteCount"), 100000);
    files = LogFileSet::fromSettings(QString());
    EXPECT_EQ(files.numFiles(), 3);
    EXPECT_EQ(files.maxBytes(), 100000);

    // Text that is no number must give the defaults. QVariant turns it into 0, which clamping
    // alone would make 1 file of 64 KiB.
    settings.setValue(QStringLiteral("loggingNumOfFiles"), QStringLiteral("many"));
    settings.setValue(QStringLiteral("loggingMaxByteCount"), QStringLiteral("big"));
    files = LogFileSet::fromSettings(QString());
    EXPECT_EQ(files.numFiles(), 5);
    EXPECT_EQ(files.maxBytes(), 5 * 1024 * 1024);

    // Stored without its folder, the form that nextIndex() accepts.
    LogFileSet::setLastLogFile(QStringLiteral("kspc.kvo2"));
    EXPECT_EQ(LogFileSet::lastLogFile(), QStringLiteral("kspc.kvo2"));
}
