// Rules blob edits: one statement over the SQL extension's rules functions
// per edit (the blob is never parsed here), the pattern listing with its
// one-entry cache, and the edits made of several steps (control-I/O channel
// rules, utility function rules, the input substitutions of a migration and
// the clean-ups after a user function or profile is deleted).
#include "KivoCommon/qdx/KivoQDX.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/qdx/RuleQueryTexts.h"
#include "KivoCommon/qdx/RulesEditSequence.h"
#include "KivoCommon/qdx/SqlBinding.h"

#include <QMutexLocker>
#include <QStringList>

#include <sqlite3.h>

namespace {

using Kivo::ControlIO::VIDRole_Input;
using Kivo::ControlIO::VirtualId;
using KivoQdxRules::RulePattern;
using KivoQdxRules::RulePatternKind;
using KivoQdxSql::bindBlob;
using KivoQdxSql::bindIntList;
using KivoQdxSql::bindInts;

// The attendant exclusion: the one negated condition a simple or an if
// pattern hands to the rules functions.
constexpr uint16_t attendantExclusion = 767;
constexpr int32_t utilityPurpose = 3;        // Enums::Purpose_Utility
// Added to a user function id to get the id that rules use as its condition: function 3 becomes
// condition 259.
constexpr uint16_t userFunctionConditionBase = 256;
// Substitute ids are handed out upwards from here, two for each input in the list passed to
// substituteRuleInputs.
constexpr uint16_t firstSubstituteInput = 868;

// The list must equal {767} exactly: an empty list, or 767 together with another id, gives false.
bool onlyAttendantExclusion(const RulePattern& pattern)
{
    return pattern.negatedConditions == std::vector<uint16_t>{attendantExclusion};
}

// The statement of a pattern edit and the values of its parameters 4..;
// an empty text when no statement suits the pattern.
QByteArray patternSql(const char* function, const RulePattern& pattern, std::vector<int64_t>& extra)
{
    // Values go into extra in the order the rules function takes them, and patternEdit binds them
    // in that same order, so the order of the push_backs below is part of the statement.
    QStringList placeholders;
    QString kind;
    switch (pattern.kind) {
    case RulePatternKind::Simple:
        kind = QStringLiteral("simple");
        if (onlyAttendantExclusion(pattern))
            extra.push_back(attendantExclusion);
        break;
    case RulePatternKind::If:
        kind = QStringLiteral("if");
        // Dereferenced without a test: patternEdit has already thrown for an if pattern that has
        // no condition.
        extra.push_back(*pattern.condition);
        if (onlyAttendantExclusion(pattern))
            extra.push_back(attendantExclusion);
        break;
    case RulePatternKind::Else:
        kind = QStringLiteral("else");
        // An else pattern is described by the conditions it negates, so without one there is
        // nothing to ask for; the empty text makes patternEdit answer SQL_ERROR with the blob
        // unchanged.
        if (pattern.negatedConditions.empty())
            return QByteArray();
        extra.assign(pattern.negatedConditions.begin(), pattern.negatedConditions.end());
        break;
    case RulePatternKind::Unknown:
        return QByteArray();
    }
    // One placeholder per extra value keeps the text and the later bindIntList call in step,
    // however long the negated list of an else pattern is.
    for (size_t i = 0; i < extra.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    const QString more = placeholders.isEmpty() ? QString() : QStringLiteral(", ") + placeholders.join(QStringLiteral(", "));
    // Only the function name and the kind, both literals of this code, go into the text; numbers
    // are bound. An if pattern with condition 259 and the attendant exclusion gives "select
    // rulesAddPattern(?, 'if', ?, ?, ?, ?) as blob;", where 1 is the blob, 2 the output, 3 the
    // input, 4 is 259 and 5 is 767.
    return QStringLiteral("select %1(?, '%2', ?, ?%3) as blob;")
        .arg(QLatin1String(function), kind, more)
        .toUtf8();
}

// Readable form of a pattern for the step descriptions, output first: after the kind text, output
// 35, input 7992 and condition 259 read "35 <- 7992 if 259", and negated ids follow as " not 767".
QString patternText(const RulePattern& pattern)
{
    QStringList negated;
    for (uint16_t id : pattern.negatedConditions)
        negated.append(QString::number(id));
    return QStringLiteral("%1 %2 <- %3%4%5")
        .arg(KivoQdxRules::patternKindText(pattern.kind), QString::number(pattern.output),
             QString::number(pattern.input),
             pattern.condition ? QStringLiteral(" if ") + QString::number(*pattern.condition) : QString(),
             negated.isEmpty() ? QString() : QStringLiteral(" not ") + negated.join(QLatin1Char(',')));
}

// The three ids share one type, so the compiler does not notice swapped arguments: the order is
// input, condition, output, whereas the SQL functions take the output before the input.
RulePattern ifPattern(uint16_t input, uint16_t condition, uint16_t output)
{
    RulePattern pattern;
    pattern.kind = RulePatternKind::If;
    pattern.input = input;
    pattern.condition = condition;
    pattern.output = output;
    return pattern;
}

} // namespace

KivoQDX::RulePatternKind KivoQDX::patternKindFromText(const QString& text)
{
    return KivoQdxRules::patternKindFromText(text);
}

// The common path of the single-statement edits. The blob is always parameter 1, bindMore fills
// the parameters from 2 on, and the new blob is read from the column named "blob", so each
// statement has to use that alias. On failure the caller gets its own rules back along with the
// error code.
KivoQDX::RulesEditResult KivoQDX::runEdit(const char* sql, const QByteArray& rules,
                                          const std::function<bool(sqlite3_stmt*)>& bindMore)
{
    Rows rows;
    // bindMore may be null, for a statement that takes nothing but the blob.
    const auto bind = [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules) && (!bindMore || bindMore(s)); };
    const int result = boundQuery(sql, bind, rows, StepErrors::Fail);
    if (result != OK)
        return {rules, Result(result)};
    // The rules functions always give a blob; none means the edit did not happen.
    const QByteArray edited = rows.isEmpty() ? QByteArray() : rows.first().value(QStringLiteral("blob")).toByteArray();
    // An empty result is accepted only when the input was empty too; a filled blob that comes back
    // empty counts as a failed edit, so the rules are not silently wiped.
    if (rows.isEmpty() || (edited.isEmpty() && !rules.isEmpty()))
        return {rules, SQL_ERROR};
    // A null byte array is turned into an empty, non-null one, so a successful edit never hands
    // back a null blob.
    return {edited.isNull() ? QByteArray("", 0) : edited, OK};
}

