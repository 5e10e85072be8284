/*
 * Checks the binary form of a rule set: a format byte, a two-byte rule count, then the rules one
 * after another. Encoding and decoding are compared with hand-written bytes, and malformed blobs
 * with their exact error text. The codec judges only the layout, so it carries operation codes it
 * does not know; RuleForest is what reports those.
 */
#include "RulesFixtures.h"
#include "SqlTestConnection.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

TEST(RulesCodec, EncodesTheDocumentedBytes)
{
    // 35 <- AND(12, NOT 767), then 0xF800 <- OR(5, 6), then 9 <- NOT(0xF800).
    const RulesModel rules = model({
        andRule(35, {plain(12), guarded(767)}),
        orRule(0xF800, {plain(5), plain(6)}),
        rule(RuleNot, 9, {plain(0xF800)}),
    });
    // A rule is its operation, a two-byte output, an input count and three bytes per input, the
    // number and a flag. Thus 02ff01 is input 767 with the negation flag set.
    const QByteArray expected = hexBytes("01 0003"
                                         "| 00 0023 02 000c00 02ff01"
                                         "| 01 f800 02 000500 000600"
                                         "| 02 0009 01 f80000");
    EXPECT_EQ(rulesCodec().encode(rules).value, expected);
    EXPECT_EQ(rulesCodec().decode(expected).value, rules);
}

TEST(RulesCodec, EmptyBlobAndEmptyModel)
{
    const CodecResult<RulesModel> decoded = rulesCodec().decode(QByteArray());
    EXPECT_TRUE(decoded.ok());
    EXPECT_TRUE(decoded.value.rules.empty());
    // An emptied rule set keeps its header, so it is never mistaken for a failed edit.
    EXPECT_EQ(rulesCodec().encode(RulesModel{}).value, hexBytes("01 0000"));
    EXPECT_TRUE(rulesCodec().decode(hexBytes("01 0000")).value.rules.empty());
}

// Code 7 has to survive a round trip, or saving an edited set would change rules that nobody
// touched.
TEST(RulesCodec, UnknownOperationCodesAreCarried)
{
    const QByteArray blob = hexBytes("01 0001 | 07 0023 01 000c00");
    const CodecResult<RulesModel> decoded = rulesCodec().decode(blob);
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value.rules[0].operation, 7);
    EXPECT_EQ(rulesCodec().encode(decoded.value).value, blob);
}

TEST(RulesCodec, MalformedBlobsNameTheRuleAndOffset)
{
    struct Case
    {
        const char* hex;
        size_t rulesKept;
        const char* error;
    };
    // Rule 0 takes 4 + 3 = 7 bytes after the header, so rule 1 starts at offset 10. It announces
    // two inputs, which need 6 bytes, but 3 remain. Leftover bytes are an error even though the
    // rules before them are kept.
    const Case cases[] = {
        {"01", 0, "rules blob needs a 3-byte header, 1 bytes present"},
        {"01 00", 0, "rules blob needs a 3-byte header, 2 bytes present"},
        {"02 0000", 0, "rules blob has format 2, only 1 is known"},
        {"01 0001 | 00 0023", 0, "rule 0 at offset 3: record header cut short"},
        {"01 0001 | 00 0023 00", 0, "rule 0 at offset 3 has no inputs"},
        {"01 0002 | 00 0023 01 000c00 | 00 0024 02 000c00", 1, "rule 1 at offset 10 announces 2 inputs, 3 bytes remain"},
        {"01 0001 | 00 0023 01 000c02", 0, "rule 0 at offset 3, input 0: reserved flag bits 0x02 set"},
        {"01 0001 | 00 0023 01 000c00 | 00", 1, "1 bytes after the last of 1 rules"},
        {"01 0000 | 00", 0, "1 bytes after the last of 0 rules"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hex);
        const CodecResult<RulesModel> decoded = rulesCodec().decode(hexBytes(c.hex));
        EXPECT_EQ(decoded.error, QLatin1String(c.error));
        EXPECT_EQ(decoded.value.rules.size(), c.rulesKept);
    }
}

// The input count is one byte, so 255 inputs fit and 256 do not. A rule without inputs is refused
// because decoding would reject it.
TEST(RulesCodec, RefusesModelsTheFormatCannotHold)
{
    EXPECT_FALSE(rulesCodec().encode(model({rule(RuleAnd, 1, {})})).ok());
    Rule wide = andRule(1, {});
    wide.inputs.assign(256, plain(3));
    EXPECT_FALSE(rulesCodec().encode(model({wide})).ok());
    wide.inputs.resize(255);
    EXPECT_TRUE(rulesCodec().encode(model({wide})).ok());
}
