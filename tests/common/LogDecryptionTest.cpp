/*
 * Decrypts log files and bundles and compares the resulting text files or lines. The fixture makes
 * its input with the real LogFileWriter and LogBundle::encode() in a temporary folder, so the
 * tests also hold the writing and the reading side together. decryptFile() gives 0 and
 * decryptBundle() the number of members, both give -1 on failure, and the failure tests also look
 * for leftover output.
 */
#include "KivoCommon/logging/LogBundle.h"
#include "KivoCommon/logging/LogCipher.h"
#include "KivoCommon/logging/LogDecryption.h"
#include "KivoCommon/logging/LogFileWriter.h"
#include "tests/common/LoggingTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using Kivo::LogBundleMember;
using Kivo::LogCipher;
using Kivo::LogDecryption;
using Kivo::LogFileSet;
namespace LogBundle = Kivo::LogBundle;

using KivoLogTest::readFile;
using KivoLogTest::writeFile;

namespace {

const QByteArray kKey = LogCipher::deriveKey(QStringLiteral("decryption test"));

class LogDecryptionFiles : public ::testing::Test
{
protected:
    // A log file written by the program's writer, holding `lines`.
    QByteArray logFile(const QByteArray& lines, const QByteArray& key = kKey)
    {
        // A set of one file in a subfolder: each call starts index 0 anew, and the file stays out
        // of sight of outputs(), which lists the top folder only.
        const LogFileSet files(dir.path() + QStringLiteral("/src"), QStringLiteral("made"), 1, 0);
        Kivo::LogFileWriter writer(files, key);
        EXPECT_TRUE(writer.start(0));
        // Empty parts are dropped and each line gets its line feed back, so "a\n\nb" is written as
        // "a\nb\n". Blank lines or an unfinished last line cannot be made with this helper.
        for (const QByteArray& line : lines.split('\n')) {
            if (!line.isEmpty()) {
                EXPECT_TRUE(writer.append(line + '\n'));
            }
        }
        // There is no flush() before this: close() has to bring the pending lines into the file,
        // or the bytes read next would lack them.
        writer.close();
        return readFile(files.filePath(0));
    }

    QString bundle(const std::vector<LogBundleMember>& members)
    {
        QByteArray data;
        EXPECT_TRUE(LogBundle::encode(members, &data));
        // One fixed name, so the tests can spell out the output names, which are this path with a
        // suffix added.
        const QString path = dir.filePath(QStringLiteral("kspc_logs_1.kvo"));
        writeFile(path, data);
        return path;
    }