KivoQDX::RulesEditResult KivoQDX::patternEdit(const char* function, const QByteArray& rules,
                                              const RulePattern& pattern)
{
    // A missing condition is a mistake in the calling code and throws, while a pattern without a
    // suitable statement is reported as SQL_ERROR. The test has to stand before patternSql, which
    // dereferences the condition.
    if (pattern.kind == RulePatternKind::If && !pattern.condition)
        throw Kivo::FailFast("an if pattern needs a condition");
    std::vector<int64_t> extra;
    const QByteArray sql = patternSql(function, pattern, extra);
    if (sql.isEmpty())
        return {rules, SQL_ERROR};
    // Output and input take parameters 2 and 3, and the extra values follow from 4, matching the
    // placeholders made by patternSql.
    return runEdit(sql.constData(), rules, [&](sqlite3_stmt* s) {
        return bindInts(s, 2, {pattern.output, pattern.input}) && bindIntList(s, 4, extra);
    });
}

KivoQDX::RulesEditResult KivoQDX::addRulePattern(const QByteArray& rules, const RulePattern& pattern)
{
    return patternEdit("rulesAddPattern", rules, pattern);
}

KivoQDX::RulesEditResult KivoQDX::dropRulePattern(const QByteArray& rules, const RulePattern& pattern)
{
    return patternEdit("rulesDropPattern", rules, pattern);
}

KivoQDX::RulesEditResult KivoQDX::dropRuleInput(const QByteArray& rules, uint16_t input)
{
    return runEdit("select rulesDropInput(?, ?) as blob;", rules,
                   [input](sqlite3_stmt* s) { return bindInts(s, 2, {input}); });
}

KivoQDX::RulesEditResult KivoQDX::dropRuleOutput(const QByteArray& rules, uint16_t output)
{
    return runEdit("select rulesDropOutput(?, ?) as blob;", rules,
                   [output](sqlite3_stmt* s) { return bindInts(s, 2, {output}); });
}

