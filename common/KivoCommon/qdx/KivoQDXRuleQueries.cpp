// Rule queries: the rows of a rules blob (rules()) or a user navigation blob
// (user_navigation()) joined with the virtual I/O and channel tables, which
// the rules edits, the scrubs, the parameter set and the migrations decide on.
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/qdx/RuleQueryTexts.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <sqlite3.h>

#include <QMutexLocker>

#include <algorithm>

namespace {

using KivoQdxSql::bindBlob;
using KivoQdxSql::bindInts;

// Copies one column out of the rows in row order and narrows each value to Id. Duplicates pass
// through, so the distinct in each statement is what makes the ids unique. The column is the camel
// case form of the SQL name, userFunctionId for user_function_id. A misspelt name raises no error:
// the lookup gives an invalid QVariant, which toUInt() turns into 0.
template<typename Id>
std::vector<Id> idsOf(const KivoQDX::Rows& rows, const QString& column)
{
    std::vector<Id> ids;
    ids.reserve(size_t(rows.size()));
    for (const QVariantHash& row : rows)
        ids.push_back(Id(row.value(column).toUInt()));
    return ids;
}

} // namespace

// The blob is parameter 1 and the purpose parameter 2. The purpose is cut to its low byte, so
// 0x105 asks for 5 and -1 asks for 255. The status of the query is not passed on, so an empty
// answer does not by itself prove that nothing matched.
KivoQDX::Rows KivoQDX::userNavigationFunctionsForPurpose(const QByteArray& userNavigation, int32_t purpose)
{
    Rows rows;
    boundQuery(KivoQdxRules::userNavigationFunctionsForPurposeSql,
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, userNavigation) && bindInts(s, 2, {purpose & 0xFF}); },
               rows);
    return rows;
}

// The inner join drops inputs that virtual_input does not list, links included if they have no row
// there. The order by makes the ids ascending, and distinct folds an input used by several rules
// into one entry.
std::vector<uint16_t> KivoQDX::ruleInputsWithGroupBaseIds(const QByteArray& rules)
{
    Rows rows;
    boundQuery("select distinct id from rules(?) join virtual_input on input = id where base_id = 12288 or base_id "
               "= 12304 or base_id = 12320 or base_id = 12336 order by id;",
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, rows);
    return idsOf<uint16_t>(rows, QStringLiteral("id"));
}

// Caches the list of functions for the last rules blob, not the yes or no answer, so asking about
// another userFunctionId with the same blob needs no second query.
bool KivoQDX::ruleFunctionOutputUserFunctions(const QByteArray& rules, int32_t userFunctionId)
{
    const auto names = [userFunctionId](const std::vector<uint32_t>& functions) {
        return std::find(functions.begin(), functions.end(), uint32_t(userFunctionId)) != functions.end();
    };
    {
        // QByteArray's == treats a null and an empty array as equal, so isNull() is compared too
        // and the two stay separate keys. The lock ends with this block and is not held during the
        // query; two threads that both miss each run it, and the later store wins.
        QMutexLocker locker(&m_lock);
        if (m_rules.hasForcedUserFunctions && m_rules.lastForcedRules.isNull() == rules.isNull()
            && m_rules.lastForcedRules == rules)
            return names(m_rules.lastForcedUserFunctions);
    }
    Rows rows;
    const int result = boundQuery(
        "select distinct user_function_id from virtual_output join rules(?) on id == output where base_id = "
        "29952;",
        [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, rows, StepErrors::Fail);
    const std::vector<uint32_t> functions = idsOf<uint32_t>(rows, QStringLiteral("userFunctionId"));
    // A blob the query could not read answers false and is asked again next time.
    if (result == OK) {
        QMutexLocker locker(&m_lock);
        m_rules.hasForcedUserFunctions = true;
        m_rules.lastForcedRules = rules;
        m_rules.lastForcedUserFunctions = functions;
    }
    return names(functions);
}

// The channel reason is masked to a byte here, so 0x108 matches the rows of 8. The two OnChannel
// queries below bind it unmasked.
KivoQDX::Rows KivoQDX::ruleInputsForReason(const QByteArray& rules, int32_t channelReasonId)
{
    Rows rows;
    boundQuery("select distinct input, prefix, has_parameters from channel_instance__virtual_input join "
               "channel_instance using(channel_reason_id, prefix) join rules(?) on virtual_input_id == input where "
               "channel_reason_id = ?;",
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && bindInts(s, 2, {channelReasonId & 0xFF}); },
               rows);
    return rows;
}

// In SQLite a cross join fixes the loop order, so the rows of rules(?) drive the outer loop and
// the channel table is searched for each of them. The parameters follow the order of the text:
// blob, channel reason, prefix.
std::vector<uint32_t> KivoQDX::ruleVirtualInputsOnChannel(const QByteArray& rules, int32_t channelReasonId,
                                                          uint8_t prefix)
{
    Rows rows;
    boundQuery("select distinct virtual_input_id from rules(?) cross join channel_instance__virtual_input on "
               "virtual_input_id == input where channel_reason_id == ? and prefix == ?;",
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && bindInts(s, 2, {channelReasonId, prefix}); },
               rows);
    return idsOf<uint32_t>(rows, QStringLiteral("virtualInputId"));
}

// The output counterpart of ruleVirtualInputsOnChannel: an output of the rules appears only if the
// channel table places it at exactly this channel reason and prefix.
std::vector<uint32_t> KivoQDX::ruleVirtualOutputsOnChannel(const QByteArray& rules, int32_t channelReasonId,
                                                           uint8_t prefix)
{
    Rows rows;
    boundQuery("select distinct virtual_output_id from rules(?) cross join channel_instance__virtual_output on "
               "virtual_output_id == output where channel_reason_id == ? and prefix == ?;",
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && bindInts(s, 2, {channelReasonId, prefix}); },
               rows);
    return idsOf<uint32_t>(rows, QStringLiteral("virtualOutputId"));
}

// Runs the same statement as runRulesScrub_lightingNapiNotPresent, so a change to its text or to
// its parameter order affects that scrub as well.
KivoQDX::Rows KivoQDX::ruleOutputsOfNapiType(const QByteArray& rules, int32_t napiType)
{
    Rows rows;
    boundQuery(KivoQdxRules::ruleOutputsOfNapiTypeSql,
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && bindInts(s, 2, {napiType & 0xFF}); }, rows);
    return rows;
}

KivoQDX::Rows KivoQDX::ruleInputUserFunctions(const QByteArray& rules)
{
    Rows rows;
    boundQuery(KivoQdxRules::ruleInputUserFunctionsSql,
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, rows);
    return rows;
}

KivoQDX::Rows KivoQDX::ruleOutputUserFunctions(const QByteArray& rules)
{
    Rows rows;
    boundQuery(KivoQdxRules::ruleOutputUserFunctionsSql,
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, rows);
    return rows;
}
