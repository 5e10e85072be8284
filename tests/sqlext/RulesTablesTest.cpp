/*
 * Checks the tables rules, rules_pattern and rules_tree, which turn a rules blob into rows. rules
 * gives the raw inputs, rules_pattern groups rules into patterns per tree, and rules_tree judges
 * each tree against a list of NAPIs. The tests also run longer counting statements over rules()
 * and check how empty, NULL and malformed blobs behave. Only rules_tree needs the metadata tables,
 * so just the tests that use it with success or with bad blobs create them.
 */
#include "RulesFixtures.h"
#include "SqlTestConnection.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// The counting statements the rules checks run over rules().
const char* const kLogicExpressions =
    "select ifnull(sum(rule_count), 0) as numberOfRules from (select (case input_count when 1 then input_count "
    "else input_count-1 end) * count(input_count) as rule_count from (select rule_idx, count(input) as input_count "
    "from rules(?) group by rule_idx) group by input_count);";
// Takes the blob twice, once per placeholder. The first part counts the distinct inputs of all
// rules, and the second adds count - 2 for each rule with at least three distinct inputs, so a
// rule with 5 inputs adds 3.
const char* const kActiveInputs =
    "select sum(active_vi) as numberOfActiveVI from (select count(distinct input) as active_vi from rules(?) UNION "
    "select sum(count_input-2) from (select count(distinct input) as count_input from rules(?) group by rule_idx) "
    "where count_input >= 3);";
// The inner grouping by rule_idx reduces each rule to one row. Without it a single rule with two
// inputs would already look like two producers of its link.
const char* const kUniqueLinks = "select output from (select output from rules(?) where isLink(output) group by "
                                 "rule_idx) group by output having count(output) > 1;";

} // namespace

TEST(RulesTable, OneRowPerInputOfEachRule)
{
    SqlTestConnection db(false);
    const QByteArray blob = blobOf(model({andRule(35, {plain(12), guarded(767)}), rule(RuleNot, 9, {plain(4)})}));
    const QueryResult result =
        db.query(QStringLiteral("select rule_idx, input_idx, operation, guarded, input, output from rules(?)"), {blob});
    // The rows come in rule order and then input order without an order by. The guarded read of
    // 767 keeps its plain id and sets the guarded column to 1.
    EXPECT_EQ(result.rows, (Rows{{0ll, 0ll, 0ll, 0ll, 12ll, 35ll}, {0ll, 1ll, 0ll, 1ll, 767ll, 35ll},
                                 {1ll, 0ll, 2ll, 0ll, 4ll, 9ll}}));
}

TEST(RulesTables, EmptyOrNullBlobHasNoRulesAndCountsZero)
{
    // The default connection has the metadata tables, which rules_tree reads.
    SqlTestConnection db;
    // Three spellings of "no rules": a zero-length blob, an SQL NULL and a header without records.
    // All must give success with no rows, not an error.
    for (const QVariant& blob : {QVariant(QByteArray("")), QVariant(), QVariant(hexBytes("01 0000"))}) {
        SCOPED_TRACE(::testing::PrintToString(blob));
        for (const char* table : {"rules(?)", "rules_pattern(?)", "rules_tree(?, x'0100')"}) {
            const QueryResult rows = db.query(QStringLiteral("select * from %1").arg(QLatin1String(table)), {blob});
            EXPECT_TRUE(rows.ok()) << rows.message.toStdString();
            EXPECT_TRUE(rows.rows.empty());
        }
        // A sum over no rows is NULL in SQL, and the ifnull in the statement turns it into 0.
        EXPECT_EQ(db.query(QLatin1String(kLogicExpressions), {blob}).value(), QVariant(0ll));
        // This statement has no ifnull and still gives 0: count over no rows is 0, and the outer
        // sum skips the NULL from the second part.
        EXPECT_EQ(db.query(QLatin1String(kActiveInputs), {blob, blob}).value(), QVariant(0ll));
    }
}

TEST(RulesTables, MalformedBlobFailsWith267AndNoRows)
{
    SqlTestConnection db;
    for (const char* table : {"rules(?)", "rules_pattern(?)", "rules_tree(?, x'0100')"}) {
        SCOPED_TRACE(table);
        // The header announces one rule, but the bytes end inside its record. The bar only groups
        // the digits, since hexBytes removes it.
        const QueryResult result =
            db.query(QStringLiteral("select * from %1").arg(QLatin1String(table)), {hexBytes("01 0001 | 00 0023")});
        // 267 is SQLITE_CORRUPT_VTAB, that is SQLITE_CORRUPT (11) plus 256, so a bad blob can be
        // told from an ordinary SQL error with code 1.
        EXPECT_EQ(result.code, 267);
        EXPECT_TRUE(result.rows.empty());
        // Only the end of the message is compared, which leaves the text in front of it open for
        // each table.
        EXPECT_TRUE(result.message.endsWith(QStringLiteral("rule 0 at offset 3: record header cut short")))
            << result.message.toStdString();
    }
}

TEST(RulesTables, CountsOfTheRulesChecks)
{
    SqlTestConnection db(false);
    // Rules of 1, 2 and 4 inputs: 1 + 1 + 3 logic expressions.
    const QByteArray three = blobOf(model({andRule(35, {plain(1)}), andRule(36, {plain(1), plain(2)}),
                                           andRule(37, {plain(1), plain(2), plain(3), plain(4)})}));
    EXPECT_EQ(db.query(QLatin1String(kLogicExpressions), {three}).value(), QVariant(5ll));

    // 10 distinct inputs, one rule of them with 5 inputs: 10 + 3 active inputs.
    RulesModel ten = model({andRule(40, {plain(1), plain(2), plain(3), plain(4), plain(5)})});
    // Adds inputs 6 to 10 in rules of one input each. They raise the distinct count to 10 but stay
    // below the three inputs that the second part asks for.
    for (uint16_t i = 6; i <= 10; ++i)
        ten.rules.push_back(andRule(uint16_t(40 + i), {plain(i)}));
    const QByteArray tenBlob = blobOf(ten);
    EXPECT_EQ(db.query(QLatin1String(kActiveInputs), {tenBlob, tenBlob}).value(), QVariant(13ll));
}