KivoQDX::RulesEditResult KivoQDX::dropUnreferencedRules(const QByteArray& rules)
{
    // The blob is the only parameter, hence no bindMore.
    return runEdit("select rulesDropUnreferenced(?) as blob;", rules, nullptr);
}

KivoQDX::RulesEditResult KivoQDX::duplicateRulesWithSub(const QByteArray& rules, uint16_t a, uint16_t b)
{
    return runEdit("select rulesDuplicateWithSub(?, ?, ?) as blob;", rules,
                   [a, b](sqlite3_stmt* s) { return bindInts(s, 2, {a, b}); });
}

KivoQDX::RulesEditResult KivoQDX::notToBufferWithSub(const QByteArray& rules, uint16_t a, uint16_t b)
{
    return runEdit("select rulesNotToBufferWithSub(?, ?, ?) as blob;", rules,
                   [a, b](sqlite3_stmt* s) { return bindInts(s, 2, {a, b}); });
}

KivoQDX::RulesEditResult KivoQDX::substituteRuleInput(const QByteArray& rules, uint16_t a, uint16_t b)
{
    return runEdit("select rulesSubInput(?, ?, ?) as blob;", rules,
                   [a, b](sqlite3_stmt* s) { return bindInts(s, 2, {a, b}); });
}

// Gives each input two new ids, one for its negated uses and one for the rest. For inputs {10,
// 20}, 10 gets 868 and 869, and 20 gets 870 and 871. The ids depend on position, so reordering the
// list changes the resulting blob.
KivoQDX::RulesEditResult KivoQDX::substituteRuleInputs(const QByteArray& rules, const std::vector<uint16_t>& inputs)
{
    RulesEditSequence edits("KivoQDX::substituteRuleInputs", rules);
    uint16_t substitute = firstSubstituteInput;
    for (uint16_t input : inputs) {
        // The negated uses go first, because this step looks for the original input id, which the
        // substitution below replaces.
        edits.apply(notToBufferWithSub(edits.blob(), input, substitute),
                    QStringLiteral("turn NOT %1 into BUFFER %2").arg(input).arg(substitute));
        // Works on edits.blob() as it stands after the step above, not on the caller's rules; the
        // two edits build on each other.
        edits.apply(substituteRuleInput(edits.blob(), input, uint16_t(substitute + 1)),
                    QStringLiteral("substitute %1 by %2").arg(input).arg(substitute + 1));
        substitute = uint16_t(substitute + 2);
    }
    return edits.result();
}

