/*
 * Writes encrypted log files in a temporary folder and checks their content, the change from one
 * file to the next, and what happens when writing fails. append() only gathers lines, flush()
 * brings them to the file, and start() empties a file and gives it a new header. After a failure
 * the writer is closed, yet it keeps the lines it could not write until takeUnwritten() hands them
 * over.
 */
#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogFileFormat.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "tests/common/LoggingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kivo::LogCipher;
using Kivo::LogFileSet;
namespace LogFileFormat = Kivo::LogFileFormat;

using KivoLogTest::readFile;

namespace {

const QByteArray kKey = LogCipher::deriveKey(QStringLiteral("writer test"));

QByteArray decrypted(const QString& path)
{
    QByteArray text;
    EXPECT_EQ(LogFileFormat::decrypt(readFile(path), kKey, &text), LogFileFormat::Status::Ok) << qPrintable(path);
    return text;
}

QByteArray line(int number, int size = 100)
{
    QByteArray text = QByteArray::number(number) + ' ';
    // Makes the line exactly `size` bytes long with number, blank and line feed: for 7 and 100
    // that is "7 ", 97 times x and "\n". The rotation test counts on this, whatever the number of
    // digits.
    text += QByteArray(size - text.size() - 1, 'x');
    return text + '\n';
}

// The fixture has the same name as the class under test, so the tests must write
// Kivo::LogFileWriter in full.
class LogFileWriter : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // The smallest limit a set accepts, so that few lines fill a file. The logs folder does not
    // exist yet; start() has to make it.
    LogFileSet files{dir.path() + QStringLiteral("/logs"), QStringLiteral("w"), 3, LogFileSet::kMinMaxBytes};
};

} // namespace

TEST_F(LogFileWriter, WritesLinesThatDecryptAndHidesThePlainText)
{
    Kivo::LogFileWriter writer(files, kKey);
    ASSERT_TRUE(writer.start(1)) << qPrintable(writer.errorString());
    EXPECT_EQ(writer.currentPath(), files.filePath(1));
    ASSERT_TRUE(writer.append("first line\n"));
    ASSERT_TRUE(writer.append("second line\n"));
    EXPECT_EQ(writer.pendingBytes(), 23);
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.pendingBytes(), 0);
    // Readable while the writer still holds the file: nothing waits in a buffer.
    EXPECT_EQ(decrypted(files.filePath(1)), QByteArray("first line\nsecond line\n"));
    EXPECT_FALSE(readFile(files.filePath(1)).contains("line"));
    EXPECT_EQ(writer.size(), LogFileFormat::kHeaderSize + 23);
}

TEST_F(LogFileWriter, EveryStartEmptiesTheFileAndTakesAFreshNonce)
{
    Kivo::LogFileWriter writer(files, kKey);
    ASSERT_TRUE(writer.start(0));
    ASSERT_TRUE(writer.append("old\n"));
    ASSERT_TRUE(writer.flush());
    const QByteArray firstHeader = readFile(files.filePath(0)).left(LogFileFormat::kHeaderSize);
    // Started again while still open, on the same index.
    ASSERT_TRUE(writer.start(0));
    ASSERT_TRUE(writer.append("new\n"));
    ASSERT_TRUE(writer.flush());
    // The key is the same for both runs, so only the nonce keeps their keystreams apart. With one
    // keystream used twice, XORing the two bodies would cancel it and leave the XOR of the two
    // texts.
    EXPECT_NE(readFile(files.filePath(0)).left(LogFileFormat::kHeaderSize), firstHeader);
    EXPECT_EQ(decrypted(files.filePath(0)), QByteArray("new\n"));
}

