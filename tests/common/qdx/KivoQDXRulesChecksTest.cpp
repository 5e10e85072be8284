/*
 * Exercises the checks that judge a rules blob, the queries that derive port modes, prefixes and
 * required parameters from it, and the scrubs that remove rules for absent features. A check
 * returns OK, VALIDATION_ERROR, MALFORMED_INPUT_BLOB_ERROR or SQL_ERROR, and the tests keep these
 * apart, since only the validation error speaks about the rules themselves. Warnings are compared
 * with their full text in many places, including the number after the @, so a changed message or
 * number breaks these tests. Answers are held per check and per set of blobs, and the statement
 * counter shows when one was served from memory.
 */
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
#include <tuple>
#include <vector>

using namespace RulesFixtures;
using KivoSql::Rule;
using KivoSql::RulesModel;
using KivoTest::napi;
using KivoTest::napiTable;
using KivoTest::navigationBlob;

namespace {

// n rules of one input each, on inputs firstInput, firstInput + 1, ...
RulesModel oneInputRules(int n, uint16_t firstInput = 1000)
{
    // The sum is narrowed back to uint16_t, so the ids are distinct only while firstInput + n - 1
    // stays at or below 65535. With the default start, 201 rules use the inputs 1000 to 1200.
    RulesModel rules;
    for (int i = 0; i < n; ++i)
        rules.rules.push_back(andRule(35, {plain(uint16_t(firstInput + i))}));
    return rules;
}

// Sets only the output and the inputs and leaves the rest of the Rule as constructed. It serves
// the counting tests, where the number of inputs per rule matters.
Rule ruleOn(uint16_t output, std::vector<uint16_t> inputs)
{
    Rule rule;
    rule.output = output;
    for (uint16_t id : inputs)
        rule.inputs.push_back(plain(id));
    return rule;
}

class RulesChecks : public KivoTest::FreshSampleQdxTest
{
};

} // namespace

TEST_F(RulesChecks, BlobWithoutRulesPassesEveryCheck)
{
    // The table has one entry without functions. The presence check still passes, because rules
    // that use no function can miss none.
    const QByteArray navigation = navigationBlob({{1, {}}});
    for (const QByteArray& rules : {QByteArray(), blobOf(model({}))}) {
        EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_validOutputIds(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_uniqueLinkOutputs(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_inputGuardedness(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualInputs(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(rules), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_ruleTreesSupportedByNapis(rules, napiTable({napi(1, 3)})), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, navigation), KivoQDX::OK);
    }
}

TEST_F(RulesChecks, VirtualIdsMustBeKnownOrLinks)
{
    // 0 is never valid; 9999 is in neither table; a link passes.
    const QByteArray rules =
        blobOf(model({andRule(35, {plain(9999), plain(0), plain(0xF800), plain(1024)}), andRule(0, {plain(1024)}),
                      andRule(0xF800, {plain(1025)}), andRule(9998, {plain(1025)})}));
    // The capture has to exist before the checks run, since their warnings are compared below as
    // one complete list in call order.
    LogCapture log;
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(rules), KivoQDX::VALIDATION_ERROR);
    EXPECT_EQ(qdx->runRulesValidationCheck_validOutputIds(rules), KivoQDX::VALIDATION_ERROR);
    // The invalid ids are listed in ascending order, 0 before 9999, although the rule names 9999
    // first. The link 0xF800 and the known input 1024 are not listed.
    EXPECT_EQ(log.messages(QtWarningMsg),
              (QStringList{QStringLiteral("KivoQDX::runRulesValidationCheck_validInputIds@2429 Rules validation error: "
                                          "The following virtual inputs are invalid: 0 9999 "),
                           QStringLiteral("KivoQDX::runRulesValidationCheck_validOutputIds@2471 Rules validation "
                                          "error: The following virtual outputs are invalid: 0 9998 ")}));

    // A link passes both as the output of one rule and as the input of another, which is how rules
    // are chained.
    const QByteArray valid = blobOf(model({andRule(35, {plain(1024), plain(0xF800)}), andRule(0xF800, {plain(1025)})}));
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(valid), KivoQDX::OK);
    EXPECT_EQ(qdx->runRulesValidationCheck_validOutputIds(valid), KivoQDX::OK);
}

