#include "KivoCommon/logging/LogBundle.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace LogBundle = Kivo::LogBundle;
using Kivo::LogBundleMember;
using Status = LogBundle::Status;

namespace {

const std::vector<LogBundleMember> kMembers = {{QStringLiteral("a.kvo0"), "XY"}, {QStringLiteral("b.kvo1"), ""}};

// Written by hand from the layout: magic, version, count, then name and data per member.
const QByteArray kContainer = QByteArray::fromHex("4B564F42"
                                                  "01"
                                                  "0002"
                                                  "0006" "612e6b766f30" "00000002" "5859"
                                                  "0006" "622e6b766f31" "00000000");

QByteArray gzipped(const std::vector<LogBundleMember>& members)
{
    QByteArray file;
    EXPECT_TRUE(LogBundle::encode(members, &file, LogBundle::kMaxContainerBytes));
    return file;
}

// Runs the system's gzip tool on data; empty when it is not installed.
QByteArray runGzip(const QStringList& args, const QByteArray& input)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (tool.isEmpty())
        return QByteArray();
    QProcess process;
    process.start(tool, args);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput();
}

} // namespace

TEST(LogBundle, ContainerMatchesTheHandWrittenLayout)
{
    EXPECT_EQ(LogBundle::encodeContainer(kMembers).toHex(), kContainer.toHex());
    std::vector<LogBundleMember> members;
    ASSERT_EQ(LogBundle::decodeContainer(kContainer, &members), Status::Ok);
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, QStringLiteral("a.kvo0"));
    EXPECT_EQ(members[0].data, QByteArray("XY"));
    EXPECT_EQ(members[1].name, QStringLiteral("b.kvo1"));
    EXPECT_TRUE(members[1].data.isEmpty());
}

TEST(LogBundle, FileIsStandardGzipOfTheContainer)
{
    const QByteArray file = gzipped(kMembers);
    EXPECT_TRUE(file.startsWith("\x1f\x8b"));
    const QByteArray unpacked = runGzip({QStringLiteral("-dc")}, file);
    if (unpacked.isEmpty())
        GTEST_SKIP() << "no gzip tool";
    EXPECT_EQ(unpacked, kContainer);

    // And a container packed by the tool reads back.
    std::vector<LogBundleMember> members;
    ASSERT_EQ(LogBundle::decode(runGzip({QStringLiteral("-c")}, kContainer), &members), Status::Ok);
    EXPECT_EQ(members.size(), 2u);
}

TEST(LogBundle, RoundTripKeepsNamesAndBytes)
{
    QByteArray binary;
    for (int i = 0; i < 70000; ++i)
        binary.append(char(i * 31));
    const std::vector<LogBundleMember> members = {
        {QStringLiteral("kspc.kvo3"), binary},
        {QString::fromUtf8("gr\xC3\xBC\xC3\x9F" "e.kvo4"), "text"},
    };
    std::vector<LogBundleMember> decoded;
    ASSERT_EQ(LogBundle::decode(gzipped(members), &decoded), Status::Ok);
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[0].data, binary);
    EXPECT_EQ(decoded[1].name, members[1].name);
}