    QStringList outputs() const
    {
        // The inputs end in .kvo or .kvo and a digit, so the pattern matches decrypted output
        // alone.
        return QDir(dir.path()).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir dir;
};

} // namespace

TEST_F(LogDecryptionFiles, LogFileBecomesTextBesideIt)
{
    const QString path = dir.filePath(QStringLiteral("kspc.kvo2"));
    writeFile(path, logFile("one\ntwo\n"));
    QString error;
    EXPECT_EQ(LogDecryption::decryptFile(path, kKey, &error), 0) << qPrintable(error);
    EXPECT_EQ(readFile(path + QStringLiteral(".txt")), QByteArray("one\ntwo\n"));
}

TEST_F(LogDecryptionFiles, BadLogFileFailsNamingItAndWritesNothing)
{
    const QByteArray good = logFile("one\n");
    // The header has 16 bytes: 4 of magic, 8 of nonce and 4 of key check. The first 10 therefore
    // end inside the nonce.
    const struct
    {
        const char* name;
        QByteArray data;
        QByteArray key;
    } cases[] = {
        {"another key", good, LogCipher::deriveKey(QStringLiteral("other"))},
        {"cut header", good.left(10), kKey},
        {"not a log file", "plain text\n", kKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.filePath(QStringLiteral("bad.kvo0"));
        writeFile(path, c.data);
        QString error;
        EXPECT_EQ(LogDecryption::decryptFile(path, c.key, &error), -1);
        EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        // A .txt left by one case would also fail the cases after it, since they share the folder.
        EXPECT_TRUE(outputs().isEmpty());
    }
    QString error;
    EXPECT_EQ(LogDecryption::decryptFile(dir.filePath(QStringLiteral("missing.kvo0")), kKey, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("missing.kvo0")));
}

TEST_F(LogDecryptionFiles, CutBodyGivesTheTextUpToTheCut)
{
    const QByteArray file = logFile("first line\nsecond line\n");
    const QString path = dir.filePath(QStringLiteral("cut.kvo0"));
    // Each text byte takes one byte in the body, so the cut removes just "line\n" and 18 of the 23
    // text bytes stay readable. A log cut short, as by a crash, counts as a success and not as an
    // error.
    writeFile(path, file.left(file.size() - 5));
    EXPECT_EQ(LogDecryption::decryptFile(path, kKey), 0);
    EXPECT_EQ(readFile(path + QStringLiteral(".txt")), QByteArray("first line\nsecond "));
}

TEST_F(LogDecryptionFiles, BundleCombinedHasAHeadingPerMember)
{
    const QByteArray cut = logFile("a1\na2\n");
    // The cut takes the last line feed, leaving "a1\na2". The combined text must add one, or the
    // next heading would be stuck to the end of "a2".
    const QString path = bundle({{QStringLiteral("kspc.kvo3"), cut.left(cut.size() - 1)},
                                 {QStringLiteral("kspc.kvo4"), logFile("b1\n")}});
    EXPECT_EQ(LogDecryption::decryptBundle(path, true, kKey), 2);
    EXPECT_EQ(readFile(path + QStringLiteral(".txt")),
              QByteArray("===== kspc.kvo3 =====\na1\na2\n===== kspc.kvo4 =====\nb1\n"));
    // No text per member may appear beside the combined one.
    EXPECT_EQ(outputs(), QStringList{QStringLiteral("kspc_logs_1.kvo.txt")});
}

TEST_F(LogDecryptionFiles, BundleSeparateGivesOneTextPerMember)
{
    const QString path = bundle({{QStringLiteral("kspc.kvo3"), logFile("a1\n")},
                                 {QStringLiteral("kspc.kvo4"), logFile("b1\n")}});
    EXPECT_EQ(LogDecryption::decryptBundle(path, false, kKey), 2);
    EXPECT_EQ(readFile(path + QStringLiteral("_kspc.kvo3.txt")), QByteArray("a1\n"));
    EXPECT_EQ(readFile(path + QStringLiteral("_kspc.kvo4.txt")), QByteArray("b1\n"));
    EXPECT_EQ(outputs().size(), 2);
}

TEST_F(LogDecryptionFiles, BundleWithAFailingMemberLeavesNoOutput)
{
    for (const bool combine : {true, false}) {
        SCOPED_TRACE(combine);
        // The first member decrypts well and the second has another key. In separate mode a text
        // already written for kspc.kvo3 would therefore show up in outputs(), so the members must
        // succeed or fail as a whole.
        const QString path = bundle({{QStringLiteral("kspc.kvo3"), logFile("a1\n")},
                                     {QStringLiteral("kspc.kvo4"), logFile("b1\n", LogCipher::deriveKey("x"))}});
        QString error;
        EXPECT_EQ(LogDecryption::decryptBundle(path, combine, kKey, &error), -1);
        EXPECT_TRUE(error.contains(QStringLiteral("kspc.kvo4"))) << qPrintable(error);
        EXPECT_TRUE(outputs().isEmpty()) << qPrintable(outputs().join(' '));
    }
}

TEST_F(LogDecryptionFiles, MalformedBundleFails)
{
    const QString path = dir.filePath(QStringLiteral("x.kvo"));
    // The last input is a good log file but no bundle: it begins with the log magic, while a
    // bundle is gzip data.
    for (const QByteArray& data : {QByteArray(), QByteArray("not gzip"), logFile("a\n")}) {
        writeFile(path, data);
        QString error;
        EXPECT_EQ(LogDecryption::decryptBundle(path, true, kKey, &error), -1);
        EXPECT_TRUE(error.startsWith(path)) << qPrintable(error);
    }
    EXPECT_TRUE(outputs().isEmpty());
}

TEST_F(LogDecryptionFiles, OutputFolderThatCannotTakeTheFileFails)
{
    // A directory in the way of the output name.
    const QString path = dir.filePath(QStringLiteral("kspc.kvo1"));
    writeFile(path, logFile("a\n"));
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral(".txt")));
    // Key and content are good, so the failure can come only from writing the output.
    EXPECT_EQ(LogDecryption::decryptFile(path, kKey), -1);
}

TEST_F(LogDecryptionFiles, ReadLinesSplitsAtLineFeeds)
{
    // A line feed ends a line and does not start another: "a\n" is one line, not "a" and an empty
    // one. Text after the last line feed still counts as a line, a blank line in the middle stays
    // as an empty string, and an empty body gives no lines at all.
    const struct
    {
        QByteArray text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a\n", {QStringLiteral("a")}},
        {"a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"a\n\nb\n", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"\xC3\xA9t\xC3\xA9\n", {QString::fromUtf8("\xC3\xA9t\xC3\xA9")}},
    };
    const LogFileSet files(dir.path(), QStringLiteral("r"), 1, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        Kivo::LogFileWriter writer(files, kKey);
        ASSERT_TRUE(writer.start(0));
        // The text goes in as one piece and not through logFile(), which would drop the blank line
        // and complete the unfinished one.
        ASSERT_TRUE(writer.append(c.text));
        // The writer is still open when the file is read, so the text must have left its memory by
        // then.
        ASSERT_TRUE(writer.flush());
        // The old entry must be gone afterwards: readLines() replaces the list and does not add to
        // it.
        QStringList lines{QStringLiteral("stale")};
        ASSERT_TRUE(LogDecryption::readLines(files.filePath(0), kKey, &lines));
        EXPECT_EQ(lines, c.lines);
    }
    QStringList lines;
    EXPECT_FALSE(LogDecryption::readLines(dir.filePath(QStringLiteral("none")), kKey, &lines));
}
