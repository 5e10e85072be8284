// Rules validation checks and scrubs: whether a rules blob fits the chair
// (known virtual I/O, unique links, guarded inputs, limits, type-consistent
// and NAPI-supported trees, present user functions), the queries the blob's
// validity compares with the parameter set, and the two scrubs a parameter
// set runs while it populates itself.
#include "KivoCommon/qdx/KivoQDX.h"

#include <QMutexLocker>

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/qdx/RuleQueryTexts.h"
#include "KivoCommon/qdx/RulesEditSequence.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <sqlite3.h>

namespace {

using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

// Bound as the type filter when the lighting scrub lists the outputs it has to drop.
constexpr int32_t lightingNapiType = 13;

// "id id id " of one column of the rows, in row order.
QString idList(const KivoQDX::Rows& rows, const QString& column)
{
    QString list;
    for (const QVariantHash& row : rows)
        list += row.value(column).toString() + QLatin1Char(' ');
    return list;
}

// The active virtual inputs (outputs): the distinct inputs (outputs) plus
// the links that rules of n >= 3 distinct inputs need (n - 2 each). Summed
// over UNION ALL: a plain UNION would fold two equal terms into one and let
// a blob over the limit pass.
const char* const activeVirtualInputsSql =
    "select sum(active_vi) as numberOfActiveVI from (select count(distinct input) as active_vi from rules(?) UNION "
    "ALL select sum(count_input-2) from (select count(distinct input) as count_input from rules(?) group by "
    "rule_idx) where count_input >= 3);";
// Only the first term differs from the input form; the second still counts inputs, because the
// extra links come from how many inputs a rule has. With 5 distinct outputs and one rule of 4
// distinct inputs the sum is 5 + 2 = 7. Each term has its own placeholder, so the same blob must
// be bound twice.
const char* const activeVirtualOutputsSql =
    "select sum(active_vo) as numberOfActiveVO from (select count(distinct output) as active_vo from rules(?) UNION "
    "ALL select sum(count_input-2) from (select count(distinct input) as count_input from rules(?) group by "
    "rule_idx) where count_input >= 3);";

// Gathers the functions reached through inputs and through outputs, then keeps those that
// user_navigation does not list. The "functionId is not null" filter is essential: in SQL a NULL
// inside the set makes "not in" yield NULL instead of true, and no missing function would be
// reported. Placeholder 1 is the rules blob, placeholder 2 the navigation blob.
const char* const functionsPresentSql =
    "with rules_inputs_and_outputs(input, output) as (    select distinct input, output    from rules(?) ), "
    "functions_used_by_inputs(user_function_id) as (    select distinct user_function_id    from "
    "rules_inputs_and_outputs    join virtual_input on input == virtual_input.id    where user_function_id is not "
    "null ), functions_used_by_outputs(user_function_id) as (    select distinct user_function_id    from "
    "rules_inputs_and_outputs    join virtual_output on output == virtual_output.id    where user_function_id is "
    "not null ), all_user_functions_used(user_function_id) as (    select user_function_id from "
    "functions_used_by_inputs    union select user_function_id from functions_used_by_outputs ), "
    "functions_used_by_user_profile_table(user_function_id) as (    select distinct functionId    from "
    "user_navigation(?)    where functionId is not null ) select user_function_id from all_user_functions_used "
    "where user_function_id not in functions_used_by_user_profile_table order by user_function_id;";

// The input form; the output form has "output" in place of every "input".
const char* const parametersRequiredByRuleInputsSql =
    "with napis_required(napi_id, prefix) as (   with inputs_with_parameters(input, prefix) as (     select distinct "
    "input, channel_instance.prefix     from rules(?)     join channel_instance__virtual_input on input == "
    "channel_instance__virtual_input.virtual_input_id     join channel_instance on "
    "channel_instance__virtual_input.channel_reason_id == channel_instance.channel_reason_id and "
    "channel_instance__virtual_input.prefix == channel_instance.prefix     where has_parameters == 1   )   select "
    "distinct virtual_input__napi.napi_id, prefix from inputs_with_parameters   join virtual_input__napi on input "
    "== virtual_input__napi.virtual_input_id   join napi on napi_id == napi.id   join napi_versions(?) on "
    "napi.type == napi_versions.napi and napi.version == napi_versions.version ) select distinct "
    "param_napi.parameter_id, prefix from napis_required join param_napi on napis_required.napi_id == "
    "param_napi.napi_id join metaparameter on param_napi.parameter_id == metaparameter.parameter_id where profiled "
    "== 1 and data_type != 'Derived' order by param_napi.parameter_id";

// Lists inputs with parameters on channel 8 whose prefix has no row in the metadata blob. The
// match is by prefix alone, so one metadata row covers all inputs at that prefix, and an input
// placed at two uncovered prefixes gives two rows.
const char* const cioInputsWithoutMetadataSql =
    "with cio_input_rules as (    select input, prefix, has_parameters from rules(?)    join "
    "channel_instance__virtual_input on input = virtual_input_id    join channel_instance "
    "using(channel_reason_id, prefix)    where channel_reason_id = 8 and has_parameters = 1 ), metadata_prefixes as "
    "(    select prefix from rules_metadata(?) ) select distinct input, prefix, has_parameters from "
    "cio_input_rules where prefix not in metadata_prefixes;";

// On channel 5 the prefix is compared with a profile id. The navigation rows without a functionId
// supply the existing profiles; rows that carry one are left out. With profiles 0 and 1 present,
// an input at prefix 2 is returned with that prefix.
const char* const profilesNotPresentSql =
    "with profile_inputs as (    select distinct prefix, input    from channel_instance__virtual_input    join "
    "rules(?) on virtual_input_id == input    where channel_reason_id = 5 ), user_profiles as(    select distinct "
    "profileId as prefix    from user_navigation(?) where functionId is null ) select input, prefix from "
    "profile_inputs where prefix not in user_profiles;";

} // namespace