TEST_F(RulesChecks, MalformedBlobIsReportedAsSuch)
{
    const QByteArray broken = QByteArray::fromHex("0100010023");
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(broken), KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualInputs(broken), KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
    // Here the rules are readable and the navigation table is not. A check that takes two blobs
    // reports either one with the same code.
    EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(blobOf(model({andRule(35, {plain(261)})})),
                                                         QByteArray::fromHex("0000")),
              KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
}

TEST_F(RulesChecks, CheckThatCannotReadToItsEndFails)
{
    // An interrupted step must not let a check pass on rules it never read.
    const QByteArray rules = blobOf(oneInputRules(150, 1024));
    // The interrupter lives until the end of the test, so all four calls below run under it. The
    // queries that return a struct carry the failure in its result field, where a caller must look
    // before using the rest.
    KivoTest::StepInterrupter interrupt(*qdx);
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(rules), KivoQDX::SQL_ERROR);
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(rules), KivoQDX::SQL_ERROR);
    EXPECT_EQ(qdx->ruleInputPortModes(rules).result, KivoQDX::SQL_ERROR);
    EXPECT_EQ(qdx->dropRuleInput(rules, 1024).result, KivoQDX::SQL_ERROR);
}

TEST_F(RulesChecks, LinksMustComeFromOneRule)
{
    // Two rules write the link 0xF801 and a third reads it. The warning prints the link in
    // decimal, as 63489.
    const QByteArray shared = blobOf(model({andRule(0xF801, {plain(1024)}), andRule(0xF801, {plain(1025)}),
                                            orRule(35, {plain(0xF801)})}));
    LogCapture log;
    EXPECT_EQ(qdx->runRulesValidationCheck_uniqueLinkOutputs(shared), KivoQDX::VALIDATION_ERROR);
    ASSERT_EQ(log.messages(QtWarningMsg).size(), 1);
    EXPECT_TRUE(log.messages(QtWarningMsg).first().endsWith(QLatin1String("logical expression:63489 ")));
    // With a single writing rule the same link is accepted, so it is the second writer that fails
    // the check and not the link.
    EXPECT_EQ(qdx->runRulesValidationCheck_uniqueLinkOutputs(
                  blobOf(model({andRule(0xF801, {plain(1024)}), orRule(35, {plain(0xF801)})}))),
              KivoQDX::OK);
}

TEST_F(RulesChecks, GuardedInputsMustSuitTheOperation)
{
    // The verdict depends on both the operation and the guarded input: AND takes a guard on 1024
    // but not on 1028, and OR refuses the guard on 1025. The last case shows that OR accepts 1024
    // and 1028 when neither is guarded.
    const struct
    {
        Rule rule;
        KivoQDX::Result result;
    } cases[] = {
        {andRule(35, {plain(1028), guarded(1024)}), KivoQDX::OK},              // guarded state input
        {andRule(35, {plain(1024), guarded(1028)}), KivoQDX::VALIDATION_ERROR}, // guarded event input
        {orRule(35, {plain(1024), guarded(1025)}), KivoQDX::VALIDATION_ERROR},  // OR takes no guarded input
        {orRule(35, {plain(1024), plain(1028)}), KivoQDX::OK},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.result));
        EXPECT_EQ(qdx->runRulesValidationCheck_inputGuardedness(blobOf(model({c.rule}))), c.result);
    }
    // This rule was already asked about in the loop. Starting the capture only now keeps the
    // warnings of the loop out of the list, which must hold exactly one message.
    LogCapture log;
    qdx->runRulesValidationCheck_inputGuardedness(blobOf(model({andRule(35, {plain(1024), guarded(1028)})})));
    EXPECT_EQ(log.messages(QtWarningMsg),
              QStringList{QStringLiteral("KivoQDX::runRulesValidationCheck_inputGuardedness@2563 Rules validation "
                                         "error: The following rule has guarded inputs not supported by its "
                                         "operation: Input/Output: 1028 35")});
}