TEST_F(LogFileWriter, RotatesBeforeALineWouldPassTheLimitAndWraps)
{
    Kivo::LogFileWriter writer(files, kKey);
    QStringList started;
    writer.setFileStartedHandler([&](const QString& name) { started << name; });
    ASSERT_TRUE(writer.start(1));

    // 100-byte lines: the header and 655 lines fill 65,516 of 65,536 bytes.
    const int perFile = (LogFileSet::kMinMaxBytes - LogFileFormat::kHeaderSize) / 100;
    int number = 0;
    for (; number < perFile; ++number)
        ASSERT_TRUE(writer.append(line(number)));
    EXPECT_EQ(writer.currentIndex(), 1);
    ASSERT_TRUE(writer.append(line(number++)));
    EXPECT_EQ(writer.currentIndex(), 2);
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(started, (QStringList{QStringLiteral("w.kvo1"), QStringLiteral("w.kvo2")}));
    EXPECT_LE(QFile(files.filePath(1)).size(), LogFileSet::kMinMaxBytes);
    EXPECT_TRUE(decrypted(files.filePath(1)).endsWith(line(perFile - 1)));
    EXPECT_TRUE(decrypted(files.filePath(2)).startsWith(line(perFile)));

    // Two more files' worth: the set wraps and the oldest file is started again.
    for (int i = 0; i < 2 * perFile; ++i)
        ASSERT_TRUE(writer.append(line(number++)));
    ASSERT_TRUE(writer.flush());
    // File 2 already had one line, so it takes 654 of the 1310 new ones and file 0 takes 655. The
    // one left over, number 1965 = 3 * 655, opens file 1 and replaces its old content.
    EXPECT_EQ(writer.currentIndex(), 1);
    EXPECT_EQ(started.mid(2), (QStringList{QStringLiteral("w.kvo0"), QStringLiteral("w.kvo1")}));
    EXPECT_TRUE(decrypted(files.filePath(1)).startsWith(line(3 * perFile)));
}

TEST_F(LogFileWriter, OverlongLineIsWrittenWholeInAFileOfItsOwn)
{
    Kivo::LogFileWriter writer(files, kKey);
    ASSERT_TRUE(writer.start(0));
    // At 131,072 bytes this line fits no file, so moving on would not help: a file that holds only
    // its header must take it, past the limit.
    const QByteArray big = line(1, int(LogFileSet::kMinMaxBytes) * 2);
    // In an empty file it goes at once; a second line then moves on.
    ASSERT_TRUE(writer.append(big));
    EXPECT_EQ(writer.currentIndex(), 0);
    ASSERT_TRUE(writer.append("after\n"));
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(writer.currentIndex(), 1);
    EXPECT_EQ(decrypted(files.filePath(0)), big);
    EXPECT_EQ(decrypted(files.filePath(1)), QByteArray("after\n"));
}

TEST_F(LogFileWriter, FolderThatCannotBeMadeFailsWithAReason)
{
    // A plain file where a folder is needed makes the failure certain, even for a user whom
    // permissions would not stop.
    QFile blocker(dir.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const LogFileSet blocked(blocker.fileName() + QStringLiteral("/logs"), QStringLiteral("w"), 3, 0);
    Kivo::LogFileWriter writer(blocked, kKey);
    EXPECT_FALSE(writer.start(0));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_TRUE(writer.errorString().contains(blocker.fileName())) << qPrintable(writer.errorString());
    // Even with no file ever opened, the refused line is kept for the caller.
    EXPECT_FALSE(writer.append("line\n"));
    EXPECT_EQ(writer.takeUnwritten(), QByteArray("line\n"));
}

TEST_F(LogFileWriter, FullDiskFailsAndClosesTheWriter)
{
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full";
    ASSERT_TRUE(QDir().mkpath(files.folder()));
    // /dev/full can be opened, but every write to it fails for lack of space. start() can notice
    // this only if it sends the header to the file at once.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), files.filePath(0)));
    Kivo::LogFileWriter writer(files, kKey);
    EXPECT_FALSE(writer.start(0));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_FALSE(writer.errorString().isEmpty());
}

TEST_F(LogFileWriter, FailedWriteClosesAndKeepsTheLinesItLost)
{
    Kivo::LogFileWriter writer(files, kKey);
    ASSERT_TRUE(writer.start(0));
    ASSERT_TRUE(writer.append("written\n"));
    ASSERT_TRUE(writer.flush());
    const QByteArray big = line(2, 4000);
    {
        // The file has 16 + 8 = 24 bytes by now, so 4000 more cannot fit below 1000. The block
        // ends the life of `limit` before the checks that follow.
        KivoLogTest::FileSizeLimit limit(1000);
        // Succeeds because the line only waits in memory; the limit is met in flush().
        ASSERT_TRUE(writer.append(big));
        EXPECT_FALSE(writer.flush());
    }
    EXPECT_FALSE(writer.isOpen());
    EXPECT_TRUE(writer.errorString().contains(files.filePath(0))) << qPrintable(writer.errorString());
    EXPECT_FALSE(writer.append("later\n"));
    // The line comes back whole, even if its first bytes reached the file, and the refused one
    // follows in order. "written\n" is absent, since its flush succeeded.
    EXPECT_EQ(writer.takeUnwritten(), big + "later\n");
    // Taking the lines empties the store, so a caller cannot get them twice.
    EXPECT_TRUE(writer.takeUnwritten().isEmpty());
}
