/*
 * Exercises the operations that rewrite a rules blob: adding, dropping and listing patterns,
 * single edits, and the larger operations that chain several edits. An edit takes a blob and
 * returns a result code together with a blob, leaving its argument unchanged, so tests feed one
 * result into the next call. Statement recorders and counters look at the SQL behind a call, which
 * pins argument shapes, the order of steps and what the pattern cache saves. When an edit fails,
 * the blob still has to be usable: it is the input, or in a chained operation the state reached by
 * the steps that worked.
 */
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "tests/common/qdx/QdxTestSupport.h"
#include "tests/common/qdx/RulesTestSupport.h"
#include "tests/sqlext/RulesFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SampleQdx.h"

#include <QLoggingCategory>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace RulesFixtures;
using Kind = KivoQDX::RulePatternKind;
using Pattern = KivoQDX::RulePattern;
using KivoTest::navigationBlob;
using KivoTest::rulePattern;
using KivoTest::StatementCounter;
using KivoTest::StatementRecorder;

namespace {

// Comparing patterns through their text form makes a failed expectation print readable patterns.
constexpr auto text = &KivoTest::patternsText;

// Patterns of different outputs come in no fixed order.
std::vector<Pattern> sorted(std::vector<Pattern> patterns)
{
    std::sort(patterns.begin(), patterns.end());
    return patterns;
}

class RulesEdits : public KivoTest::FreshSampleQdxTest
{
protected:
    // The patterns of a blob, asked through a reader of its own (no cache in the way).
    std::vector<Pattern> patternsOf(const QByteArray& rules)
    {
        // The separate reader starts without a held answer and also keeps the listing statement
        // out of any counter or recorder attached to the fixture's qdx.
        KivoQDX reader(KivoTest::sampleQdxPath());
        return reader.rulePatterns(rules);
    }

    // The expectation does not stop the test, so after a failed add the caller goes on with
    // whatever blob came back.
    QByteArray added(const QByteArray& rules, const Pattern& p)
    {
        const KivoQDX::RulesEditResult result = qdx->addRulePattern(rules, p);
        EXPECT_EQ(result.result, KivoQDX::OK);
        return result.blob;
    }

};

} // namespace