std::vector<KivoQDX::RulePattern> KivoQDX::rulePatterns(const QByteArray& rules)
{
    // Held from the comparison to the store, so that lastPatternBlob and lastPatterns are seen and
    // replaced only as a matching pair.
    QMutexLocker locker(&m_lock);
    if (rules == m_rules.lastPatternBlob)
        return m_rules.lastPatterns;
    Rows rows;
    // A pattern spans several rows when it has several negated conditions, one per row. The
    // ordering puts those rows next to each other, which the grouping below relies on. Columns are
    // read back under camel case names, tree_idx as "treeIdx".
    boundQuery("select tree_idx, pattern_idx, sub_pattern_idx, kind, output, input, condition, negatedCondition from "
               "rules_pattern(?) order by tree_idx, pattern_idx, sub_pattern_idx;",
               [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, rows);
    std::vector<RulePattern> patterns;
    std::pair<int, int> previous{-1, -1};
    // Rows (0, 0) with 767, (0, 0) with 300 and (0, 1) with NULL become two patterns: the first
    // negates {767, 300}, the second nothing.
    for (const QVariantHash& row : rows) {
        const std::pair<int, int> index{row.value(QStringLiteral("treeIdx")).toInt(),
                                        row.value(QStringLiteral("patternIdx")).toInt()};
        const QVariant negated = row.value(QStringLiteral("negatedCondition"));
        // NULL has to be told apart here, since toUInt() would turn it into condition 0.
        const bool hasNegated = negated.isValid() && !negated.isNull();
        // A further row of the same pattern adds only its negated condition; kind, output, input
        // and condition were taken from the first row. The emptiness test protects back().
        if (index == previous && !patterns.empty()) {
            if (hasNegated)
                patterns.back().negatedConditions.push_back(uint16_t(negated.toUInt() & 0xFFFF));
            continue;
        }
        previous = index;
        RulePattern pattern;
        pattern.kind = patternKindFromText(row.value(QStringLiteral("kind")).toString());
        pattern.output = uint16_t(row.value(QStringLiteral("output")).toUInt() & 0xFFFF);
        pattern.input = uint16_t(row.value(QStringLiteral("input")).toUInt() & 0xFFFF);
        const QVariant condition = row.value(QStringLiteral("condition"));
        // Left unset on NULL, so that a pattern without a condition differs from one with
        // condition 0.
        if (condition.isValid() && !condition.isNull())
            pattern.condition = uint16_t(condition.toUInt() & 0xFFFF);
        if (hasNegated)
            pattern.negatedConditions.push_back(uint16_t(negated.toUInt() & 0xFFFF));
        patterns.push_back(std::move(pattern));
    }
    // Stored after the list is complete; the caller receives a separate copy and can change it
    // without touching the cache.
    m_rules.lastPatternBlob = rules;
    m_rules.lastPatterns = patterns;
    return patterns;
}

KivoQDX::RulesEditResult KivoQDX::addChannelInputRules(const QByteArray& rules, uint8_t prefix,
                                                       const std::vector<uint32_t>& slotIds)
{
    namespace Slots = Kivo::ControlIO::QDXData;
    // Stop driving and seating while the input is active.
    const std::pair<uint16_t, uint16_t> conditionsAndOutputs[] = {{1, 35}, {2, 14}, {768, 35}};
    RulesEditSequence edits("KivoQDX::addChannelInputRules", rules);
    for (uint32_t slot : slotIds) {
        // Looked up inside the loop, so an empty slot list returns normally even for a prefix that
        // has no base id. The repeated lookups are cheap, as cioVirtualInputBaseId remembers its
        // answer.
        const std::optional<uint16_t> baseId = cioVirtualInputBaseId(prefix);
        if (!baseId)
            throw Kivo::FailFast("the control-I/O channel at prefix " + std::to_string(prefix)
                                 + " has no virtual input base id");
        // The input id is the channel's base id plus the slot's index: with a base of 1000, the
        // slot with index 5 is input 1005.
        const auto input =
            uint16_t(*baseId + Kivo::ControlIO::slotIndex(Slots::slotPosition(slot), Slots::slotGroup(slot)));
        if (supportedActivation(VirtualId(VIDRole_Input, input)))
            continue; // event-activated, or not known
        for (const auto& [condition, output] : conditionsAndOutputs) {
            // Each remaining slot gets three if patterns. Input 1005 would drive output 35 under
            // condition 1, output 14 under condition 2 and output 35 under condition 768.
            const RulePattern pattern = ifPattern(input, condition, output);
            edits.apply(addRulePattern(edits.blob(), pattern), QStringLiteral("add ") + patternText(pattern));
        }
    }
    return edits.result();
}

KivoQDX::RulesEditResult KivoQDX::addUtilityFunctionRules(const QByteArray& rules, const QByteArray& userNavigation,
                                                          uint16_t output, bool withLighting)
{
    // Lighting inputs and the outputs they drive while the utility function is active.
    const std::pair<uint16_t, uint16_t> lighting[] = {{7999, 28676}, {8000, 28677}, {8002, 28678}, {8003, 28679}};
    RulesEditSequence edits("KivoQDX::addUtilityFunctionRules", rules);
    Rows functions;
    const int listed = boundQuery(
        KivoQdxRules::userNavigationFunctionsForPurposeSql,
        [&](sqlite3_stmt* s) { return bindBlob(s, 1, userNavigation) && bindInts(s, 2, {utilityPurpose}); }, functions,
        StepErrors::Fail);
    // Without the list there is nothing to add, so the failure is recorded and the sequence ends
    // before its first edit.
    if (listed != OK) {
        edits.fail(Result(listed), QStringLiteral("list the utility functions"));
        return edits.result();
    }
    for (const QVariantHash& row : functions) {
        // Function 3 of the navigation blob is condition 259 in the rules.
        const auto condition = uint16_t(row.value(QStringLiteral("functionId")).toUInt() + userFunctionConditionBase);
        // Input 7992 drives the caller's output; the lighting outputs are fixed by the table
        // above. A function thus gets one pattern, or five with lighting.
        std::vector<RulePattern> patterns{ifPattern(7992, condition, output)};
        if (withLighting) {
            for (const auto& [input, lightingOutput] : lighting)
                patterns.push_back(ifPattern(input, condition, lightingOutput));
        }
        for (const RulePattern& pattern : patterns)
            edits.apply(addRulePattern(edits.blob(), pattern), QStringLiteral("add ") + patternText(pattern));
    }
    return edits.result();
}

KivoQDX::RulesEditResult KivoQDX::navOperation_userFunctionDeletion(const QByteArray& rules, uint8_t userFunctionId)
{
    RulesEditSequence edits("KivoQDX::navOperation_userFunctionDeletion", rules);
    // Both lists come from the caller's blob, before any edit.
    Rows outputs;
    Rows inputs;
    const auto bindRules = [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); };
    // Both lists are complete before the first drop, so dropping an output cannot shorten the list
    // of inputs still to be dropped.
    const int outputsListed = boundQuery(KivoQdxRules::ruleOutputUserFunctionsSql, bindRules, outputs, StepErrors::Fail);
    const int inputsListed = boundQuery(KivoQdxRules::ruleInputUserFunctionsSql, bindRules, inputs, StepErrors::Fail);
    if (outputsListed != OK || inputsListed != OK) {
        // When both listings failed, the code of the output listing is the one reported.
        edits.fail(Result(outputsListed != OK ? outputsListed : inputsListed),
                   QStringLiteral("list the virtual I/O of user function %1").arg(userFunctionId));
        return edits.result();
    }
    // Outputs first, then inputs; each drop is logged whether or not it succeeded.
    const auto dropAll = [&](const Rows& rows, bool output) {
        for (const QVariantHash& row : rows) {
            // The queries list the virtual I/O of every user function found in the blob; the
            // choice of the deleted one is made here.
            if (row.value(QStringLiteral("userFunctionId")).toUInt() != userFunctionId)
                continue;
            const auto id = uint16_t(row.value(QStringLiteral("id")).toUInt() & 0xFFFF);
            edits.apply(output ? dropRuleOutput(edits.blob(), id) : dropRuleInput(edits.blob(), id),
                        QStringLiteral("drop %1 %2").arg(QLatin1String(output ? "output" : "input")).arg(id));
            qCDebug(logKivoCommon()).noquote()
                << kivoTag("KivoQDX::navOperation_userFunctionDeletion", output ? 4286 : 4300)
                << "User Function Deletion: for function id =" << int(userFunctionId)
                << (output ? "deleted output =" : "deleted input =") << id;
        }
    };
    dropAll(outputs, true);
    dropAll(inputs, false);
    return edits.result();
}

