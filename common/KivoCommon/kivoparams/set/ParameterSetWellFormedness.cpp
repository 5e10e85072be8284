// Whether a program is well formed, and the removal of the function-name
// blobs that only tables with NAPI 4 at version 2 keep.
#include "KivoCommon/kivoparams/set/ParameterSet.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>

namespace Kivo {

namespace {

constexpr uint32_t functionNameBlobId = 0x800007;
constexpr uint32_t controlIoMetaProfile = 417990;
constexpr uint8_t controlIoChannelReason = 8;

QString brokenRulesText(const ConfigurationValidation::ValidationRuleResults& broken)
{
    return QStringLiteral("Profile and function rule [%1]").arg(ConfigurationValidation::ruleNames(broken));
}

// The first NAPI of a parameter's definition; null when it has none left.
std::shared_ptr<Store::Napi> firstNapi(const Parameter& parameter)
{
    const std::shared_ptr<Store::MetaParameter>& meta = parameter.metaParameter();
    if (!meta || meta->isEmpty() || meta->napis.empty())
        return nullptr;
    // Only the front entry is looked at: when it has expired the result is null, even if a later
    // NAPI of the definition is still alive.
    return meta->napis.front().lock();
}

// Whether a control-I/O parameter counts: its channel has parameters or is unknown.
bool countsForConsistency(const Parameter& parameter)
{
    const ParameterDefinition& definition = parameter.metaData();
    if (!definition.profiled || isManuallyCreated(definition))
        return false;
    if (definition.profileId != controlIoMetaProfile)
        return true;
    const std::optional<KivoQDX::ChannelInstance> channel =
        KivoQDX::instance().channelInstance(parameter.pid().prefix());
    return !channel || channel->hasParameters;
}

} // namespace

bool isManuallyCreated(const ParameterDefinition& definition)
{
    const uint32_t id = definition.virtualBaseId;
    // Both ranges include their ends: virtual id 100075 matches, 100076 does not, 100100 does
    // again. The same id on a definition that is not virtual never matches.
    return definition.isVirtual && ((id >= 100036 && id <= 100075) || (id >= 100100 && id <= 100106));
}

// Groups appear in the order in which their NAPI name is first met in the set's list, and each
// group ends up sorted by PId without duplicates.
std::vector<ParameterSet::NapiGroup> ParameterSet::groupParametersByNapi() const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    std::vector<NapiGroup> groups;
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        const std::shared_ptr<Store::Napi> napi = parameter ? firstNapi(*parameter) : nullptr;
        // The caller must read an empty result as "nothing to compare": allWellFormednessIssues
        // then runs its loop zero times and reports no inconsistent functions.
        if (!napi)
            return {}; // one parameter without metadata or NAPI: no groups at all
        // The key is the name alone, so parameters from different versions of one NAPI share a
        // group.
        const int32_t name = int32_t(napi->napi.name);
        auto group = std::find_if(groups.begin(), groups.end(), [name](const NapiGroup& g) { return g.first == name; });
        if (group == groups.end())
            group = groups.insert(groups.end(), NapiGroup{name, {}});
        group->second.push_back(parameter);
    }
    for (NapiGroup& group : groups) {
        Parameters& list = group.second;
        // std::unique removes only neighbouring equals, so the sort has to come first. Being
        // stable, it leaves the parameter listed first as the one kept for a repeated PId.
        std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->pid() < b->pid(); });
        list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->pid() == b->pid(); }),
                   list.end());
    }
    return groups;
}

// Unlike firstNapi this looks at every NAPI of the definition and skips the expired ones. The
// names keep the definition's order, and a name that occurs twice is returned twice.
std::vector<int32_t> ParameterSet::napiNamesOfParameter(const Parameter& parameter) const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    std::vector<int32_t> names;
    if (const std::shared_ptr<Store::MetaParameter>& meta = parameter.metaParameter()) {
        for (const std::weak_ptr<Store::Napi>& weak : meta->napis) {
            if (const std::shared_ptr<Store::Napi> napi = weak.lock())
                names.push_back(int32_t(napi->napi.name));
        }
    }
    return names;
}

