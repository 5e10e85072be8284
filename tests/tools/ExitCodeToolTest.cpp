// The one rule of kivo-tool's exit codes, over every group: 0 the work was
// done, 1 it was understood and failed, 2 a wrong command line or a value the
// command cannot take. Each failure says so in one line on stderr.
#include "ToolRunner.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString Chair = QStringLiteral("02:4B:56:20:00:01");
const QString Key = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
// Hex that decodes but is no NAPI table: a vector that claims five entries and has none.
const QString MalformedTable = QStringLiteral("01 01 05");

struct Case
{
    QStringList args; // %TMP% is a fresh folder, %SAMPLE% the sample image
    int exitCode;
};

// Every group at least once; the listed faults of bad input among them.
const Case Cases[] = {
    {{"aes-chain", "--key", Key, "--iv", "00000000000000000000000000000000", "00112233445566778899aabbccddeeff"}, 0},
    {{"aes-chain", "--key", "00", "--iv", "00", "00"}, 2},
    {{"bt", "radio"}, 0},
    {{"bt", "sdp", "02:4B:56:10:01:99"}, 1},
    {{"bt", "nosuch"}, 2},
    {{"bundle", "info", "%TMP%/none.kcb"}, 1},
    {{"bundle"}, 2},
    {{"chair", "scan"}, 0},
    {{"chair", "info", "02:4B:56:20:00:09"}, 1},
    {{"chair", "read"}, 2},
    {{"channels", "instance", "1"}, 0},
    {{"channels", "reasons", MalformedTable}, 2},
    {{"channels", "--db", "%TMP%/none.db", "instance", "1"}, 1},
    {{"cio", "input-type", "1"}, 0},
    {{"cio", "input-type", "999"}, 2},
    {{"cio", "input-type", "3"}, 2},
    {{"cio", "slot", "100040"}, 2},
    {{"crc32", "0102"}, 0},
    {{"crc32", "zz"}, 2},
    {{"db", "decrypt", "%TMP%/none.db", "%TMP%/out.db", "--key", "aes256:0123456789abcdef0123456789abcdef"}, 1},
    {{"db", "encrypt", "a"}, 2},
    {{"decode", "3F", "00 00 00 01 00 01 10 00 05 FF FF 80 00"}, 0},
    {{"decode", "zz"}, 2},
    {{"diagnostics", "read"}, 0},
    {{"diagnostics", "reset", "Service"}, 0},
    // Without a program read the group's dealer-data stamp has nowhere to go.
    {{"diagnostics", "reset", "Usage"}, 1},
    {{"diagnostics", "reset", "No such group"}, 2},
    {{"diagnostics", "stream", "0"}, 2},
    {{"engine", "closeAll"}, 0},
    {{"engine", "checkWritable", "12"}, 1},
    {{"engine", "open", "%TMP%/none.kci"}, 1},
    {{"engine", "link", "0A:0B:0C:0D:0E:99"}, 1},
    {{"engine", "read", "0A:0B:0C:0D:0E:99"}, 1},
    {{"engine", "state", "0A:0B:0C:0D:0E:99"}, 1},
    {{"engine", "state"}, 2},
    {{"engine", "state", "02:4B:56:20:00:01", "--profile", "%TMP%/none.json"}, 1},
    {{"engine", "live", "02:4B:56:20:00:01", "--set", "0x0100001E=0x00070000"}, 0},
    {{"engine", "live", "02:4B:56:20:00:01", "--set", "0x01009999=0x00000001"}, 1},
    {{"engine", "live", "0A:0B:0C:0D:0E:99", "--set", "0x0100001E=0x00070000"}, 1},
    {{"engine", "live", "02:4B:56:20:00:01"}, 2},
    {{"engine", "noSuchTask"}, 2},
    {{"engine", "write", "0A:0B:0C:0D:0E:99", "%TMP%/none.kci"}, 1},
    {{"engine", "write", "0A:0B:0C:0D:0E:99"}, 2},
    {{"engine", "store", "0A:0B:0C:0D:0E:99", "3"}, 1},
    {{"engine", "restore", "0A:0B:0C:0D:0E:99", "x"}, 2},
    {{"engine", "clear-log"}, 2},
    {{"engine", "upgrade", "0A:0B:0C:0D:0E:99", "--all"}, 1},
    {{"engine", "upgrade", "02:4B:56:20:00:01"}, 2},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--all", "--node", "1"}, 2},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--all", "--firmware", "%TMP%/none"}, 2},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--file", "%TMP%/none.kfiz"}, 1},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--folder", "%TMP%"}, 0},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--folder", "%TMP%/none"}, 2},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--file", "%TMP%/a.kfiz", "--folder", "%TMP%"}, 2},
    {{"engine", "upgrade", "02:4B:56:20:00:01", "--folder", "%TMP%", "--firmware", "%TMP%"}, 2},
    {{"engine", "import", "%TMP%"}, 0},
    {{"engine", "import", "%TMP%/none.kfiz"}, 1},
    {{"engine", "import"}, 2},
    {{"engine", "channel-add", "%SAMPLE%", "Position", "--out", "%TMP%/added.kci"}, 0},
    {{"engine", "channel-add", "%SAMPLE%", "Motion", "--level", "16", "--out", "%TMP%/added.kci"}, 1},
    {{"engine", "channel-add", "%SAMPLE%", "Motion"}, 2},
    {{"engine", "channel-delete", "%SAMPLE%", "motion", "--prefix", "9", "--out", "%TMP%/deleted.kci"}, 1},
    {{"engine", "channel-delete", "%SAMPLE%", "nosuch", "--prefix", "1", "--out", "%TMP%/deleted.kci"}, 2},
    {{"engine", "substitute", "%TMP%/none.kci", "%TMP%/none.csv", "--language", "de", "--out", "%TMP%/d.kci"}, 1},
    {{"engine", "migrate", "%SAMPLE%", "--to", "7.2", "--out", "%SAMPLE%"}, 2},
    {{"engine", "pair", "02:4B:56:20:00:01"}, 0},
    {{"engine", "unpair", "02:4b:56:20:00:01"}, 0},
    {{"engine", "reboot", "02:4B:56:20:00:01"}, 0},
    {{"engine", "reboot", "0A:0B:0C:0D:0E:99"}, 1},
    {{"engine", "pair", "02:4B:56:20"}, 2},
    {{"engine", "unpair"}, 2},
    // Any key could call in, and a command line has nobody to confirm it.
    {{"engine", "listen", ""}, 1},
    {{"engine", "show", "02:4B:56:20:00:01", "--nodes"}, 0},
    {{"engine", "show", "0A:0B:0C:0D:0E:99"}, 1},
    {{"engine", "show", "02:4B:56:20:00:01", "--count", "3"}, 2},
    {{"engine", "bt-bench", "02:4B:56:20:00:01", "--count", "3"}, 0},
    {{"engine", "bt-bench", "02:4B:56:20:00:01", "--count", "many"}, 2},
    {{"engine", "tune", "02:4B:56:20:00:01"}, 2},
    {{"engine", "tune", "02:4B:56:20:00:01", "wheels"}, 2},
    {{"engine", "tune", "02:4B:56:20:00:01", "gyro", "--node", "2"}, 2},
    {{"engine", "tune", "0A:0B:0C:0D:0E:99", "alc"}, 1},
    {{"engine", "tune", "02:4B:56:20:00:01", "alc"}, 1},
    {{"engine", "save", "02:4B:56:20:00:01", "%TMP%/chair.kci"}, 0},
    {{"engine", "save", "0A:0B:0C:0D:0E:99", "%TMP%/chair.kci"}, 1},
    {{"engine", "save", "02:4B:56:20:00:01"}, 2},
    {{"engine", "export-csv", "%SAMPLE%", "%TMP%/sample.csv"}, 0},
    {{"engine", "export-csv", "%TMP%/none.kci", "%TMP%/none.csv"}, 1},
    {{"engine", "export-csv", "%SAMPLE%"}, 2},
    {{"engine", "bundle-create", "%TMP%/chairs.kcb", "%SAMPLE%"}, 0},
    {{"engine", "bundle-create", "%TMP%/chairs.kcb", "%SAMPLE%", "--firmware", "%TMP%/none.kfiz"}, 1},
    {{"engine", "bundle-create", "%TMP%/chairs.kcb", "%SAMPLE%", "--firmware"}, 2},
    {{"engine", "bundle-write", "02:4B:56:20:00:01", "%TMP%/none.kcb"}, 1},
    {{"engine", "bundle-write", "02:4B:56:20:00:01"}, 2},
    {{"fw", "scan", "%TMP%"}, 0},
    {{"fw", "scan", "%TMP%/none"}, 1},
    {{"fw"}, 2},
    {{"fw", "make", "%TMP%/a.kfiz", "--variant", "108", "--version", "7.3.0"}, 0},
    {{"fw", "make", "%TMP%/a.kfiz", "--variant", "108", "--version", "7.3"}, 2},
    {{"fw", "make", "%TMP%/a.kfiz", "--version", "7.3.0"}, 2},
    {{"fw", "make", "%TMP%/none/a.kfiz", "--variant", "108", "--version", "7.3.0"}, 1},
    {{"frame", "encode", "01"}, 0},
    {{"frame", "decode", "00"}, 1},
    {{"frame", "encode", "zz"}, 2},
    {{"kci", "dump", "%SAMPLE%"}, 0},
    {{"kci", "dump", "%TMP%/none.kci"}, 1},
    {{"kci", "dump"}, 2},
    {{"link", "request", "--socket", "%TMP%/none.socket", "Heartbeat"}, 1},
    {{"link"}, 2},
    {{"log", "write", "%TMP%/a.kvo0", "a line"}, 0},
    {{"log", "decrypt", "%TMP%/none.kvo0"}, 1},
    {{"log", "write", "%TMP%/a.txt", "a line"}, 2},
    {{"make-qdx", "%TMP%/out.db", "%TMP%/none.sql"}, 1},
    {{"make-qdx"}, 2},
    {{"migrate", "list"}, 0},
    {{"migrate", "run", "4.3", "2044"}, 1},
    {{"migrate", "offer", "--max", "abc", "2042"}, 2},
    {{"migrate", "offer", "--max", "7.2", "2042"}, 0},
    {{"modules", "pages"}, 0},
    {{"modules", "addable", MalformedTable}, 2},
    {{"napi", "vectors"}, 0},
    {{"napi", "release", "4.2"}, 0},
    {{"napi", "release", "nosuch"}, 2},
    {{"napi", "keys", MalformedTable}, 2},
    {{"param", "create", "4", "209"}, 0},
    {{"param", "create", "30", "1"}, 1},
    {{"param", "create", "x", "1"}, 2},
    {{"program", "next", "%SAMPLE%"}, 0},
    {{"program", "next", "%TMP%/none.kci"}, 1},
    {{"program", "add", "%SAMPLE%", "6", "--level", "16"}, 1},
    {{"program", "nosuch"}, 2},
    {{"qdx", "enum-items", "209"}, 0},
    {{"qdx", "definition", "abc"}, 2},
    {{"registers", "read"}, 0},
    {{"registers", "write", "0x013FF080", "1"}, 1},
    {{"registers", "nosuch"}, 2},
    {{"rename", "Chair A"}, 0},
    {{"rename"}, 2},
    {{"rules", "list", ""}, 0},
    {{"rules", "list", "zz"}, 2},
    {{"sim", "--socket", "%TMP%/no/such/folder/s", "--seconds", "1"}, 1},
    {{"sim"}, 2},
    {{"sql", ":memory:", "SELECT 1"}, 0},
    {{"sql", ":memory:", "SELECT nosuch"}, 1},
    {{"sql"}, 2},
    {{"store", "write-version"}, 0},
    {{"store", "read", "--ids", "99999999999"}, 2},
    {{"store", "read", "--latency", "x"}, 2},
    {{"timestamp", "encode", "2044-01-10T13:37:03Z"}, 0},
    {{"timestamp", "encode", "2044-01-10T13:37:04Z"}, 2},
    {{"timestamp", "decode", "74460BC315"}, 0},
    {{"update"}, 2},
    {{"version", "compare", "7.3.2", "7.3.1"}, 0},
    {{"version", "compare", "1"}, 2},
};

