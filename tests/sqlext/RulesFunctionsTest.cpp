/*
 * Exercises the rules editing functions through real SQL statements instead of calling the C++
 * edits directly. Blobs made by blobOf go in as bound parameters, and the results are either
 * decoded with modelOf or read back through the rules and rules_pattern tables. Besides the edits
 * themselves it checks exact error texts, that the input blob stays as it was, and that function
 * names ignore case. Each test opens its own connection without the metadata tables, which these
 * functions do not need.
 */
#include "RulesFixtures.h"
#include "SqlTestConnection.h"

#include <gtest/gtest.h>

using namespace KivoSql;
using namespace RulesFixtures;

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// The order by makes the row order certain, so the rows can be compared as a list.
const char* const kListPatterns =
    "select tree_idx, pattern_idx, sub_pattern_idx, kind, output, input, condition, negatedCondition "
    "from rules_pattern(?) order by tree_idx, pattern_idx, sub_pattern_idx;";

// One pattern with its SQL arguments and the rows it should list as. The placeholders in arguments
// must match values in number and order, because the blob is bound first and the values follow it.
struct PatternCall
{
    const char* name;
    const char* arguments; // after "?, " (the blob)
    std::vector<QVariant> values;
    Rows listed;           // rules_pattern of the blob with only this pattern
};

// An invalid QVariant, which is what query() stores for an SQL NULL.
const QVariant null;

// Trailing arguments become different columns depending on the kind. For "if" the third value is
// the condition and an optional fourth is negated, while for "simple" the third is already the
// negated one. An "else" takes a list: 3, 7 and 9 give three rows of the same tree and pattern,
// numbered 0 to 2 by sub_pattern_idx.
const PatternCall kPatternCalls[] = {
    {"simple", "'simple', ?, ?", {35, 12}, {{0ll, 0ll, 0ll, QStringLiteral("simple"), 35ll, 12ll, null, null}}},
    {"simple with 767", "'simple', ?, ?, ?", {35, 12, 767},
     {{0ll, 0ll, 0ll, QStringLiteral("simple"), 35ll, 12ll, null, 767ll}}},
    {"if", "'if', ?, ?, ?", {35, 12, 1}, {{0ll, 0ll, 0ll, QStringLiteral("if"), 35ll, 12ll, 1ll, null}}},
    {"if with 767", "'if', ?, ?, ?, ?", {35, 12, 1, 767},
     {{0ll, 0ll, 0ll, QStringLiteral("if"), 35ll, 12ll, 1ll, 767ll}}},
    {"else", "'else', ?, ?, ?, ?, ?", {35, 12, 3, 7, 9},
     {{0ll, 0ll, 0ll, QStringLiteral("else"), 35ll, 12ll, null, 3ll},
      {0ll, 0ll, 1ll, QStringLiteral("else"), 35ll, 12ll, null, 7ll},
      {0ll, 0ll, 2ll, QStringLiteral("else"), 35ll, 12ll, null, 9ll}}},
};

std::vector<QVariant> withBlob(const QByteArray& blob, const std::vector<QVariant>& values)
{
    std::vector<QVariant> all{blob};
    all.insert(all.end(), values.begin(), values.end());
    return all;
}

} // namespace

TEST(RulesFunctions, AddListDropRoundTrips)
{
    SqlTestConnection db(false);
    const QByteArray base = blobOf(model({andRule(50, {plain(4)})}));
    for (const PatternCall& call : kPatternCalls) {
        SCOPED_TRACE(call.name);
        const QString args = QLatin1String(call.arguments);
        // The empty QByteArray is bound as a zero-length blob, not as NULL, and counts as no
        // rules. The pattern added to it is therefore the only one listed. For the first entry the
        // statement reads rulesAddPattern(?, 'simple', ?, ?) and binds the blob, 35 and 12.
        const QVariant added =
            db.query(QStringLiteral("select rulesAddPattern(?, %1) as blob;").arg(args), withBlob(QByteArray(), call.values))
                .value();
        EXPECT_EQ(db.query(QLatin1String(kListPatterns), {added}).rows, call.listed);

        // Starting from a blob with an unrelated rule for output 50 shows that dropping the
        // pattern again removes only what was added.
        const QVariant both =
            db.query(QStringLiteral("select rulesAddPattern(?, %1) as blob;").arg(args), withBlob(base, call.values))
                .value();
        const QVariant dropped =
            db.query(QStringLiteral("select rulesDropPattern(?, %1) as blob;").arg(args),
                     withBlob(both.toByteArray(), call.values))
                .value();
        EXPECT_EQ(modelOf(dropped.toByteArray()), modelOf(base));
        // Dropping the last pattern leaves "no rules" that is still a blob.
        const QVariant emptied =
            db.query(QStringLiteral("select rulesDropPattern(?, %1) as blob;").arg(args), withBlob(added.toByteArray(), call.values))
                .value();
        // What remains is a bare header with no rule records behind it, not NULL and not a
        // zero-length blob.
        EXPECT_EQ(emptied.toByteArray(), hexBytes("01 0000"));
    }
}