TEST_F(RulesEdits, PatternArgumentsReachTheFunctionInTheirShapes)
{
    // The shape depends on the kind. Simple passes its extra condition only if the list is exactly
    // {767}, so {767, 1} and {5} are left out of the statement. If passes its condition and then
    // 767 under a similar rule, and Else passes the whole list, however long.
    const struct
    {
        Pattern pattern;
        const char* tail; // of the statement, with the values bound
    } cases[] = {
        {rulePattern(Kind::Simple, 35, 12, std::nullopt, {767}), "'simple', 35, 12, 767) as blob;"},
        {rulePattern(Kind::Simple, 35, 12, std::nullopt, {767, 1}), "'simple', 35, 12) as blob;"},
        {rulePattern(Kind::Simple, 35, 12, std::nullopt, {5}), "'simple', 35, 12) as blob;"},
        {rulePattern(Kind::Simple, 35, 12), "'simple', 35, 12) as blob;"},
        {rulePattern(Kind::If, 35, 12, 1, {767}), "'if', 35, 12, 1, 767) as blob;"},
        {rulePattern(Kind::If, 35, 12, 1, {4}), "'if', 35, 12, 1) as blob;"},
        {rulePattern(Kind::Else, 35, 12, std::nullopt, {3, 7, 9}), "'else', 35, 12, 3, 7, 9) as blob;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tail);
        for (const char* function : {"rulesAddPattern(", "rulesDropPattern("}) {
            // In the drop case the recorder also sees the add that prepares the blob, so the calls
            // are filtered by function name before they are counted.
            StatementRecorder recorder(*qdx);
            const bool adding = QByteArray(function) == "rulesAddPattern(";
            const QByteArray rules = adding ? QByteArray() : added(QByteArray(), c.pattern);
            const KivoQDX::RulesEditResult result =
                adding ? qdx->addRulePattern(rules, c.pattern) : qdx->dropRulePattern(rules, c.pattern);
            EXPECT_EQ(result.result, KivoQDX::OK);
            const QStringList calls = recorder.containing(QLatin1String(function));
            ASSERT_EQ(calls.size(), 1);
            // Only the tail is compared, since the text before the pattern kind may vary.
            EXPECT_TRUE(calls.last().endsWith(QLatin1String(c.tail))) << calls.last().toStdString();
        }
    }
}

TEST_F(RulesEdits, AddListDropRoundTrip)
{
    const Pattern patterns[] = {
        rulePattern(Kind::Simple, 35, 1030),
        rulePattern(Kind::Simple, 35, 1030, std::nullopt, {767}),
        rulePattern(Kind::If, 14, 1030, 2),
        rulePattern(Kind::If, 14, 1030, 2, {767}),
        rulePattern(Kind::Else, 25600, 1031, std::nullopt, {3, 7, 9}),
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(text({p}));
        // The blob starts with an unrelated rule, so the round trip also shows that adding and
        // dropping a pattern leaves other rules alone.
        const QByteArray before = blobOf(model({andRule(4096, {plain(1024)})}));
        const QByteArray copy = before;
        const QByteArray with = added(before, p);
        EXPECT_EQ(before, copy); // the argument is never changed
        const std::vector<Pattern> listed = patternsOf(with);
        EXPECT_NE(std::find(listed.begin(), listed.end(), p), listed.end()) << text(listed);
        const KivoQDX::RulesEditResult without = qdx->dropRulePattern(with, p);
        EXPECT_EQ(without.result, KivoQDX::OK);
        // The models are compared and not the bytes, because the contract is that the same rules
        // come back and not the same encoding.
        EXPECT_EQ(modelOf(without.blob), modelOf(before));
    }
}

TEST_F(RulesEdits, PatternsThatCannotBeWrittenRunNothing)
{
    const QByteArray rules = blobOf(model({andRule(35, {plain(12)})}));
    // The open statements are noted before the calls and compared afterwards. An exit by exception
    // must release what it opened just as a normal return does.
    const std::vector<void*> open = KivoTest::openStatements(*qdx);
    {
        StatementCounter statements(*qdx);
        // An unknown kind and an Else without negated conditions are refused with a result code
        // and the unchanged blob. An If without a condition is treated differently and throws, so
        // callers must not build one.
        for (const Pattern& p : {rulePattern(Kind::Unknown, 35, 12), rulePattern(Kind::Else, 35, 12)}) {
            SCOPED_TRACE(int(p.kind));
            const KivoQDX::RulesEditResult result = qdx->addRulePattern(rules, p);
            EXPECT_EQ(result.result, KivoQDX::SQL_ERROR);
            EXPECT_EQ(result.blob, rules);
            EXPECT_EQ(qdx->dropRulePattern(rules, p).result, KivoQDX::SQL_ERROR);
        }
        EXPECT_THROW(qdx->addRulePattern(rules, rulePattern(Kind::If, 35, 12)), Kivo::FailFast);
        EXPECT_THROW(qdx->dropRulePattern(rules, rulePattern(Kind::If, 35, 12)), Kivo::FailFast);
        EXPECT_EQ(statements.count(), 0);
    }
    // No statement is left behind, so the reader still closes.
    EXPECT_EQ(KivoTest::openStatements(*qdx), open);
    EXPECT_TRUE(qdx->close());
}

TEST_F(RulesEdits, UnreadableBlobFailsEveryEditAndKeepsTheBlob)
{
    const QByteArray broken = QByteArray::fromHex("0100010023"); // a rule cut short
    const QByteArray notABlob = QByteArray::fromHex("07");
    for (const QByteArray& rules : {broken, notABlob}) {
        SCOPED_TRACE(rules.toHex().toStdString());
        // These single edits report an unreadable rules blob as SQL_ERROR, while the validation
        // checks and the user profile deletion use MALFORMED_INPUT_BLOB_ERROR. A caller cannot
        // expect one code for both groups.
        const KivoQDX::RulesEditResult results[] = {
            qdx->dropRuleInput(rules, 12),
            qdx->dropRuleOutput(rules, 35),
            qdx->dropUnreferencedRules(rules),
            qdx->duplicateRulesWithSub(rules, 12, 13),
            qdx->notToBufferWithSub(rules, 12, 13),
            qdx->substituteRuleInput(rules, 12, 13),
            qdx->addRulePattern(rules, rulePattern(Kind::Simple, 35, 12)),
            qdx->dropRulePattern(rules, rulePattern(Kind::Simple, 35, 12)),
        };
        for (const KivoQDX::RulesEditResult& result : results) {
            EXPECT_EQ(result.result, KivoQDX::SQL_ERROR);
            // The input comes back on failure, so a caller that takes over result.blob without
            // looking at the code loses no rules.
            EXPECT_EQ(result.blob, rules);
        }
        EXPECT_TRUE(qdx->rulePatterns(rules).empty());
    }
}

TEST_F(RulesEdits, ThinEditsChangeTheRules)
{
    const QByteArray rules = blobOf(model({andRule(35, {plain(12), plain(13)}), rule(KivoSql::RuleNot, 14, {plain(12)}),
                                           andRule(25600, {plain(40)})}));
    // Dropping an input removes the whole rule that uses it: output 35 disappears although 12 was
    // its other input.
    EXPECT_EQ(modelOf(qdx->dropRuleInput(rules, 13).blob),
              model({rule(KivoSql::RuleNot, 14, {plain(12)}), andRule(25600, {plain(40)})}));
    EXPECT_EQ(modelOf(qdx->dropRuleOutput(rules, 14).blob),
              model({andRule(35, {plain(12), plain(13)}), andRule(25600, {plain(40)})}));
    EXPECT_EQ(modelOf(qdx->substituteRuleInput(rules, 12, 99).blob),
              model({andRule(35, {plain(99), plain(13)}), rule(KivoSql::RuleNot, 14, {plain(99)}),
                     andRule(25600, {plain(40)})}));
    // Only the NOT rule changes, becoming a buffer of 99. The AND rule also reads 12 but keeps it,
    // which sets this edit apart from the plain substitution above.
    EXPECT_EQ(modelOf(qdx->notToBufferWithSub(rules, 12, 99).blob),
              model({andRule(35, {plain(12), plain(13)}), rule(KivoSql::RuleBuffer, 14, {plain(99)}),
                     andRule(25600, {plain(40)})}));
    // One of the three rules uses 40, so one copy is added: 3 + 1 = 4.
    EXPECT_EQ(modelOf(qdx->duplicateRulesWithSub(rules, 40, 41).blob).rules.size(), 4u);
    // No rule reads the link 0xF800, so the rule that writes it is unreferenced and goes. Output
    // 35 is not a link and stays.
    const QByteArray orphan = blobOf(model({andRule(0xF800, {plain(12)}), andRule(35, {plain(13)})}));
    EXPECT_EQ(modelOf(qdx->dropUnreferencedRules(orphan).blob), model({andRule(35, {plain(13)})}));
    // Emptied rules still come back as a blob (the header), not as nothing.
    const KivoQDX::RulesEditResult emptied = qdx->dropRuleOutput(blobOf(model({andRule(35, {plain(12)})})), 35);
    EXPECT_EQ(emptied.result, KivoQDX::OK);
    EXPECT_FALSE(emptied.blob.isEmpty());
    EXPECT_TRUE(modelOf(emptied.blob).rules.empty());
}

TEST_F(RulesEdits, PatternListingGroupsSubPatternRows)
{
    // Rows (0,0,0) simple, (0,1,0) else with 4 and (0,1,1) with 6: two patterns.
    QByteArray rules = added(QByteArray(), rulePattern(Kind::Simple, 35, 12));
    rules = added(rules, rulePattern(Kind::Else, 35, 13, std::nullopt, {4, 6}));
    KivoQDX::Rows rows;
    ASSERT_EQ(qdx->sqlQuery(QStringLiteral("select tree_idx, pattern_idx, sub_pattern_idx from rules_pattern(x'%1')")
                                .arg(QString::fromLatin1(rules.toHex())),
                            rows),
              KivoQDX::OK);
    // Three rows must become two patterns. Checking the row count first proves that the Else
    // pattern really is spread over two rows and that the listing has something to group.
    ASSERT_EQ(rows.size(), 3);
    const std::vector<Pattern> patterns = qdx->rulePatterns(rules);
    EXPECT_EQ(text(patterns), text({rulePattern(Kind::Simple, 35, 12), rulePattern(Kind::Else, 35, 13, std::nullopt, {4, 6})}));
}

TEST_F(RulesEdits, PatternListingRemembersTheLastBlob)
{
    const QByteArray first = added(QByteArray(), rulePattern(Kind::Simple, 35, 12));
    const QByteArray second = added(QByteArray(), rulePattern(Kind::If, 14, 12, 1));
    // The counter starts after both blobs are built, because adding patterns runs statements of
    // its own.
    StatementCounter statements(*qdx);
    EXPECT_TRUE(qdx->rulePatterns(QByteArray()).empty()); // the starting entry
    EXPECT_EQ(statements.count(), 0);
    const std::vector<Pattern> patterns = qdx->rulePatterns(first);
    EXPECT_EQ(qdx->rulePatterns(first), patterns);
    EXPECT_EQ(statements.count(), 1);
    EXPECT_EQ(qdx->rulePatterns(second).size(), 1u);
    // Only the last blob is remembered. The first ask costs one statement, its repeat none, the
    // second blob one more, and returning to the first costs another, which makes 3.
    EXPECT_EQ(qdx->rulePatterns(first), patterns);
    EXPECT_EQ(statements.count(), 3);
}

TEST_F(RulesEdits, ChannelInputRulesStopDrivingOnStateInputs)
{
    // Prefix 1: control-I/O base 1024. Slot 100041 (band 1, position 0) is
    // input 1030 (state); slot 100071 (band 0, position 5) is 1029 (event).
    const QByteArray start = blobOf(model({andRule(4096, {plain(1024)})}));
    // The two slots fit base + 6 * band + position: 1024 + 6 * 1 + 0 = 1030 and 1024 + 6 * 0 + 5 =
    // 1029.
    const KivoQDX::RulesEditResult state = qdx->addChannelInputRules(start, 1, {100041});
    ASSERT_EQ(state.result, KivoQDX::OK);
    // One state input brings three If patterns, and the rule that was there before is still listed
    // as a Simple one. Both sides are sorted because the patterns belong to different outputs.
    EXPECT_EQ(text(sorted(patternsOf(state.blob))),
              text(sorted({rulePattern(Kind::Simple, 4096, 1024), rulePattern(Kind::If, 35, 1030, 1),
                           rulePattern(Kind::If, 14, 1030, 2), rulePattern(Kind::If, 35, 1030, 768)})));

    const KivoQDX::RulesEditResult event = qdx->addChannelInputRules(start, 1, {100071});
    EXPECT_EQ(event.result, KivoQDX::OK);
    // An event input is skipped and not refused: the result is OK and the blob is the same, byte
    // for byte.
    EXPECT_EQ(event.blob, start);
}

TEST_F(RulesEdits, ChannelWithoutBaseIdFailsFast)
{
    // Channel 7 has no base id, so the call throws. The list of open statements must be the same
    // afterwards, or the exception would have left one behind.
    const std::vector<void*> open = KivoTest::openStatements(*qdx);
    EXPECT_THROW(qdx->addChannelInputRules(QByteArray(), 7, {100041}), Kivo::FailFast);
    EXPECT_EQ(KivoTest::openStatements(*qdx), open);
    // Without slots nothing needs the base id.
    EXPECT_EQ(qdx->addChannelInputRules(QByteArray(), 7, {}).result, KivoQDX::OK);
}

TEST_F(RulesEdits, UtilityFunctionRulesForEveryUtilityFunction)
{
    // The functions 3 and 7 have purpose 3 and count as utility functions; function 1 has purpose
    // 0 and must get no rules.
    const QByteArray navigation = navigationBlob({{1, {{3, 3, 2}, {1, 0, 1}}}, {2, {{7, 3, 4}}}});
    const KivoQDX::RulesEditResult lit = qdx->addUtilityFunctionRules(QByteArray(), navigation, 16389, true);
    ASSERT_EQ(lit.result, KivoQDX::OK);
    const std::vector<Pattern> patterns = patternsOf(lit.blob);
    // With the last argument true a function gets five patterns, so two functions make 10. In the
    // conditions a function appears as 256 plus its id: 259 for function 3 and 263 for function 7.
    EXPECT_EQ(patterns.size(), 10u) << text(patterns);
    int on259 = 0;
    // The condition is optional, and comparing an empty one with a value gives false, so patterns
    // without a condition are not counted.
    for (const Pattern& p : patterns)
        on259 += p.condition == uint16_t(259);
    EXPECT_EQ(on259, 5);
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), rulePattern(Kind::If, 28679, 8003, 263)), patterns.end());
    EXPECT_NE(std::find(patterns.begin(), patterns.end(), rulePattern(Kind::If, 16389, 7992, 263)), patterns.end());

    // With the flag off a function gets just the one pattern on the given output. The expected
    // list needs no sorting, because 259 already stands before 263.
    const KivoQDX::RulesEditResult plainRules = qdx->addUtilityFunctionRules(QByteArray(), navigation, 16390, false);
    EXPECT_EQ(text(sorted(patternsOf(plainRules.blob))),
              text({rulePattern(Kind::If, 16390, 7992, 259), rulePattern(Kind::If, 16390, 7992, 263)}));
}