// Answers from m_blobQueries when the same statement was already run on the same blobs, and
// otherwise queries and stores the rows. Only blobs can be bound here; a statement that also takes
// an integer has to go through boundQuery, as in the lighting scrub. Rows are appended, so
// whatever the caller already holds in rows stays.
int KivoQDX::runBlobsQuery(const char* sql, const std::vector<QByteArray>& blobs, Rows& rows)
{
    if (m_blobQueries.find(sql, blobs, rows))
        return OK;
    // Collected apart from the caller's rows, so that the cache keeps this query's rows alone and
    // not what was in the caller's list before.
    Rows fresh;
    const int result = boundQuery(
        sql,
        [&blobs](sqlite3_stmt* s) {
            // SQLite numbers parameters from 1, so blobs[0] goes to the first placeholder. The
            // vector must follow the order of the placeholders in the text, with a blob repeated
            // where the statement reads it twice.
            for (size_t i = 0; i < blobs.size(); ++i) {
                if (!bindBlob(s, int(i) + 1, blobs[i]))
                    return false;
            }
            return true;
        },
        fresh, StepErrors::Fail);
    // Only complete answers are kept; a refused blob is asked again.
    if (result == OK)
        m_blobQueries.keep(sql, blobs, fresh);
    // Also reached after a failure, so callers have to look at both the rows and the returned
    // code.
    rows.append(fresh);
    return result;
}

// Each row of the statement is one violation, so no rows means the blob passes. In that case the
// query's own code is returned, which keeps a failed query from looking like a pass. If there are
// rows, the answer is VALIDATION_ERROR whatever the code was, and message() is called only then,
// so it may rely on a non-empty list. The check name and tag serve the log line only.
KivoQDX::Result KivoQDX::runListCheck(const char* check, int tag, const char* sql, const std::vector<QByteArray>& blobs,
                                      const std::function<QString(const Rows&)>& message)
{
    Rows rows;
    const int result = runBlobsQuery(sql, blobs, rows);
    if (rows.isEmpty())
        return Result(result);
    qCWarning(logKivoCommon()).noquote() << kivoTag(check, tag) << message(rows);
    return VALIDATION_ERROR;
}

// For statements that answer with one total instead of a list of violations. Only the first row is
// read, and column must match the "as" name in the SQL exactly, since an unknown name would read
// as 0 and pass every blob.
KivoQDX::Result KivoQDX::runCountingCheck(const char* check, int tag, const char* sql,
                                          const std::vector<QByteArray>& blobs, const char* column,
                                          const std::function<QString(int)>& message)
{
    Rows rows;
    const int result = runBlobsQuery(sql, blobs, rows);
    if (rows.isEmpty())
        return Result(result);
    const int count = rows.first().value(QLatin1String(column)).toInt(); // NULL reads as 0
    // The limit is inclusive: a total equal to kMaxRuleCount passes and one more fails. The
    // query's code is returned here rather than OK, so an error still reaches the caller.
    if (count <= kMaxRuleCount)
        return Result(result);
    qCWarning(logKivoCommon()).noquote() << kivoTag(check, tag) << message(count);
    return VALIDATION_ERROR;
}