TEST_F(RulesChecks, LogicExpressionsStopAt200)
{
    // The limit is inclusive: 200 rules of one input pass and 201 fail.
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(blobOf(oneInputRules(200))), KivoQDX::OK);
    LogCapture log;
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(blobOf(oneInputRules(201))),
              KivoQDX::VALIDATION_ERROR);
    EXPECT_EQ(log.messages(QtWarningMsg),
              QStringList{QStringLiteral("KivoQDX::runRulesValidationCheck_maxNumberOfLogicExpressions@2617 Rules "
                                         "validation error: maximum number of logic expressions exceeded. There are "
                                         "201 expressions")});

    // Rules of 1, 2 and 4 inputs count 1 + 1 + 3 = 5.
    for (const int plainRules : {195, 196}) {
        SCOPED_TRACE(plainRules);
        // The three rules added below bring 5 expressions, so 195 plain rules reach exactly 200
        // and 196 reach 201. A rule with k inputs counts k - 1, but at least 1, which is why one
        // input and two inputs cost the same.
        RulesModel rules = oneInputRules(plainRules);
        rules.rules.push_back(ruleOn(14, {1}));
        rules.rules.push_back(ruleOn(14, {1, 2}));
        rules.rules.push_back(ruleOn(14, {1, 2, 3, 4}));
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(blobOf(rules)),
                  plainRules == 195 ? KivoQDX::OK : KivoQDX::VALIDATION_ERROR);
    }
}

TEST_F(RulesChecks, ActiveVirtualInputsCountTheLinksOfWideRules)
{
    // n distinct inputs and one rule over five of them: n + 3.
    for (const int n : {197, 198}) {
        SCOPED_TRACE(n);
        RulesModel rules = oneInputRules(n);
        // The five inputs are already used by the plain rules, so they add nothing to the distinct
        // inputs; only the 3 links of the wide rule count. That makes 197 + 3 = 200, which passes,
        // and 198 + 3 = 201, which fails.
        rules.rules.push_back(ruleOn(14, {1000, 1001, 1002, 1003, 1004}));
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualInputs(blobOf(rules)),
                  n == 197 ? KivoQDX::OK : KivoQDX::VALIDATION_ERROR);
    }
}

TEST_F(RulesChecks, EqualInputAndLinkCountsAreBothCounted)
{
    // 101 distinct inputs in 101 rules of three: 101 inputs + 101 links =
    // 202, over the limit although each term alone is not.
    RulesModel rules;
    // The modulo closes the ring: the last rule, k = 100, reads 1100, 1000 and 1001. So there are
    // as many distinct inputs as rules, and the outputs 5000 to 5100 are distinct too, which lets
    // the output check fail on the same blob.
    for (uint16_t k = 0; k < 101; ++k)
        rules.rules.push_back(ruleOn(uint16_t(5000 + k), {uint16_t(1000 + k), uint16_t(1000 + (k + 1) % 101),
                                                         uint16_t(1000 + (k + 2) % 101)}));
    LogCapture log;
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualInputs(blobOf(rules)), KivoQDX::VALIDATION_ERROR);
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(blobOf(rules)), KivoQDX::VALIDATION_ERROR);
    EXPECT_EQ(log.messages(QtWarningMsg),
              (QStringList{QStringLiteral("KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualInputs@2665 Rules "
                                          "validation error: maximum number of active virtual inputs exceeded"),
                           QStringLiteral("KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualOutputs@2712 "
                                          "Rules validation error: maximum number of active virtual outputs "
                                          "exceeded")}));
    // One rule fewer still gives 201, and only the second removal brings the sum to the allowed
    // 200. The number of inputs stays at 101 because the last rule left, k = 98, reads 1098, 1099
    // and 1100.
    rules.rules.pop_back(); // 101 inputs, 100 links
    rules.rules.pop_back(); // 101 inputs, 99 links
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfActiveVirtualInputs(blobOf(rules)), KivoQDX::OK);
}