KivoQDX::RulesEditResult KivoQDX::navOperation_userProfileDeletion(const QByteArray& rules, uint8_t userProfileId)
{
    RulesEditSequence edits("KivoQDX::navOperation_userProfileDeletion", rules);
    Rows profileInputs;
    // Finds the inputs used in the blob that belong to base id 512 and channel reason 5. An input
    // can occur in many rules, and distinct keeps it to one row per prefix, so it is not dropped
    // again for each use.
    const int listed = boundQuery(
        "select distinct input, prefix from rules(?) join virtual_input on id = input join "
        "channel_instance__virtual_input on input = virtual_input_id where base_id = 512 and channel_reason_id = 5;",
        [&](sqlite3_stmt* s) { return bindBlob(s, 1, rules); }, profileInputs, StepErrors::Fail);
    if (listed != OK) {
        edits.fail(Result(listed), QStringLiteral("list the profile inputs"));
        return edits.result();
    }
    for (const QVariantHash& row : profileInputs) {
        // For these inputs the channel prefix is the profile id, so inputs of other profiles stay
        // in the rules.
        if (row.value(QStringLiteral("prefix")).toUInt() != userProfileId)
            continue;
        const auto input = uint16_t(row.value(QStringLiteral("input")).toUInt() & 0xFFFF);
        edits.apply(dropRuleInput(edits.blob(), input), QStringLiteral("drop input %1").arg(input));
        qCDebug(logKivoCommon()).noquote()
            << kivoTag("KivoQDX::navOperation_userProfileDeletion", 4349)
            << "User Profile Deletion: for profile id =" << int(userProfileId) << "deleted input =" << input;
    }
    return edits.result();
}
