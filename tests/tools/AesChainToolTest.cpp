#include "ToolRunner.h"

#include <gtest/gtest.h>

namespace {
const QString kKey = QStringLiteral("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
const QString kZeroIv = QStringLiteral("00000000000000000000000000000000");
const QString kPlain = QStringLiteral("00112233445566778899aabbccddeeff");
} // namespace

TEST(AesChainTool, PrintsTheChainedBlocksInHex)
{
    struct Case
    {
        const char* name;
        QStringList args;
        QString expected;
    };
    const Case cases[] = {
        {"one block", {"--key", kKey, "--iv", kZeroIv, kPlain}, "8EA2B7CA516745BFEAFC49904B496089"},
        {"options in any order", {"--iv", kZeroIv, kPlain, "--key", kKey.toUpper()}, "8EA2B7CA516745BFEAFC49904B496089"},
        // Block 2 = E(in2) XOR in1.
        {"two blocks", {"--key", kKey, "--iv", kZeroIv, kPlain + kPlain},
         "8EA2B7CA516745BFEAFC49904B496089"
         "8EB395F9153223C86265E32B87948E76"},
        {"the IV goes into the first block", {"--key", kKey, "--iv", kPlain, kPlain}, "8EB395F9153223C86265E32B87948E76"},
        {"no blocks", {"--key", kKey, "--iv", kZeroIv, ""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ToolResult r = runKivoTool(QStringList{QStringLiteral("aes-chain")} + c.args);
        EXPECT_EQ(r.exitCode, 0);
        EXPECT_EQ(r.out.toStdString(), (c.expected + QLatin1Char('\n')).toStdString());
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    }
}

TEST(AesChainTool, BadArgumentIsOneLineOnStderrAndExitCode2)
{
    struct Case
    {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{}, "missing --key"},
        {{"--key", kKey, kPlain}, "missing --iv"},
        {{"--key", kKey, "--iv", kZeroIv}, "missing hex data"},
        {{"--key"}, "missing value of --key"},
        {{"--key", kKey.left(63), "--iv", kZeroIv, kPlain}, "--key needs exactly 64 hex digits"},
        {{"--key", kKey.left(62) + "zz", "--iv", kZeroIv, kPlain}, "--key needs exactly 64 hex digits"},
        {{"--key", kKey, "--iv", kZeroIv + "00", kPlain}, "--iv needs exactly 32 hex digits"},
        {{"--key", kKey, "--iv", kZeroIv, kPlain + "00"}, "whole 16-byte blocks, got 17 bytes"},
        {{"--key", kKey, "--iv", kZeroIv, "xyz"}, "data is not hex bytes"},
        {{"--key", kKey, "--iv", kZeroIv, kPlain, kPlain}, "one hex data argument only"},
        {{"--mode", "cbc", "--key", kKey, "--iv", kZeroIv, kPlain}, "unknown option: --mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ToolResult r = runKivoTool(QStringList{QStringLiteral("aes-chain")} + c.args);
        expectUsageError(r, QLatin1String(c.message));
        // A key typed on the command line is not repeated back.
        EXPECT_FALSE(r.err.contains(kKey.left(32), Qt::CaseInsensitive)) << r.err.toStdString();
    }
}
