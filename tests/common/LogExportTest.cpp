/*
 * Exports a set of log files into one bundle in the documents folder and reads it back with
 * LogBundle::decode(). The tests cover which files go in and in what order, how the bundle is
 * named when a name is taken, and that a failed export gives an empty path and an error text. Each
 * test begins with an empty log folder and no documents folder.
 */
#include "KivoCommon/logging/LogBundle.h"
#include "KivoCommon/logging/LogExport.h"
#include "tests/common/LoggingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kivo::LogBundleMember;
using Kivo::LogExport;
using Kivo::LogFileSet;
namespace LogBundle = Kivo::LogBundle;

using KivoLogTest::writeFile;

namespace {

std::vector<LogBundleMember> readBundle(const QString& path)
{
    // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void. After a
    // failure the caller's check of the member count ends the test.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    std::vector<LogBundleMember> members;
    EXPECT_EQ(LogBundle::decode(file.readAll(), &members), LogBundle::Status::Ok);
    return members;
}

QString documents()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

class LogExportFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(files.folder()));
        // Removes the documents folder with all it holds, so that bundles of an earlier test
        // neither take a name nor turn up in a listing. A test that puts files there has to make
        // the folder first.
        QDir(documents()).removeRecursively();
    }

    QTemporaryDir dir;
    // Must stay below `dir`, whose path it takes: members are initialised in the order of their
    // declaration.
    LogFileSet files{dir.path(), QStringLiteral("kspc"), 5, 0};
};

} // namespace

TEST_F(LogExportFiles, BundleHoldsTheFilesOldestFirstAsStored)
{
    // Plain words and no encrypted files: the export packs the bytes as they are and needs no key.
    writeFile(files.filePath(0), "zero");
    writeFile(files.filePath(1), "one");
    writeFile(files.filePath(3), "three");
    QString error;
    // The current file is 1: 2 and 4 are missing, so 3, 0, 1.
    const QString path = LogExport::write(files, 1, &error);
    ASSERT_FALSE(path.isEmpty()) << qPrintable(error);
    EXPECT_TRUE(QDir::isAbsolutePath(path));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QFileInfo(documents()).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("kspc_logs_")));
    const std::vector<LogBundleMember> members = readBundle(path);
    // Stops the test here if the count is off, as the lines below index the vector.
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].name, QStringLiteral("kspc.kvo3"));
    EXPECT_EQ(members[1].name, QStringLiteral("kspc.kvo0"));
    EXPECT_EQ(members[2].name, QStringLiteral("kspc.kvo1"));
    EXPECT_EQ(members[2].data, QByteArray("one"));
}

TEST_F(LogExportFiles, NameCarriesTheTimeAndACounterWhenTaken)
{
    const QDateTime stamp(QDate(2025, 6, 15), QTime(12, 34, 56));
    EXPECT_EQ(LogExport::bundleName(stamp), QStringLiteral("kspc_logs_20250615-123456.kvo"));
    EXPECT_EQ(LogExport::bundleName(stamp, 2), QStringLiteral("kspc_logs_20250615-123456 (2).kvo"));

    // Take the names of the next few seconds, so the export meets a taken one.
    ASSERT_TRUE(QDir().mkpath(documents()));
    const QDateTime now = QDateTime::currentDateTime();
    // Names hold whole seconds, so these files take `now` and the 4 seconds after it. In whichever
    // of them write() runs, the plain name is in use and " (1)" is the first free one.
    for (int second = 0; second < 5; ++second)
        writeFile(QDir(documents()).filePath(LogExport::bundleName(now.addSecs(second))), "keep");
    writeFile(files.filePath(0), "zero");
    const QString path = LogExport::write(files, 0);
    EXPECT_TRUE(path.endsWith(QStringLiteral(" (1).kvo"))) << qPrintable(path);
    // The bundles already there must keep their content.
    for (int second = 0; second < 5; ++second) {
        QFile kept(QDir(documents()).filePath(LogExport::bundleName(now.addSecs(second))));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("keep"));
    }
}

TEST_F(LogExportFiles, NoLogFileOrUnreadableFileFails)
{
    QString error;
    EXPECT_TRUE(LogExport::write(files, 0, &error).isEmpty());
    EXPECT_TRUE(error.contains(files.folder())) << qPrintable(error);

    // A folder where a log file should be cannot be read as one.
    ASSERT_TRUE(QDir().mkpath(files.filePath(2)));
    // File 0 is readable, so the error comes from entry 2 alone. A missing file is skipped, but
    // one that is there and cannot be read fails the whole export.
    writeFile(files.filePath(0), "zero");
    EXPECT_TRUE(LogExport::write(files, 0, &error).isEmpty());
    EXPECT_TRUE(error.contains(files.filePath(2))) << qPrintable(error);
    // Nothing half-written may stay behind.
    EXPECT_TRUE(QDir(documents()).entryList(QDir::Files).isEmpty());
}