QStringList groupsFromHelp()
{
    QStringList groups;
    static const QRegularExpression form(QStringLiteral("^  kivo-tool (\\S+)"));
    for (const QString& line : runKivoTool({QStringLiteral("--help")}).lines()) {
        const QRegularExpressionMatch match = form.match(line);
        if (match.hasMatch() && !groups.contains(match.captured(1)))
            groups << match.captured(1);
    }
    return groups;
}

} // namespace

TEST(KivoToolExitCodes, EveryGroupEndsWithZeroOneOrTwoByTheOneRule)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString sample = KivoTest::buildPath(QStringLiteral("samples/sample.kci"));
    QSet<QString> covered;
    for (const Case& c : Cases) {
        QStringList args;
        for (QString arg : c.args)
            args << arg.replace(QLatin1String("%TMP%"), folder.path()).replace(QLatin1String("%SAMPLE%"), sample);
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        covered << args.first();
        const ToolResult r = runKivoTool(args, 120000);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        if (c.exitCode == 2) {
            expectUsageError(r);
        } else if (c.exitCode == 1) {
            // A sentence on stderr that names the trouble, never a bare code.
            EXPECT_FALSE(r.err.trimmed().isEmpty());
            static const QRegularExpression bareCode(QStringLiteral("(^|\\n)[^\\n]*(failed|error) -?\\d+\\n"));
            EXPECT_FALSE(bareCode.match(r.out + r.err).hasMatch()) << r.out.toStdString() << r.err.toStdString();
        }
    }
    // A group added later gets its rows here.
    for (const QString& group : groupsFromHelp())
        EXPECT_TRUE(covered.contains(group)) << group.toStdString();
}