TEST(RulesFunctions, ListingAfterAddingTwoPatternsShowsBoth)
{
    SqlTestConnection db(false);
    QVariant blob = db.query(QStringLiteral("select rulesAddPattern(?, 'if', 35, 12, 5) as blob;"), {QByteArray()}).value();
    // The second call edits the result of the first. Both patterns write 35, so they share tree 0
    // and differ in pattern_idx, and the same id 5 is a condition in one and a negated condition
    // in the other.
    blob = db.query(QStringLiteral("select rulesAddPattern(?, 'else', 35, 12, 5) as blob;"), {blob}).value();
    EXPECT_EQ(db.query(QLatin1String(kListPatterns), {blob}).rows,
              (Rows{{0ll, 0ll, 0ll, QStringLiteral("if"), 35ll, 12ll, 5ll, null},
                    {0ll, 1ll, 0ll, QStringLiteral("else"), 35ll, 12ll, null, 5ll}}));
}

TEST(RulesFunctions, BadPatternsFailTheStatement)
{
    SqlTestConnection db(false);
    struct Case
    {
        const char* sql;
        const char* message;
    };
    // The kind must match in exact lower case, and 'unknown' is refused even though rules_pattern
    // itself lists that kind. The ids probe the edges: 65536 is one past the largest 16-bit value,
    // and 63488 is 0xF800, a link id, which a pattern may not have as its output. Every message
    // starts with the name of the SQL function that was called.
    const Case cases[] = {
        {"select rulesAddPattern(?, 'bogus', 35, 12) as blob;",
         "rulesAddPattern: the kind 'bogus' is not simple, if or else"},
        {"select rulesAddPattern(?, 'unknown', 35, 12) as blob;",
         "rulesAddPattern: the kind 'unknown' is not simple, if or else"},
        {"select rulesAddPattern(?, 'If', 35, 12, 1) as blob;", "rulesAddPattern: the kind 'If' is not simple, if or else"},
        {"select rulesAddPattern(?, 'if', 35, 12) as blob;", "rulesAddPattern: an if pattern needs a condition"},
        {"select rulesAddPattern(?, 'else', 35, 12) as blob;",
         "rulesAddPattern: an else pattern needs at least one negated condition"},
        {"select rulesAddPattern(?, 'simple', 35, 12, 767, 1) as blob;",
         "rulesAddPattern: a simple pattern takes at most one negated condition"},
        {"select rulesAddPattern(?, 'simple', 35, 65536) as blob;", "rulesAddPattern: the input is not a valid virtual id"},
        {"select rulesAddPattern(?, 'simple', NULL, 12) as blob;", "rulesAddPattern: the output is not a valid virtual id"},
        {"select rulesAddPattern(?, 'simple', 63488, 12) as blob;", "rulesAddPattern: the output 63488 is a virtual link"},
        {"select rulesDropPattern(?, 'bogus', 35, 12) as blob;",
         "rulesDropPattern: the kind 'bogus' is not simple, if or else"},
        {"select rulesAddPattern(x'0100', 'simple', 35, 12) as blob;",
         "rulesAddPattern: rules blob needs a 3-byte header, 2 bytes present"},
        {"select rulesDropInput(x'02', 12) as blob;", "rulesDropInput: rules blob needs a 3-byte header, 1 bytes present"},
        {"select rulesDropInput(NULL) as blob;", "rulesDropInput: needs a blob and at least one id"},
        {"select rulesSubInput(NULL, 12, -1) as blob;", "rulesSubInput: b is not a valid virtual id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        // Every case gets one bound blob. Statements that spell out their own blob have no
        // placeholder, so SQLite refuses that bind, and query() carries on because it does not
        // look at bind results.
        const QueryResult result = db.query(QLatin1String(c.sql), {QByteArray()});
        // Code 1 is SQLITE_ERROR, the generic failure of a statement.
        EXPECT_EQ(result.code, 1);
        EXPECT_TRUE(result.rows.empty());
        EXPECT_EQ(result.message, QLatin1String(c.message));
    }
}

TEST(RulesFunctions, NotToBufferChangesOnlyNotRulesOnTheFirstInput)
{
    SqlTestConnection db(false);
    const QByteArray blob = blobOf(model({rule(RuleNot, 35, {plain(12)}), rule(RuleNot, 36, {plain(13), plain(12)}),
                                          andRule(37, {plain(12)})}));
    const QVariant edited = db.query(QStringLiteral("select rulesNotToBufferWithSub(?, ?, ?) as blob;"), {blob, 12, 868})
                                .value();
    // In these rows operation 3 is BUFFER, 2 is NOT and 0 is AND. Rule 0 changed both its
    // operation and its input, while rule 1 still shows two rows with 12 in second place.
    EXPECT_EQ(db.query(QStringLiteral("select rule_idx, operation, input from rules(?)"), {edited}).rows,
              (Rows{{0ll, 3ll, 868ll}, {1ll, 2ll, 13ll}, {1ll, 2ll, 12ll}, {2ll, 0ll, 12ll}}));
}

TEST(RulesFunctions, SubInputReplacesEverywhere)
{
    SqlTestConnection db(false);
    const QByteArray blob = blobOf(model({andRule(35, {plain(12), guarded(12)}), andRule(36, {plain(1), plain(12)})}));
    const QVariant edited = db.query(QStringLiteral("select rulesSubInput(?, ?, ?) as blob;"), {blob, 12, 869}).value();
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from rules(?) where input = 12"), {edited}).value(), QVariant(0ll));
    // Three reads are expected: the plain and the guarded one of the first rule, plus one in the
    // second.
    EXPECT_EQ(db.query(QStringLiteral("select count(*) from rules(?) where input = 869"), {edited}).value(),
              QVariant(3ll));
}

TEST(RulesFunctions, DropsAndDuplicates)
{
    SqlTestConnection db(false);
    // No rule reads the link 0xF800, which tells the edits apart. Dropping inputs 1 and 13 removes
    // both real outputs but leaves this rule alone, since it did not lose its reader through the
    // edit. Only rulesDropUnreferenced takes it out.
    const QByteArray blob = blobOf(model({andRule(35, {plain(12), plain(1)}), andRule(36, {plain(13)}),
                                          andRule(0xF800, {plain(14)})}));
    struct Case
    {
        const char* sql;
        std::vector<QVariant> values;
        RulesModel expected;
    };
    const Case cases[] = {
        {"select rulesDropInput(?, ?, ?) as blob;", {blob, 1, 13}, model({andRule(0xF800, {plain(14)})})},
        {"select rulesDropOutput(?, ?) as blob;", {blob, 36},
         model({andRule(35, {plain(12), plain(1)}), andRule(0xF800, {plain(14)})})},
        {"select rulesDropUnreferenced(?) as blob;", {blob},
         model({andRule(35, {plain(12), plain(1)}), andRule(36, {plain(13)})})},
        {"select rulesDuplicateWithSub(?, ?, ?) as blob;", {blob, 13, 20},
         model({andRule(35, {plain(12), plain(1)}), andRule(36, {plain(13)}), andRule(0xF800, {plain(14)}),
                andRule(36, {plain(20)})})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(modelOf(db.query(QLatin1String(c.sql), c.values).value().toByteArray()), c.expected);
    }
}

TEST(RulesFunctions, TheArgumentBlobIsNeverModified)
{
    SqlTestConnection db(false);
    db.execute(QStringLiteral("create table kept (blob blob);"));
    // The kept rules include the AND of 12 and 1, so the 'if' pattern dropped below is really
    // there and the call has something to remove.
    const QByteArray blob = blobOf(model({andRule(35, {plain(12), plain(1)}), rule(RuleNot, 36, {plain(12)})}));
    ASSERT_TRUE(db.query(QStringLiteral("insert into kept values (?)"), {blob}).ok());
    const char* const edits[] = {
        "rulesAddPattern(blob, 'if', 35, 12, 2)", "rulesDropPattern(blob, 'if', 35, 12, 1)",
        "rulesDropInput(blob, 12)",               "rulesDropOutput(blob, 35)",
        "rulesDropUnreferenced(blob)",            "rulesDuplicateWithSub(blob, 12, 20)",
        "rulesNotToBufferWithSub(blob, 12, 868)", "rulesSubInput(blob, 12, 869)",
    };
    for (const char* edit : edits) {
        SCOPED_TRACE(edit);
        // The blob comes from a table column, and the same row returns the edited value next to
        // the original. A function that wrote into its argument would show up in the second
        // column.
        const QueryResult result =
            db.query(QStringLiteral("select %1, blob from kept").arg(QLatin1String(edit)));
        // Must stop on failure, because the next line indexes the first row.
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(result.rows[0][1], QVariant(blob));
    }
    // Reads the stored value once more after all the edits have run.
    EXPECT_EQ(db.query(QStringLiteral("select blob from kept")).value(), QVariant(blob));
}

TEST(RulesFunctions, FunctionNamesAreCaseInsensitive)
{
    SqlTestConnection db(false);
    // Also shows that NULL is accepted in place of a blob when adding a pattern.
    EXPECT_TRUE(db.query(QStringLiteral("select RULESADDPATTERN(NULL, 'simple', 35, 12)")).ok());
}