// The left join keeps inputs that virtual_input does not know, with a null id. Those are
// violations unless islink() accepts them, because links are made by the rules and need no table
// row. Input 0 is refused in every case, even if the table or islink() would accept it.
KivoQDX::Result KivoQDX::runRulesValidationCheck_validInputIds(const QByteArray& rules)
{
    return runListCheck("KivoQDX::runRulesValidationCheck_validInputIds", 2429,
                        "select distinct input from rules(?) left join virtual_input on input == id where (id is "
                        "null and not islink(input)) or input == 0 order by input",
                        {rules}, [](const Rows& rows) {
                            return QStringLiteral("Rules validation error: The following virtual inputs are invalid: ")
                                + idList(rows, QStringLiteral("input"));
                        });
}

// Same test on the output side. A link passes here on its number alone; whether only one rule
// writes it is left to runRulesValidationCheck_uniqueLinkOutputs.
KivoQDX::Result KivoQDX::runRulesValidationCheck_validOutputIds(const QByteArray& rules)
{
    return runListCheck("KivoQDX::runRulesValidationCheck_validOutputIds", 2471,
                        "select distinct output from rules(?) left join virtual_output on output == id where (id is "
                        "null and not islink(output)) or output == 0 order by output",
                        {rules}, [](const Rows& rows) {
                            return QStringLiteral("Rules validation error: The following virtual outputs are invalid: ")
                                + idList(rows, QStringLiteral("output"));
                        });
}

// The inner select reduces each rule that writes a link to a single row, and the outer one looks
// for a link left with more than one. A rule with three inputs writing one link therefore counts
// once, while a link written by rules 0 and 3 counts twice and is reported.
KivoQDX::Result KivoQDX::runRulesValidationCheck_uniqueLinkOutputs(const QByteArray& rules)
{
    return runListCheck("KivoQDX::runRulesValidationCheck_uniqueLinkOutputs", 2513,
                        "select output from (select output from rules(?) where isLink(output) group by rule_idx) "
                        "group by output having count(output) > 1;",
                        {rules}, [](const Rows& rows) {
                            return QStringLiteral("Rules validation error: The following virtual links are not unique "
                                                  "to a single logical expression:")
                                + idList(rows, QStringLiteral("output"));
                        });
}

// Two cases are joined. With operation 0 a guarded input is refused only if its activation is
// 'Event'; with any other operation every guarded input is refused. The group by belongs to the
// second select alone and gives one row per rule there. An input missing from virtual_input has a
// null activation and does not match the first case. Each select reads the blob through its own
// placeholder, hence the repeated argument.
KivoQDX::Result KivoQDX::runRulesValidationCheck_inputGuardedness(const QByteArray& rules)
{
    return runListCheck(
        "KivoQDX::runRulesValidationCheck_inputGuardedness", 2563,
        "select input, output from rules(?) left join virtual_input on input == virtual_input.id where operation = 0 "
        "and guarded = 1 and supported_activation = 'Event' UNION select input, output from rules(?) where operation "
        "!= 0 and guarded = 1 group by rule_idx;",
        {rules, rules}, [](const Rows& rows) {
            QString message = QStringLiteral(
                "Rules validation error: The following rule has guarded inputs not supported by its operation:");
            for (const QVariantHash& row : rows) {
                message += QStringLiteral(" Input/Output: ") + row.value(QStringLiteral("input")).toString()
                    + QLatin1Char(' ') + row.value(QStringLiteral("output")).toString();
            }
            return message;
        });
}

// A rule with one input costs 1 expression and a rule with n inputs costs n - 1. The rules are
// grouped by input count and multiplied: two rules of 1 input and three rules of 3 inputs give 1 *
// 2 + 2 * 3 = 8. Inputs are counted without distinct, so a repeated input adds to the cost. The
// ifnull turns the empty sum of a blob without rules into 0.
KivoQDX::Result KivoQDX::runRulesValidationCheck_maxNumberOfLogicExpressions(const QByteArray& rules)
{
    return runCountingCheck(
        "KivoQDX::runRulesValidationCheck_maxNumberOfLogicExpressions", 2617,
        "select ifnull(sum(rule_count), 0) as numberOfRules from (select (case input_count when 1 then input_count "
        "else input_count-1 end) * count(input_count) as rule_count from (select rule_idx, count(input) as "
        "input_count from rules(?) group by rule_idx) group by input_count);",
        {rules}, "numberOfRules", [](int count) {
            return QStringLiteral(
                       "Rules validation error: maximum number of logic expressions exceeded. There are %1 expressions")
                .arg(count);
        });
}