TEST_F(RulesEdits, FailedStepKeepsTheRunningBlob)
{
    // A virtual link cannot be a pattern's output: the first pattern of each
    // function fails, the lighting ones still go in.
    const QByteArray navigation = navigationBlob({{1, {{3, 3, 2}}}});
    LogCapture log;
    // An error code does not mean that the blob is unchanged here. The steps go on after a
    // failure, so of the five patterns for function 3 one fails with a single warning and four are
    // in the returned blob.
    const KivoQDX::RulesEditResult result = qdx->addUtilityFunctionRules(QByteArray(), navigation, 0xF800, true);
    EXPECT_EQ(result.result, KivoQDX::SQL_ERROR);
    EXPECT_EQ(patternsOf(result.blob).size(), 4u);
    EXPECT_EQ(log.messages(QtWarningMsg).filter(QStringLiteral("KivoQDX::addUtilityFunctionRules could not add")).size(), 1);

    // A navigation table that cannot be read adds nothing and says so.
    const KivoQDX::RulesEditResult unread = qdx->addUtilityFunctionRules(QByteArray("x"), QByteArray::fromHex("0000"), 16389, true);
    EXPECT_EQ(unread.result, KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
    // Without a readable navigation table the rules argument is handed back as it came, even
    // though "x" holds no rules.
    EXPECT_EQ(unread.blob, QByteArray("x"));
}

TEST_F(RulesEdits, InputSubstitutionsPairEachInputWithTwoNewIds)
{
    const QByteArray rules = blobOf(model({rule(KivoSql::RuleNot, 14, {plain(12288)}), andRule(35, {plain(12289)})}));
    StatementRecorder recorder(*qdx);
    const KivoQDX::RulesEditResult result = qdx->substituteRuleInputs(rules, {12288, 12289});
    ASSERT_EQ(result.result, KivoQDX::OK);
    QStringList calls;
    // Reduces a statement to the function name and its arguments after the first one: the name
    // runs from "rules" to the opening parenthesis, and the rest from the first comma to the next
    // closing parenthesis. The blob argument is cut out this way.
    for (const QString& statement : recorder.statements()) {
        const int at = statement.indexOf(QLatin1String("rules"));
        calls.append(statement.mid(at, statement.indexOf(QLatin1Char('(')) - at) + QLatin1Char(' ')
                     + statement.section(QLatin1String(", "), 1).section(QLatin1Char(')'), 0, 0));
    }
    // New ids are handed out in pairs from 868: an input at index i gets 868 + 2 * i for the NOT
    // step and 869 + 2 * i for the plain one. The order matters, since a plain substitution run
    // first would replace 12288 inside the NOT rule and the buffer step would no longer find it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("rulesNotToBufferWithSub 12288, 868"),
                                  QStringLiteral("rulesSubInput 12288, 869"),
                                  QStringLiteral("rulesNotToBufferWithSub 12289, 870"),
                                  QStringLiteral("rulesSubInput 12289, 871")}));
    // Both ids of a pair are used up even if one step finds nothing to change. 12288 occurs only
    // in a NOT rule and ends as 868, 12289 occurs only in an AND rule and ends as 871, so 869 and
    // 870 appear nowhere.
    EXPECT_EQ(modelOf(result.blob),
              model({rule(KivoSql::RuleBuffer, 14, {plain(868)}), andRule(35, {plain(871)})}));
}