TEST(RulesTables, LinkProducedTwiceIsFound)
{
    SqlTestConnection db(false);
    // The first producer of 0xF800 has two inputs on purpose, so counting rows instead of rules
    // would give three. 0xF801 has one producer and must not be reported.
    const QByteArray blob = blobOf(model({andRule(0xF800, {plain(1), plain(2)}), andRule(0xF800, {plain(3)}),
                                          andRule(0xF801, {plain(4)}), orRule(35, {plain(0xF800), plain(0xF801)})}));
    EXPECT_EQ(db.query(QLatin1String(kUniqueLinks), {blob}).rows, (Rows{{qlonglong(0xF800)}}));
}

TEST(RulesPatternTable, OneRowPerNegatedConditionOfEachPattern)
{
    SqlTestConnection db(false);
    // The two links disappear in the listing: each one becomes a pattern of the tree for output
    // 35. Input 12 is read plainly in both and is their input, while 5 is the condition of the
    // "if" and a negated condition of the "else". The NOT rule fits no known pattern and is listed
    // as "unknown", still with its output and input.
    const QByteArray blob = blobOf(model({
        andRule(0xF800, {plain(12), plain(5)}),
        andRule(0xF801, {plain(12), guarded(5), guarded(9)}),
        orRule(35, {plain(0xF800), plain(0xF801)}),
        rule(RuleNot, 40, {plain(7)}),
    }));
    const QueryResult result = db.query(
        QStringLiteral("select tree_idx, pattern_idx, sub_pattern_idx, kind, output, input, condition, "
                       "negatedCondition, description from rules_pattern(?) "
                       "order by tree_idx, pattern_idx, sub_pattern_idx"),
        {blob});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    const QVariant null;
    const Rows expected = {
        {0ll, 0ll, 0ll, QStringLiteral("if"), 35ll, 12ll, 5ll, null, QStringLiteral("35 <- AND(12, 5)")},
        {0ll, 1ll, 0ll, QStringLiteral("else"), 35ll, 12ll, null, 5ll, QStringLiteral("35 <- AND(12, NOT 5, NOT 9)")},
        {0ll, 1ll, 1ll, QStringLiteral("else"), 35ll, 12ll, null, 9ll, QStringLiteral("35 <- AND(12, NOT 5, NOT 9)")},
        {1ll, 0ll, 0ll, QStringLiteral("unknown"), 40ll, 7ll, null, null, QStringLiteral("40 <- NOT(7)")},
    };
    EXPECT_EQ(result.rows, expected);
}

TEST(RulesTreeTable, TypeAndNapiChecksPerTree)
{
    SqlTestConnection db;
    // Input 12 needs NAPI (16, 3); output 36 needs (17, 1) or (17, 2); input 13 needs nothing.
    db.execute(QStringLiteral("insert into napi values (1, 16, 3), (2, 17, 1), (3, 17, 2);"
                              "insert into virtual_input__napi values (12, 1);"
                              "insert into virtual_output__napi values (36, 2), (36, 3);"));
    // One tree per case: the first depends on a NAPI through its input, the second through its
    // output, and the third has no requirement but an operation the code does not know. That last
    // one must fail typeOK while napiOK stays 1.
    const QByteArray blob = blobOf(model({
        andRule(35, {plain(12)}),
        andRule(36, {plain(13)}),
        rule(9, 37, {plain(13)}),
    }));
    const QString sql = QStringLiteral("select tree_idx, typeOK, napiOK, description from rules_tree(?, ?)");
    const QVariant null;
    EXPECT_EQ(db.query(sql, {blob, hexBytes("01 01 02 10 03 11 02")}).rows,
              (Rows{{0ll, 1ll, 1ll, QStringLiteral("35 <- AND(12)")},
                    {1ll, 1ll, 1ll, QStringLiteral("36 <- AND(13)")},
                    {2ll, 0ll, 1ll, QStringLiteral("37 <- op9(13) (rule 2 has the unknown operation 9)")}}));
    // A NULL list provides no NAPI at all, so the two trees with requirements fail and the third
    // still passes.
    const Rows withoutNapis = db.query(sql, {blob, QVariant()}).rows;
    // Guards the row indexing below.
    ASSERT_EQ(withoutNapis.size(), 3u);
    EXPECT_EQ(withoutNapis[0][2], QVariant(0ll));
    EXPECT_EQ(withoutNapis[1][2], QVariant(0ll));
    EXPECT_EQ(withoutNapis[2][2], QVariant(1ll));
    // A malformed NAPI list is reported with the same code as a malformed rules blob.
    EXPECT_EQ(db.query(sql, {blob, hexBytes("01 01 00")}).code, 267);
}

TEST(RulesTreeTable, NeedsTheNapiTablesOfTheConnection)
{
    // The blob is valid, so the failure comes from the absent tables alone and carries the
    // ordinary code 1 instead of 267.
    SqlTestConnection bare(false);
    const QueryResult result = bare.query(QStringLiteral("select * from rules_tree(?, x'0100')"),
                                          {blobOf(model({andRule(35, {plain(12)})}))});
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.message.contains(QStringLiteral("no such table"))) << result.message.toStdString();
}