// Counts an input once however many rules use it, then adds the links. With 10 distinct inputs and
// two larger rules of 3 and 5 distinct inputs the total is 10 + 1 + 3 = 14. Rules with one or two
// inputs add nothing beyond the inputs themselves.
KivoQDX::Result KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualInputs(const QByteArray& rules)
{
    return runCountingCheck("KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualInputs", 2665,
                            activeVirtualInputsSql, {rules, rules}, "numberOfActiveVI", [](int) {
                                return QStringLiteral(
                                    "Rules validation error: maximum number of active virtual inputs exceeded");
                            });
}

KivoQDX::Result KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(const QByteArray& rules)
{
    return runCountingCheck("KivoQDX::runRulesValidationCheck_maxNumberOfActiveVirtualOutputs", 2712,
                            activeVirtualOutputsSql, {rules, rules}, "numberOfActiveVO", [](int) {
                                return QStringLiteral(
                                    "Rules validation error: maximum number of active virtual outputs exceeded");
                            });
}

// rules_tree() takes the rules blob first and the NAPI table second. The statement returns only
// trees that fail at least one of the two tests, so no rows means all trees fit, provided the
// returned code is OK.
KivoQDX::Result KivoQDX::runRulesValidationCheck_ruleTreesSupportedByNapis(const QByteArray& rules,
                                                                           const QByteArray& napiTable)
{
    Rows rows;
    const int result = runBlobsQuery(
        "select typeOK, napiOK, description from rules_tree(?, ?) where typeOK != 1 OR napiOK != 1;",
        {rules, napiTable}, rows);
    if (rows.isEmpty())
        return Result(result);
    // Only the first failing tree is reported.
    const QVariantHash& first = rows.first();
    const QString description = first.value(QStringLiteral("description")).toString();
    // The type test comes first, so a tree that fails both is logged as not type consistent. The
    // else branch needs no test of napiOK, because a row whose types are fine can only have been
    // selected for its NAPI support.
    if (!first.value(QStringLiteral("typeOK")).toBool()) {
        qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::runRulesValidationCheck_ruleTreesSupportedByNapis", 2880)
                                             << "Rules validation error: rules tree not type consistent:" << description;
    } else {
        qCWarning(logKivoCommon()).noquote() << kivoTag("KivoQDX::runRulesValidationCheck_ruleTreesSupportedByNapis", 2885)
                                             << "Rules validation error: rules tree not supported by napis:" << description;
    }
    return VALIDATION_ERROR;
}

// The blobs are passed in placeholder order, rules before navigation. A function used by both an
// input and an output is listed once, because the statement merges the two sides with a plain
// union.
KivoQDX::Result KivoQDX::runRulesValidationCheck_functionsPresent(const QByteArray& rules,
                                                                  const QByteArray& userNavigation)
{
    return runListCheck("KivoQDX::runRulesValidationCheck_functionsPresent", 2961, functionsPresentSql,
                        {rules, userNavigation}, [](const Rows& rows) {
                            return QStringLiteral(
                                       "Rules validation error: The following functions used by the rules are missing: ")
                                + idList(rows, QStringLiteral("userFunctionId"));
                        });
}

// The band is the input's offset from its base id divided by 6 as integers, so offsets 0 to 5 are
// band 0 and offset 13 is band 2. The join with port_mode_bands drops bands that have no mode
// listed. The status travels with the bands, which lets a caller tell an empty list from a failed
// query.
KivoQDX::RuleInputPortModes KivoQDX::ruleInputPortModes(const QByteArray& rules)
{
    Rows rows;
    RuleInputPortModes modes;
    modes.result = Result(runBlobsQuery(
        "with input_used_by_rules as ( select distinct prefix, (input - base_id)/6 as band from rules(?) join "
        "channel_instance__virtual_input on input = virtual_input_id join channel_instance using(channel_reason_id, "
        "prefix) join virtual_input on input = id where channel_reason_id == 8 and has_parameters = 1 ) select "
        "prefix, band, input_port_mode from input_used_by_rules join port_mode_bands using(band);",
        {rules}, rows));
    for (const QVariantHash& row : rows) {
        modes.bands.push_back({uint8_t(row.value(QStringLiteral("prefix")).toUInt() & 0xFF),
                               uint8_t(row.value(QStringLiteral("band")).toUInt() & 0xFF),
                               row.value(QStringLiteral("inputPortMode")).toInt()});
    }
    return modes;
}