TEST_F(RulesChecks, OnlyTheFirstFailingTreeIsReported)
{
    // Both rules fail, each for a reason of its own, and the table below lists NAPI 1 but not 7.
    // Swapping their order in the cases shows that the first failing tree in the blob decides
    // which message appears.
    const Rule unsupported = andRule(4096, {plain(1024)});                             // NAPI 7 only
    const Rule inconsistent = rule(KivoSql::RuleNot, 14, {plain(12288), plain(12289)}); // NOT of two inputs
    const QByteArray table = napiTable({napi(1, 3)});
    const struct
    {
        RulesModel rules;
        int tag;
        const char* text;
    } cases[] = {
        {model({unsupported, inconsistent}), 2885, "rules tree not supported by napis: 4096 <- "},
        {model({inconsistent, unsupported}), 2880, "rules tree not type consistent: 14 <- "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tag);
        // A capture for each case keeps the warning of the previous case out of the count, which
        // must be exactly one although two trees are bad.
        LogCapture log;
        EXPECT_EQ(qdx->runRulesValidationCheck_ruleTreesSupportedByNapis(blobOf(c.rules), table),
                  KivoQDX::VALIDATION_ERROR);
        const QStringList warnings = log.messages(QtWarningMsg);
        ASSERT_EQ(warnings.size(), 1);
        // Only the beginning is compared, up to the arrow after the output; how the inputs are
        // written out after it is left open.
        EXPECT_TRUE(warnings.first().startsWith(
            QStringLiteral("KivoQDX::runRulesValidationCheck_ruleTreesSupportedByNapis@%1 Rules validation error: %2")
                .arg(c.tag)
                .arg(QLatin1String(c.text))))
            << warnings.first().toStdString();
    }
    // The rule that failed above passes once the table lists NAPI 7, so the first failure came
    // from the table and not from the shape of the rule.
    EXPECT_EQ(qdx->runRulesValidationCheck_ruleTreesSupportedByNapis(blobOf(model({unsupported})),
                                                                      napiTable({napi(7, 1)})),
              KivoQDX::OK);
}

TEST_F(RulesChecks, UserFunctionsOfTheRulesMustBeInTheNavigationTable)
{
    // Input 261 is user function 5, output 29953 user function 1.
    const QByteArray rules = blobOf(model({andRule(29953, {plain(261)})}));
    LogCapture log;
    // The table holds function 5 only. Function 5, used through the input, is therefore found, and
    // function 1, used through the output, is the single one named as missing.
    EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, navigationBlob({{1, {{5, 0, 1}}}})),
              KivoQDX::VALIDATION_ERROR);
    EXPECT_EQ(log.messages(QtWarningMsg),
              QStringList{QStringLiteral("KivoQDX::runRulesValidationCheck_functionsPresent@2961 Rules validation "
                                         "error: The following functions used by the rules are missing: 1 ")});
    EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, navigationBlob({{1, {{5, 0, 1}, {1, 0, 2}}}})),
              KivoQDX::OK);
}

TEST_F(RulesChecks, AnAnswerHeldForSomeBlobsServesThoseBlobsOnly)
{
    // A set validates its rules several times while it populates, with its
    // navigation table and rules changing in between.
    const QByteArray rules = blobOf(model({andRule(29953, {plain(261)})}));
    // The two tables go with the same rules and must give opposite results. An answer held for the
    // rules alone would be wrong for one of them, so the navigation table has to be part of what
    // is compared.
    const QByteArray without = navigationBlob({{1, {{5, 0, 1}}}});
    const QByteArray with = navigationBlob({{1, {{5, 0, 1}, {1, 0, 2}}}});
    const QByteArray invalid = blobOf(model({andRule(35, {plain(9999)})}));
    const QByteArray valid = blobOf(model({andRule(35, {plain(1024)})}));
    // The first round fills the memory and the second asks the same questions in the same order.
    // Both rounds must agree in their results and in the number of warnings.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        LogCapture log;
        EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, without), KivoQDX::VALIDATION_ERROR);
        EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, with), KivoQDX::OK);
        EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(invalid), KivoQDX::VALIDATION_ERROR);
        EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(valid), KivoQDX::OK);
        // This blob has just failed the input check but passes the output check, so answers must
        // be held apart for each check even when the blob is the same.
        EXPECT_EQ(qdx->runRulesValidationCheck_validOutputIds(invalid), KivoQDX::OK); // another statement
        // Each failure is logged on every ask, answered from memory or not.
        EXPECT_EQ(log.messages(QtWarningMsg).size(), 2);
    }
    // The second round ran nothing.
    KivoTest::StatementCounter statements(*qdx);
    EXPECT_EQ(qdx->runRulesValidationCheck_functionsPresent(rules, with), KivoQDX::OK);
    EXPECT_EQ(qdx->parametersRequiredByRuleInputs(rules, napiTable({napi(7, 1)})).result, KivoQDX::OK);
    const int first = statements.count();
    // The NAPI table is built again for this call, so the held answer must be matched by the
    // content of the blobs and not by the identity of the array.
    EXPECT_EQ(qdx->parametersRequiredByRuleInputs(rules, napiTable({napi(7, 1)})).result, KivoQDX::OK);
    EXPECT_EQ(statements.count(), first);
    EXPECT_EQ(first, 1);
}