// The order of the checks is part of the result: system rules, then one entry for each
// inconsistent NAPI group, then user profile rules. firstWellFormednessIssue answers the front
// entry, so moving a check changes what it reports. InconsistentFunctions can occur more than
// once.
std::vector<ParameterSet::WellFormed> ParameterSet::allWellFormednessIssues(QString* messages, int logLevel) const
{
    static const char* const where = "Kivo::ParameterSet::allWellFormednessIssues";
    std::vector<WellFormed> issues;
    QStringList texts;
    const auto broken = [](const ConfigurationValidation::ValidationRuleResults& results) {
        return ConfigurationValidation::notRecoverableResults(results);
    };

    const ConfigurationValidation::ValidationRuleResults system = broken(ConfigurationValidation::validateSystem(*this));
    if (!system.empty()) {
        issues.push_back(WellFormed::SystemRulesBroken);
        texts << brokenRulesText(system);
    }

    for (const NapiGroup& group : groupParametersByNapi()) {
        // Ordered by prefix: the group numbers of the warnings are stable.
        std::map<uint8_t, std::vector<uint32_t>> byPrefix;
        // Each prefix should carry the same base ids. With ids 10 and 11 at prefix 1 but only 10
        // at prefix 2, the lists differ, the group is reported and 11 is logged as the difference.
        // A prefix where no parameter counts gets no list, so it is not held against the others.
        for (const std::shared_ptr<Parameter>& parameter : group.second) {
            if (countsForConsistency(*parameter))
                byPrefix[parameter->pid().prefix()].push_back(parameter->pid().baseId());
        }
        std::vector<std::vector<uint32_t>> lists;
        for (auto& [prefix, ids] : byPrefix) {
            // Sorted because both the equality test and std::set_symmetric_difference below depend
            // on the order of the ids.
            std::sort(ids.begin(), ids.end());
            lists.push_back(ids);
        }
        if (lists.size() < 2 || std::all_of(lists.begin(), lists.end(), [&](const auto& l) { return l == lists.front(); }))
            continue;
        // The level controls only the log output; the issue is recorded below at any level.
        if (logLevel > 1) {
            qCWarning(logKivoCommon()).noquote()
                << kivoTag(where, 1290) << "inconsistent functions: inconsistent number of parameters per group";
            // Only neighbouring lists are compared, and i is an index in ascending prefix order,
            // not a prefix. For lists A, A, B just the pair 1 and 2 is logged.
            for (std::size_t i = 0; i + 1 < lists.size(); ++i) {
                std::vector<uint32_t> difference;
                std::set_symmetric_difference(lists[i].begin(), lists[i].end(), lists[i + 1].begin(),
                                              lists[i + 1].end(), std::back_inserter(difference));
                if (difference.empty())
                    continue;
                qCWarning(logKivoCommon()).noquote()
                    << kivoTag(where, 1301) << "difference between group " << i << "and" << i + 1;
                for (uint32_t id : difference)
                    qCWarning(logKivoCommon()).noquote() << kivoTag(where, 1304) << "difference parameter" << id;
            }
        }
        issues.push_back(WellFormed::InconsistentFunctions);
        texts << QStringLiteral("inconsistent functions");
    }

    const std::shared_ptr<Parameter> table = findParameter(PId(userProfileTableBlobId, 1, false));
    // The user profile rules are run only when the table parameter exists and is itself not
    // recoverable; otherwise this check adds nothing.
    if (table && table->isNotRecoverable()) {
        const ConfigurationValidation::ValidationRuleResults profiles =
            broken(ConfigurationValidation::validateUserProfiles(*this));
        if (!profiles.empty()) {
            issues.push_back(WellFormed::UserProfileRulesBroken);
            texts << brokenRulesText(profiles);
        }
    }

    // The caller's string is overwritten even when there are no issues, and is then empty.
    if (messages) {
        *messages = texts.join(QLatin1Char('\n'));
        qCDebug(logKivoCommon()).noquote() << kivoTag(where, 1330) << *messages;
    }
    return issues;
}

ParameterSet::WellFormed ParameterSet::firstWellFormednessIssue(QString* messages) const
{
    // Level 3 is above the threshold of 1, so this call also logs the differences between groups.
    // The first issue is the one found earliest.
    const std::vector<WellFormed> issues = allWellFormednessIssues(messages, 3);
    return issues.empty() ? WellFormed::Ok : issues.front();
}

bool ParameterSet::needsFunctionNameParameters() const
{
    // The version must be exactly 2: NAPI 4 at version 1 or 3 does not keep the blobs.
    return Napis::anyNapiMatches(napiTable(), [](const KivoComms::Blobs::NapiData& napi) {
        return int(napi.name) == 4 && napi.version == 2;
    });
}

void ParameterSet::removeFunctionNameParameterIfUnnecessary()
{
    if (needsFunctionNameParameters())
        return;
    // Collected first and removed later, because removeAndForget erases from the list this loop
    // walks. The shared pointers also keep the parameters alive for the logging and the removal
    // after the lock is released.
    Parameters doomed;
    {
        const std::lock_guard<std::recursive_mutex> lock(mutex());
        for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
            // A virtual parameter with the same base id is a different parameter and stays.
            if (parameter && !parameter->pid().isVirtual() && parameter->pid().baseId() == functionNameBlobId)
                doomed.push_back(parameter);
        }
    }
    for (const std::shared_ptr<Parameter>& parameter : doomed) {
        if (logKivoCommon().isDebugEnabled())
            qCDebug(logKivoCommon()).noquote()
                << kivoTag("Kivo::ParameterSet::removeFunctionNameParameterIfUnnecessary::<lambda_2>::operator ()", 659)
                << "removing FUNCTION_NAME parameter at prefix " << parameter->pid().prefix();
    }
    // Out of the list as well as the metadata: unregister alone leaves them listed.
    for (const std::shared_ptr<Parameter>& parameter : doomed)
        removeAndForget(parameter);
}

} // namespace Kivo