// Shared by the prefix queries. The statement must take the rules blob as its only parameter and
// name its column prefix. It adds no sorting, so the order of the list is whatever the statement
// yields.
KivoQDX::PrefixList KivoQDX::prefixList(const char* sql, const QByteArray& rules)
{
    Rows rows;
    PrefixList list;
    list.result = Result(runBlobsQuery(sql, {rules}, rows));
    for (const QVariantHash& row : rows)
        list.prefixes.push_back(row.value(QStringLiteral("prefix")).toUInt());
    return list;
}

// Keeps its last answer in m_rules, ahead of the statement cache that prefixList() goes through,
// so a repeated call with the same blob returns under one short lock.
KivoQDX::PrefixList KivoQDX::cioEventInputPrefixes(const QByteArray& rules)
{
    {
        QMutexLocker locker(&m_lock);
        const RulesCaches& cache = m_rules;
        // The has flag tells an unfilled cache from one filled for a null blob, which would
        // otherwise compare as equal. The isNull() test keeps null and empty blobs apart, as ==
        // does not.
        if (cache.hasCioEventInputPrefixes && cache.lastCioEventRules.isNull() == rules.isNull()
            && cache.lastCioEventRules == rules) {
            // Only the prefixes are restored. The result stays at its initial value, so that value
            // has to mean success, which fits because only OK answers are stored.
            PrefixList list;
            list.prefixes = cache.lastCioEventInputPrefixes;
            return list;
        }
    }
    PrefixList list = prefixList("select distinct prefix from channel_instance__virtual_input join virtual_input on id = "
                      "virtual_input_id join rules(?) on virtual_input_id == input where channel_reason_id = 8 and "
                      "supported_activation = 'Event';",
                      rules);
    // A failed query leaves the previous entry in place, still paired with its own blob. The three
    // fields are set under one lock so that no reader can match the new blob and get the old
    // prefixes.
    if (list.result == OK) {
        QMutexLocker locker(&m_lock);
        m_rules.hasCioEventInputPrefixes = true;
        m_rules.lastCioEventRules = rules;
        m_rules.lastCioEventInputPrefixes = list.prefixes;
    }
    return list;
}

// A prefix shared by several outputs comes back once. Unlike cioEventInputPrefixes there is no
// entry in m_rules, so repeats are served by the statement cache alone.
KivoQDX::PrefixList KivoQDX::cioOutputPrefixesWithParameters(const QByteArray& rules)
{
    return prefixList("select distinct prefix from rules(?) join channel_instance__virtual_output on output = "
                      "virtual_output_id join channel_instance using(channel_reason_id, prefix) where "
                      "channel_reason_id = 8 and has_parameters = 1;",
                      rules);
}

// Runs the input or the output form, which both take the rules blob and then the NAPI table. Rows
// arrive ordered by parameter id, and one parameter needed at two prefixes gives two neighbouring
// entries. The last member of each entry starts as false for all of them.
KivoQDX::RequiredParameters KivoQDX::requiredParameters(const char* sql, const QByteArray& rules,
                                                        const QByteArray& napiTable)
{
    Rows rows;
    RequiredParameters required;
    required.result = Result(runBlobsQuery(sql, {rules, napiTable}, rows));
    for (const QVariantHash& row : rows) {
        required.parameters.emplace_back(uint32_t(row.value(QStringLiteral("parameterId")).toInt()),
                                         uint8_t(row.value(QStringLiteral("prefix")).toInt() & 0xFF), false);
    }
    return required;
}

// The statement starts from rule inputs placed on a channel with parameters and finds the NAPIs
// linked to them. It keeps those NAPIs whose type and version both occur in napiTable, then takes
// their profiled parameters except the derived ones. A NAPI present in another version therefore
// contributes nothing.
KivoQDX::RequiredParameters KivoQDX::parametersRequiredByRuleInputs(const QByteArray& rules,
                                                                    const QByteArray& napiTable)
{
    return requiredParameters(parametersRequiredByRuleInputsSql, rules, napiTable);
}