TEST_F(RulesChecks, AStepThatFailedIsNotRemembered)
{
    const QByteArray rules = blobOf(oneInputRules(150, 1024));
    {
        // The inner scope ends the interruption before the same question is asked again. Had
        // SQL_ERROR been remembered for this blob, the repeat would return it; instead the 150
        // rules are read and stay under the limit of 200.
        KivoTest::StepInterrupter interrupt(*qdx);
        EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(rules), KivoQDX::SQL_ERROR);
    }
    EXPECT_EQ(qdx->runRulesValidationCheck_maxNumberOfLogicExpressions(rules), KivoQDX::OK);
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(QByteArray::fromHex("0100010023")),
              KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
    // A malformed blob gives the same code on a repeated ask; it must not turn into OK or into an
    // SQL error the second time.
    EXPECT_EQ(qdx->runRulesValidationCheck_validInputIds(QByteArray::fromHex("0100010023")),
              KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
}

TEST_F(RulesChecks, PortModesAndPrefixesOfTheControlIoChannels)
{
    // 1030 is band 1 and 1045 band 3 of prefix 1; 1210 lies on the
    // parameterless channel 124. 1028 and 1184 (prefix 122) are event inputs.
    const QByteArray rules = blobOf(model({andRule(4096, {plain(1030), plain(1045), plain(1210)}),
                                           andRule(4240, {plain(1028), plain(1184), plain(1024)}),
                                           andRule(4112, {plain(1024)})}));
    const KivoQDX::RuleInputPortModes modes = qdx->ruleInputPortModes(rules);
    EXPECT_EQ(modes.result, KivoQDX::OK);
    // The bands are copied and sorted because the expected list needs a fixed order. It runs by
    // band first and prefix second, so {122, 0, 1} stands before {1, 1, 2}.
    std::vector<KivoQDX::PortModeBand> bands = modes.bands;
    std::sort(bands.begin(), bands.end(),
              [](const auto& a, const auto& b) { return std::tie(a.band, a.prefix) < std::tie(b.band, b.prefix); });
    // The first two numbers of an entry are prefix and band, and here the third is the band plus
    // one. Band 0 of prefix 1 appears once although 1024 is in two rules, and 1210 adds no entry
    // because its channel has no parameters.
    EXPECT_EQ(bands, (std::vector<KivoQDX::PortModeBand>{{1, 0, 1}, {122, 0, 1}, {1, 1, 2}, {1, 3, 4}}));

    std::vector<uint32_t> events = qdx->cioEventInputPrefixes(rules).prefixes;
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, (std::vector<uint32_t>{1, 122}));
    // 4096 gives prefix 1 and 4112 gives prefix 2, while 4240 contributes none.
    std::vector<uint32_t> outputs = qdx->cioOutputPrefixesWithParameters(rules).prefixes;
    std::sort(outputs.begin(), outputs.end());
    EXPECT_EQ(outputs, (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(qdx->cioEventInputPrefixes(QByteArray::fromHex("02")).result, KivoQDX::MALFORMED_INPUT_BLOB_ERROR);
}

TEST_F(RulesChecks, ParametersTheRulesRequire)
{
    // Control-I/O NAPI 7 version 1 brings the profiled 160 and 163.
    const QByteArray rules = blobOf(model({andRule(4096, {plain(1024)})}));
    const std::vector<Kivo::PId> expected{Kivo::PId(160, 1, false), Kivo::PId(163, 1, false)};
    const KivoQDX::RequiredParameters inputs = qdx->parametersRequiredByRuleInputs(rules, napiTable({napi(7, 1)}));
    EXPECT_EQ(inputs.result, KivoQDX::OK);
    EXPECT_EQ(inputs.parameters, expected);
    // The output 4096 lies on the same prefix as the input 1024, so both directions require the
    // same two parameters. Comparing the vectors also fixes their order, 160 before 163.
    EXPECT_EQ(qdx->parametersRequiredByRuleOutputs(rules, napiTable({napi(7, 1)})).parameters, expected);
    // Without NAPI 7 in the table the same rules require nothing.
    EXPECT_TRUE(qdx->parametersRequiredByRuleInputs(rules, napiTable({napi(1, 3)})).parameters.empty());
    // Having NAPI 7 in the table is not enough: 1210 lies on channel 124, which has no parameters,
    // so the answer stays empty.
    const QByteArray onChannel124 = blobOf(model({andRule(4240, {plain(1210)})}));
    EXPECT_TRUE(qdx->parametersRequiredByRuleInputs(onChannel124, napiTable({napi(7, 5)})).parameters.empty());
}

TEST_F(RulesChecks, ControlIoInputsWithoutMetadata)
{
    // Metadata for prefix 1 only; 1048 is an input of prefix 2.
    const QByteArray rules = blobOf(model({andRule(4096, {plain(1024), plain(1048)})}));
    const QByteArray prefix1 = QByteArray::fromHex("0000010009010000000000000000");
    const KivoQDX::Rows rows = qdx->cioInputsWithoutMetadata(rules, prefix1);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(QStringLiteral("input")).toInt(), 1048);
    EXPECT_EQ(rows.first().value(QStringLiteral("prefix")).toInt(), 2);
    EXPECT_EQ(rows.first().value(QStringLiteral("hasParameters")).toInt(), 1);
    // With metadata for neither prefix both inputs come back, 1024 as well as 1048.
    EXPECT_EQ(qdx->cioInputsWithoutMetadata(rules, QByteArray::fromHex("000000")).size(), 2);
    KivoTest::StatementCounter statements(*qdx);
    // A zero-length array is a case of its own. It gives no rows and runs no statement, unlike the
    // short blob above, which reports every input.
    EXPECT_TRUE(qdx->cioInputsWithoutMetadata(rules, QByteArray()).isEmpty());
    EXPECT_EQ(statements.count(), 0);
}

