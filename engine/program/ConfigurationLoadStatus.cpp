/*
 * Judges the state of a program from one facts entry per parameter and turns the verdict into a
 * word for reporting. The judging is a single pass in the order given that keeps a provisional
 * status; the set-wide flag is consulted only when the pass found nothing. Both functions work on
 * their arguments alone and keep no state.
 */
#include "engine/program/ConfigurationLoadStatus.h"

#include <algorithm>

namespace {

constexpr uint32_t RulesBaseId = 0x800008;
constexpr uint32_t UserProfileTableBaseId = 0x80002A;
// Rule issues: too many logic expressions, active virtual inputs, active
// virtual outputs; a rules blob that does not decode.
constexpr int32_t TooManyExpressions = 1;
constexpr int32_t TooManyOutputs = 3;
constexpr int32_t MalformedRules = 11;

bool contains(const std::vector<int32_t>& codes, int32_t code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

} // namespace

QString configurationLoadStatusWord(ConfigurationLoadStatus status)
{
    switch (status) {
    case ConfigurationLoadStatus::Ok:
        return QStringLiteral("ok");
    case ConfigurationLoadStatus::Invalid:
        return QStringLiteral("invalid");
    case ConfigurationLoadStatus::NonEditable:
        return QStringLiteral("non-editable");
    case ConfigurationLoadStatus::Unreachable:
        return QStringLiteral("unreachable");
    case ConfigurationLoadStatus::RulesInvalid:
        return QStringLiteral("rules invalid");
    case ConfigurationLoadStatus::TooManyRules:
        return QStringLiteral("too many rules");
    }
    // Reached only for a number cast to the type that matches no enumerator.
    return QString();
}

ConfigurationLoadStatus classifyConfiguration(const std::vector<ConfigurationParameterFacts>& parameters,
                                              int32_t currentAccessLevel, bool setHasInvalidFlag)
{
    ConfigurationLoadStatus status = ConfigurationLoadStatus::Ok;
    for (const ConfigurationParameterFacts& p : parameters) {
        const bool valid = p.validity == Kivo::Validity::Valid;
        if (p.baseId == RulesBaseId) {
            const bool tooMany = std::any_of(p.ruleIssues.begin(), p.ruleIssues.end(), [](int32_t code) {
                // The codes form the closed range 1 to 3, so the middle one needs no constant of
                // its own.
                return code >= TooManyExpressions && code <= TooManyOutputs;
            });
            if (tooMany)
                status = ConfigurationLoadStatus::TooManyRules;
            else if (contains(p.ruleIssues, MalformedRules))
                status = ConfigurationLoadStatus::Unreachable;
            else if (!valid)
                status = ConfigurationLoadStatus::RulesInvalid;
            continue;
        }
        if (p.baseId == UserProfileTableBaseId)
            continue;
        // With a current level of 2, an invalid parameter at level 3 counts here; one at level 2
        // does not and shows only through the set's flag.
        if (p.accessLevel > currentAccessLevel && !valid) {
            // Returning here keeps a later entry from replacing this verdict.
            if (p.validity == Kivo::Validity::OutOfRange)
                return ConfigurationLoadStatus::Unreachable;
            status = ConfigurationLoadStatus::NonEditable;
        }
    }
    if (status != ConfigurationLoadStatus::Ok)
        return status;
    return setHasInvalidFlag ? ConfigurationLoadStatus::Invalid : ConfigurationLoadStatus::Ok;
}