// Derives its statement from the input form, so an edit to that text changes both methods.
KivoQDX::RequiredParameters KivoQDX::parametersRequiredByRuleOutputs(const QByteArray& rules,
                                                                     const QByteArray& napiTable)
{
    // The replacement hits every occurrence, also inside longer names: virtual_input__napi becomes
    // virtual_output__napi, and inputs_with_parameters becomes outputs_with_parameters. Nothing
    // that must keep the word "input" in the output form can be added to the shared text. The
    // array is static, so the text is built once and the pointer handed on stays valid for later
    // calls. QByteArray works on its own copy and leaves the constant untouched.
    static const QByteArray outputsSql =
        QByteArray(parametersRequiredByRuleInputsSql).replace("input", "output");
    return requiredParameters(outputsSql.constData(), rules, napiTable);
}

// Hands back rows only. The query's code is dropped, so an empty answer can mean no metadata blob,
// full coverage or a failed query.
KivoQDX::Rows KivoQDX::cioInputsWithoutMetadata(const QByteArray& rules, const QByteArray& ruleMetadata)
{
    // Without metadata the statement cannot run (rules_metadata refuses an
    // empty blob), so the answer is empty without asking.
    if (ruleMetadata.isEmpty())
        return {};
    Rows rows;
    runBlobsQuery(cioInputsWithoutMetadataSql, {rules, ruleMetadata}, rows);
    return rows;
}

// Lists the affected outputs once from the original blob, then removes them one at a time through
// the edit sequence, which carries both the current blob and the outcome.
KivoQDX::RulesEditResult KivoQDX::runRulesScrub_lightingNapiNotPresent(const QByteArray& rules)
{
    RulesEditSequence edits("KivoQDX::runRulesScrub_lightingNapiNotPresent", rules);
    Rows outputs;
    // Goes to boundQuery directly because the NAPI type is an integer parameter, which
    // runBlobsQuery cannot bind. StepErrors::Fail makes an error while reading rows show up in
    // listed, so a partial list is not taken for a complete one.
    const int listed = boundQuery(
        KivoQdxRules::ruleOutputsOfNapiTypeSql,
        [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && bindInts(s, 2, {lightingNapiType}); }, outputs,
        StepErrors::Fail);
    // The failure is recorded in the sequence instead of being returned, so that result() stays
    // the one way out of the method.
    if (listed != OK)
        edits.fail(Result(listed), QStringLiteral("list the lighting outputs"));
    for (const QVariantHash& row : outputs) {
        const auto output = uint16_t(row.value(QStringLiteral("output")).toUInt() & 0xFFFF);
        qCDebug(logKivoCommon()).noquote() << kivoTag("KivoQDX::runRulesScrub_lightingNapiNotPresent", 3112)
                                           << "Rules Scrub: Deleting vid =" << output << "related to Lighting Napi";
        // Each drop starts from edits.blob(), the blob left by the drop before. With outputs 7 and
        // 9, the second step takes 9 out of a blob that has already lost 7; starting from rules
        // again would bring 7 back.
        edits.apply(dropRuleOutput(edits.blob(), output), QStringLiteral("drop output %1").arg(output));
    }
    return edits.result();
}

// Follows the same pattern as the lighting scrub, for inputs. Both parameters are blobs, so the
// list comes through runBlobsQuery and can be answered from its cache.
KivoQDX::RulesEditResult KivoQDX::runRulesScrub_userProfilesNotPresent(const QByteArray& rules,
                                                                       const QByteArray& userNavigation)
{
    RulesEditSequence edits("KivoQDX::runRulesScrub_userProfilesNotPresent", rules);
    Rows inputs;
    const int listed = runBlobsQuery(profilesNotPresentSql, {rules, userNavigation}, inputs);
    if (listed != OK)
        edits.fail(Result(listed), QStringLiteral("list the inputs of missing profiles"));
    // Rows are distinct by input and prefix together, so an input sitting at two missing profiles
    // would come up twice. The second drop then works on a blob from which the input is already
    // gone.
    for (const QVariantHash& row : inputs) {
        const auto input = uint16_t(row.value(QStringLiteral("input")).toUInt() & 0xFFFF);
        qCDebug(logKivoCommon()).noquote()
            << kivoTag("KivoQDX::runRulesScrub_userProfilesNotPresent", 3179) << "Rules Scrub: No profile exists at prefix ="
            << row.value(QStringLiteral("prefix")).toUInt() << "removing input id =" << input << "from rules";
        // The prefix is used for the log only; the edit goes by input id. As in the other scrub,
        // each edit builds on edits.blob() so that earlier removals are kept.
        edits.apply(dropRuleInput(edits.blob(), input), QStringLiteral("drop input %1").arg(input));
    }
    return edits.result();
}