TEST_F(RulesChecks, LightingScrubDropsTheLightingOutputs)
{
    // The scrub reports its deletions at debug level, so the category must be enabled before the
    // call. Filter rules apply to the whole process, which is why the test sets them back to empty
    // further down.
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true"));
    const QByteArray rules = blobOf(model({andRule(16389, {plain(7992)}), andRule(35, {plain(1024)})}));
    LogCapture log;
    const KivoQDX::RulesEditResult scrubbed = qdx->runRulesScrub_lightingNapiNotPresent(rules);
    EXPECT_EQ(scrubbed.result, KivoQDX::OK);
    // The rule that drives 16389 goes as a whole and the rule on output 35 stays. Comparing models
    // leaves the exact bytes of the new blob open.
    EXPECT_EQ(modelOf(scrubbed.blob), model({andRule(35, {plain(1024)})}));
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("KivoQDX::runRulesScrub_lightingNapiNotPresent@3112 Rules Scrub: Deleting "
                                         "vid = 16389 related to Lighting Napi")});

    const QByteArray dark = blobOf(model({andRule(35, {plain(1024)})}));
    const KivoQDX::RulesEditResult unchanged = qdx->runRulesScrub_lightingNapiNotPresent(dark);
    // The filter is reset only after the second scrub. Debug output was still on during that call,
    // so a count that stays at 1 shows that nothing was deleted.
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(unchanged.blob, dark);
    EXPECT_EQ(log.messages().size(), 1);
}

TEST_F(RulesChecks, ProfileScrubDropsTheInputsOfMissingProfiles)
{
    // 512 is profile 1's input, 514 profile 3's.
    QLoggingCategory::setFilterRules(QStringLiteral("log.kivo_common.debug=true"));
    const QByteArray rules = blobOf(model({andRule(35, {plain(512)}), andRule(14, {plain(514)})}));
    LogCapture log;
    // The navigation table has the profiles 1 and 2. Input 512 belongs to profile 1 and is kept,
    // while 514 belongs to the absent profile 3 and takes its rule on output 14 with it.
    const KivoQDX::RulesEditResult scrubbed =
        qdx->runRulesScrub_userProfilesNotPresent(rules, navigationBlob({{1, {}}, {2, {}}}));
    QLoggingCategory::setFilterRules(QString());
    EXPECT_EQ(scrubbed.result, KivoQDX::OK);
    EXPECT_EQ(modelOf(scrubbed.blob), model({andRule(35, {plain(512)})}));
    EXPECT_EQ(log.messages(),
              QStringList{QStringLiteral("KivoQDX::runRulesScrub_userProfilesNotPresent@3179 Rules Scrub: No profile "
                                         "exists at prefix = 3 removing input id = 514 from rules")});
}
