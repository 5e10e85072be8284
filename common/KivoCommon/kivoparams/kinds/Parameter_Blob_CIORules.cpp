/*
 * Judges a blob of control-input rules against the parameters of its set and publishes the result
 * as a validation status. The checks in getValidity collect issue codes, partly from the rules
 * alone and partly from the channels, port modes and profile table the set holds. An edit is
 * judged in blobValidity, which keeps the result together with the bytes it belongs to.
 * refreshIssues takes that result over after the change if the bytes still match, and evaluates
 * anew in the other cases.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_CIORules.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace Kivo {

namespace {

using Issue = Parameter_Blob_CIORules::Issue;

const char* const where = "Kivo::`anonymous-namespace'::getValidity";

constexpr uint32_t userProfileTableBlob = 0x80002A;
constexpr uint32_t inputPortMode = 2;    // derived, per control-input channel
constexpr uint32_t outputPortMode = 162; // stored, per control-output channel

// The first required parameter the set lacks; none when it has them all.
std::optional<PId> firstMissing(const ParameterSet_ParameterInterface& set, const std::vector<PId>& required)
{
    // The search stops at the first gap, so the log names one missing parameter even when several
    // are absent.
    const auto missing = std::find_if(required.begin(), required.end(),
                                      [&set](PId id) { return !set.findParameter(id); });
    return missing == required.end() ? std::nullopt : std::optional<PId>(*missing);
}

// Per prefix (ascending) the port modes that offer every band the rules use there.
std::map<uint8_t, std::set<int32_t>> portModesOfEveryBand(const std::vector<KivoQDX::PortModeBand>& rows)
{
    // Grouped by prefix and band first, because modes within one band are alternatives while
    // different bands must all be satisfied by the same mode.
    std::map<std::pair<uint8_t, uint8_t>, std::set<int32_t>> byBand;
    for (const KivoQDX::PortModeBand& row : rows)
        byBand[{row.prefix, row.band}].insert(row.inputPortMode);
    std::map<uint8_t, std::set<int32_t>> byPrefix;
    // The first band of a prefix seeds its set and each further band narrows it. If band 0 offers
    // {1, 2} and band 1 offers {2, 3}, only {2} remains. The set may end up empty, and then no
    // mode suits that prefix.
    for (const auto& [key, modes] : byBand) {
        const auto known = byPrefix.find(key.first);
        if (known == byPrefix.end()) {
            byPrefix.emplace(key.first, modes);
            continue;
        }
        std::set<int32_t> both;
        // Both inputs are std::sets and so already sorted, as set_intersection requires; the
        // result goes to a separate set because the inputs are still being read.
        std::set_intersection(known->second.begin(), known->second.end(), modes.begin(), modes.end(),
                              std::inserter(both, both.end()));
        known->second = std::move(both);
    }
    return byPrefix;
}

// Returns the issue codes in the order of the checks, empty when there are none. One code can
// stand for several causes. Most checks run even after an earlier one failed, so that independent
// problems are reported together.
std::vector<int32_t> getValidity(const ParameterSet_ParameterInterface* setPointer, const QByteArray& rules)
{
    KivoQDX& qdx = KivoQDX::instance();
    std::vector<int32_t> issues;
    const auto check = [&issues](KivoQDX::Result result, Issue issue) {
        if (result != KivoQDX::OK)
            issues.push_back(issue);
    };

    const KivoQDX::Result inputs = qdx.runRulesValidationCheck_validInputIds(rules);
    // A blob that cannot be parsed gives this single issue, and no further check runs on it.
    if (inputs == KivoQDX::MALFORMED_INPUT_BLOB_ERROR)
        return {Issue::MalformedRules};
    // Output ids are checked only when the input ids passed, so InvalidIds is added at most once.
    if (inputs != KivoQDX::OK)
        issues.push_back(Issue::InvalidIds);
    else
        check(qdx.runRulesValidationCheck_validOutputIds(rules), Issue::InvalidIds);
    check(qdx.runRulesValidationCheck_uniqueLinkOutputs(rules), Issue::SharedLink);
    check(qdx.runRulesValidationCheck_inputGuardedness(rules), Issue::UnsupportedGuardedInput);
    check(qdx.runRulesValidationCheck_maxNumberOfLogicExpressions(rules), Issue::TooManyExpressions);
    check(qdx.runRulesValidationCheck_maxNumberOfActiveVirtualInputs(rules), Issue::TooManyActiveInputs);
    check(qdx.runRulesValidationCheck_maxNumberOfActiveVirtualOutputs(rules), Issue::TooManyActiveOutputs);

    // From here on the set is needed. A null set is fatal, but only for rules that were not
    // already returned as malformed.
    const ParameterSet_ParameterInterface& set = *notNull(setPointer, "getValidity parameter set");
    const QByteArray napis = set.napiTable().encode();

    // Channels of rule inputs first; those of rule outputs only when the inputs' are complete.
    const KivoQDX::RequiredParameters forInputs = qdx.parametersRequiredByRuleInputs(rules, napis);
    // A failed query has no parameter list worth searching, so it yields no missing id. The issue
    // is then added below without a log line.
    const std::optional<PId> missingInput =
        forInputs.result == KivoQDX::OK ? firstMissing(set, forInputs.parameters) : std::nullopt;
    if (forInputs.result != KivoQDX::OK || missingInput) {
        if (missingInput)
            qCWarning(logKivoCommon()).noquote()
                << kivoTag(where, 74) << "Rules validation error: channel used by virtual input is missing a parameter: BaseId ="
                << missingInput->baseId() << "Prefix =" << missingInput->prefix();
        issues.push_back(Issue::MissingChannelParameter);
    } else {
        const KivoQDX::RequiredParameters forOutputs = qdx.parametersRequiredByRuleOutputs(rules, napis);
        const std::optional<PId> missingOutput =
            forOutputs.result == KivoQDX::OK ? firstMissing(set, forOutputs.parameters) : std::nullopt;
        if (missingOutput)
            qCWarning(logKivoCommon()).noquote()
                << kivoTag(where, 89) << "Rules validation error: channel used by virtual output is missing a parameter: BaseId ="
                << missingOutput->baseId() << "Prefix =" << missingOutput->prefix();
        if (forOutputs.result != KivoQDX::OK || missingOutput)
            issues.push_back(Issue::MissingChannelParameter);
    }

    // Uses the same encoded table as the channel queries above, so these answers all refer to one
    // state of the set.
    check(qdx.runRulesValidationCheck_ruleTreesSupportedByNapis(rules, napis), Issue::UnsupportedRuleTree);

    const std::shared_ptr<Parameter> table = set.findParameter(PId(userProfileTableBlob, 1, false));
    // If the set has no table parameter, an empty blob goes in and the check itself decides what
    // that means for the rules.
    check(qdx.runRulesValidationCheck_functionsPresent(rules, table ? table->blobValue() : QByteArray()),
          Issue::MissingFunction);

    const KivoQDX::RuleInputPortModes bands = qdx.ruleInputPortModes(rules);
    if (bands.result != KivoQDX::OK) {
        issues.push_back(Issue::InputPortModeMismatch);
    } else {
        for (const auto& [prefix, modes] : portModesOfEveryBand(bands.bands)) {
            const std::shared_ptr<Parameter> mode = set.findParameter(PId(inputPortMode, prefix, true));
            const int32_t value = mode ? int32_t(mode->wordValue().toUInt()) : 0;
            // A missing mode parameter counts as 0, and 0 is not held against the rules. With {2}
            // left for a prefix, mode 3 is a mismatch, while 2, 0 and a missing parameter pass.
            if (value != 0 && modes.count(value) == 0) {
                qCDebug(logKivoCommon()).noquote()
                    << kivoTag(where, 167) << "Rules validation error: Found virtual input not supported by input port mode. Prefix ="
                    << prefix << "Invalid Input Port Mode =" << value;
                issues.push_back(Issue::InputPortModeMismatch);
                // One issue covers all prefixes. The map is ascending, so the log names the lowest
                // mismatching prefix.
                break;
            }
        }
    }

    const KivoQDX::PrefixList outputs = qdx.cioOutputPrefixesWithParameters(rules);
    if (outputs.result != KivoQDX::OK) {
        issues.push_back(Issue::UnsupportedOutputPortMode);
    } else {
        for (uint32_t prefix : outputs.prefixes) {
            const std::shared_ptr<Parameter> mode = set.findParameter(PId(outputPortMode, uint8_t(prefix), false));
            // Here 0 is the failing value, unlike the input side, while a missing parameter passes
            // in both loops.
            if (mode && mode->wordValue().toUInt() == 0) {
                qCWarning(logKivoCommon()).noquote()
                    << kivoTag(where, 192) << "Rules validation error: found not supported output port mode at prefix ="
                    << prefix;
                issues.push_back(Issue::UnsupportedOutputPortMode);
                break;
            }
        }
    }
    return issues;
}

} // namespace

Parameter_Blob_CIORules::Parameter_Blob_CIORules(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Parameter_Blob(std::move(metaParameter))
{
}

void Parameter_Blob_CIORules::doUpdateHook(Parameter*, const ParameterPropertyRoles*)
{
    // Evaluates again even if the bytes are the same, because the verdict also depends on other
    // parameters of the set.
    refreshIssues();
}

void Parameter_Blob_CIORules::doValueChangedHook()
{
    // The status is renewed before the navigation parameters are attached again, so that step runs
    // with the issues of the new rules.
    refreshIssues(true);
    if (const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet())
        set->reattachNavigationParameters();
}

Validity Parameter_Blob_CIORules::blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray& blob) const
{
    if (!set)
        return Validity::Orphan;
    // The bytes are stored with their issues so that refreshIssues can tell whether the result
    // still applies.
    m_editEvaluation = Evaluation{blob, getValidity(set, blob)};
    return m_editEvaluation->issues.empty() ? Validity::Valid : Validity::None;
}

void Parameter_Blob_CIORules::refreshIssues(bool afterEdit)
{
    std::optional<Evaluation> edit;
    // The swap empties the stored evaluation on every call, even when there is no set, so one
    // result is used at most once and cannot serve a later change.
    edit.swap(m_editEvaluation);
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const QByteArray rules = blobValue();
    // Both conditions matter: the bytes must equal those judged, and the call must follow an edit,
    // since on other updates the surrounding parameters may differ.
    if (afterEdit && edit && edit->rules == rules)
        m_issues = std::move(edit->issues);
    else
        m_issues = getValidity(set.get(), rules);
    if (m_issues.empty()) {
        setValidationStatus(Validation());
        return;
    }
    // The count rises with each evaluation that finds issues, so two failing results in a row
    // carry different numbers even if their issues are the same.
    ++m_evaluationCounter;
    setValidationStatus(Validation(Enums::ValidationStatus_ControlIO, m_evaluationCounter));
}

} // namespace Kivo