TEST_F(RulesEdits, DeletingAUserFunctionDropsItsOutputsThenItsInputs)
{
    // User function 5: force output 29957 and input 261; function 3's rules stay.
    const QByteArray rules = blobOf(model({andRule(29957, {plain(1024)}), andRule(35, {plain(261), plain(1025)}),
                                           andRule(29955, {plain(259)})}));
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true"));
    LogCapture log;
    StatementRecorder recorder(*qdx);
    const KivoQDX::RulesEditResult result = qdx->navOperation_userFunctionDeletion(rules, 5);
    // The filter is reset before the first ASSERT, because a failed ASSERT leaves the test at once
    // and would keep debug output on for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_EQ(result.result, KivoQDX::OK);
    // The rule on output 35 goes completely although its other input 1025 has nothing to do with
    // function 5.
    EXPECT_EQ(modelOf(result.blob), model({andRule(29955, {plain(259)})}));
    const QStringList drops = recorder.containing(QStringLiteral("rulesDrop"));
    // The two drops are checked in the order in which they ran, output first, and their log lines
    // must come in the same order.
    ASSERT_EQ(drops.size(), 2);
    EXPECT_TRUE(drops[0].contains(QLatin1String("rulesDropOutput(")) && drops[0].contains(QLatin1String(", 29957)")));
    EXPECT_TRUE(drops[1].contains(QLatin1String("rulesDropInput(")) && drops[1].contains(QLatin1String(", 261)")));
    const QStringList lines = log.messages(QtDebugMsg).filter(QStringLiteral("User Function Deletion"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("KivoQDX::navOperation_userFunctionDeletion@4286 User Function Deletion: for "
                                       "function id = 5 deleted output = 29957"));
    EXPECT_TRUE(lines[1].startsWith(QLatin1String("KivoQDX::navOperation_userFunctionDeletion@4300")));
}

TEST_F(RulesEdits, DeletingAUserProfileDropsItsInputs)
{
    // 512 and 513 are the inputs of profiles 1 and 2.
    const QByteArray rules = blobOf(model({andRule(35, {plain(512)}), andRule(14, {plain(513)})}));
    const KivoQDX::RulesEditResult result = qdx->navOperation_userProfileDeletion(rules, 2);
    ASSERT_EQ(result.result, KivoQDX::OK);
    EXPECT_EQ(modelOf(result.blob), model({andRule(35, {plain(512)})}));
    // None of the rules uses an input of profile 4, so there is nothing to drop and the same blob
    // comes back.
    EXPECT_EQ(qdx->navOperation_userProfileDeletion(rules, 4).blob, rules);
    const KivoQDX::RulesEditResult unread = qdx->navOperation_userProfileDeletion(QByteArray::fromHex("02"), 2);
    EXPECT_EQ(unread.result, KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
}

TEST_F(RulesEdits, PatternOrder)
{
    // input, then condition (none last), then If < Else < Simple < Unknown,
    // then negated conditions (a prefix first), then output.
    const std::vector<Pattern> ascending = {
        rulePattern(Kind::If, 35, 12, 1),
        rulePattern(Kind::If, 35, 12, 2),
        rulePattern(Kind::If, 35, 12),
        rulePattern(Kind::Else, 35, 12, std::nullopt, {3}),
        rulePattern(Kind::Else, 35, 12, std::nullopt, {3, 1}),
        rulePattern(Kind::Else, 35, 12, std::nullopt, {4}),
        rulePattern(Kind::Simple, 14, 12),
        rulePattern(Kind::Simple, 35, 12),
        rulePattern(Kind::Unknown, 35, 12),
        rulePattern(Kind::If, 35, 13, 1),
    };
    // Neighbours are tested in both directions, because sorting needs an ordering in which a < b
    // excludes b < a. Writing i + 1 < size() avoids the unsigned wrap that size() - 1 would give
    // for an empty list.
    for (size_t i = 0; i + 1 < ascending.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ascending[i] < ascending[i + 1]);
        EXPECT_FALSE(ascending[i + 1] < ascending[i]);
    }
    EXPECT_EQ(KivoQDX::patternKindFromText(QStringLiteral("else")), Kind::Else);
    // The text is matched with its case, so "If" is not "if" and falls back to Unknown, as does
    // any text checked here that names no usable kind.
    EXPECT_EQ(KivoQDX::patternKindFromText(QStringLiteral("If")), Kind::Unknown);
    EXPECT_EQ(KivoQDX::patternKindFromText(QStringLiteral("unknown")), Kind::Unknown);
}