TEST(LogBundle, MalformedContainerGivesItsStatus)
{
    struct Case
    {
        const char* name;
        QByteArray container;
        Status status;
    };
    const Case cases[] = {
        {"empty", QByteArray(), Status::Truncated},
        {"part of the magic", "KVO", Status::Truncated},
        {"other magic", "KVO1" + kContainer.mid(4), Status::NotABundle},
        {"count missing", kContainer.left(6), Status::Truncated},
        {"version 2", kContainer.left(4) + '\x02' + kContainer.mid(5), Status::UnsupportedVersion},
        {"cut in a name length", kContainer.left(8), Status::Truncated},
        {"cut in a name", kContainer.left(12), Status::Truncated},
        {"cut in a data length", kContainer.left(17), Status::Truncated},
        {"cut in the data", kContainer.left(20), Status::Truncated},
        {"second member missing", kContainer.left(21), Status::Truncated},
        {"data length past the end", QByteArray::fromHex("4B564F42010001" "0001" "61" "7FFFFFFF" "00"),
         Status::Truncated},
        {"bytes after the last member", kContainer + '\0', Status::TrailingBytes},
        {"count too high", kContainer.left(5) + QByteArray::fromHex("0003") + kContainer.mid(7), Status::Truncated},
        {"empty name", QByteArray::fromHex("4B564F42010001" "0000" "00000000"), Status::BadName},
        {"path in a name", QByteArray::fromHex("4B564F42010001" "0004") + "../a" + QByteArray(4, '\0'),
         Status::BadName},
        {"backslash in a name", QByteArray::fromHex("4B564F42010001" "0003") + "a\\b" + QByteArray(4, '\0'),
         Status::BadName},
        {"dot-dot name", QByteArray::fromHex("4B564F42010001" "0002") + ".." + QByteArray(4, '\0'), Status::BadName},
        {"control character in a name", QByteArray::fromHex("4B564F42010001" "0002") + "a\n" + QByteArray(4, '\0'),
         Status::BadName},
        {"invalid UTF-8 name", QByteArray::fromHex("4B564F42010001" "0002" "C328" "00000000"), Status::BadName},
        {"duplicate name", QByteArray::fromHex("4B564F42010002" "000161" "00000000" "000161" "00000000"),
         Status::BadName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LogBundleMember> members = kMembers;
        EXPECT_EQ(LogBundle::decodeContainer(c.container, &members), c.status);
        EXPECT_TRUE(members.empty());
    }
}

TEST(LogBundle, DamagedCompressionIsRefused)
{
    const QByteArray file = gzipped(kMembers);
    QByteArray crcChanged = file;
    crcChanged[crcChanged.size() - 6] = char(crcChanged.at(crcChanged.size() - 6) ^ 0x01);
    const struct
    {
        const char* name;
        QByteArray file;
    } cases[] = {
        {"empty file", QByteArray()},
        {"not gzip", kContainer},
        {"cut in the deflate data", file.left(file.size() / 2)},
        {"cut in the trailer", file.left(file.size() - 3)},
        {"CRC changed", crcChanged},
        {"bytes after the member", file + QByteArray("xyz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<LogBundleMember> members;
        EXPECT_EQ(LogBundle::decode(c.file, &members), Status::BadCompression);
        EXPECT_TRUE(members.empty());
    }
}

TEST(LogBundle, UnpackingStopsAtTheSizeLimit)
{
    // 4 MiB of zeros pack into a few KiB: a small bomb against a 1 MiB limit.
    const QByteArray bomb = gzipped({{QStringLiteral("z"), QByteArray(4 << 20, '\0')}});
    ASSERT_LT(bomb.size(), 64 * 1024);
    std::vector<LogBundleMember> members;
    EXPECT_EQ(LogBundle::decode(bomb, &members, 1 << 20), Status::TooLarge);
    EXPECT_EQ(LogBundle::decode(bomb, &members, 5 << 20), Status::Ok);
}

TEST(LogBundle, EncoderRefusesWhatTheReaderWouldRefuse)
{
    QByteArray file = "untouched";
    EXPECT_FALSE(LogBundle::encode({{QStringLiteral("a/b"), "x"}}, &file));
    EXPECT_FALSE(LogBundle::encode({{QStringLiteral("a"), "x"}, {QStringLiteral("a"), "y"}}, &file));
    EXPECT_FALSE(LogBundle::encode({{QStringLiteral("a"), QByteArray(1000, 'x')}}, &file, 100));
    EXPECT_EQ(file, QByteArray("untouched"));
    EXPECT_TRUE(LogBundle::encode({}, &file));
    std::vector<LogBundleMember> members;
    EXPECT_EQ(LogBundle::decode(file, &members), Status::Ok);
    EXPECT_TRUE(members.empty());
}
