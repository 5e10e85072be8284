/*
 * Checks that the input modules, NAPI vectors and parameter lists of a program agree with each
 * other. Helpers turn this data into simple facts, such as which releases occur, how many
 * instances are alive and which prefixes they have, and each rule combines those facts into one
 * finding. The vector rules get their release knowledge from MarketReleaseLookups, while the
 * parameter rules read weak references that may have expired. Every path yields a result flagged
 * through notRecoverableWhen; no rule here answers not applicable.
 */
#include "KivoCommon/kivoparams/validation/SystemRules.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/MarketReleases.h"
#include "KivoCommon/kivoparams/set/MetaParameter.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/set/StoreNapi.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <map>

namespace Kivo::ConfigurationValidation {

namespace {

using KivoComms::Blobs::NapiTableData;
using KivoComms::Blobs::NapiVector;

// The legacy system name may be missing; so may the store's own blobs, which
// a set never holds.
constexpr uint32_t legacySystemName = 0x3FF081;

ValidationRuleResult notRecoverableWhen(RuleId id, bool finding)
{
    ValidationRuleResult result(id);
    result.notRecoverable = finding;
    return result;
}

// Profiled parameters may have one instance per prefix, so they belong to the multi-instance rule;
// virtual ones are counted by neither.
bool isSingleInstance(const Store::MetaParameter& meta)
{
    return !meta.definition().profiled && !meta.isVirtual();
}

// An instance entry can outlive its parameter, so the size of the list would overstate the number
// of parameters.
size_t liveInstances(const Store::MetaParameter& meta)
{
    return size_t(std::count_if(meta.instances.begin(), meta.instances.end(),
                                [](const std::weak_ptr<Parameter>& instance) { return !instance.expired(); }));
}

// Some vector is of the newer release and some (the same included) of an older one.
bool mixesReleases(const NapiTableData& napi, const MarketReleaseLookups& releases, const QString& newer,
                   const QStringList& older)
{
    const auto& vectors = napi.vectors;
    const auto isOlder = [&](const NapiVector& v) {
        return std::any_of(older.begin(), older.end(),
                           [&](const QString& release) { return releases.isMarketRelease(v, release); });
    };
    const bool hasNewer = std::any_of(vectors.begin(), vectors.end(),
                                      [&](const NapiVector& v) { return releases.isMarketRelease(v, newer); });
    // The two searches are separate, so one vector that the lookups assign to both releases is
    // enough. With 3.4 as the newer release, a table of 3.4 and 3.1 vectors is a finding, while
    // 3.4 alone is not unless a vector also counts as an older one.
    return hasNewer && std::any_of(vectors.begin(), vectors.end(), isOlder);
}

// Multiset comparison of two prefix lists.
bool sameMultiset(std::vector<uint8_t> a, std::vector<uint8_t> b)
{
    // The copies are sorted so that only content and count matter: 1, 2, 2 equals 2, 1, 2 but not
    // 1, 2.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

// An expired instance stands at prefix 0.
std::vector<uint8_t> instancePrefixes(const Store::MetaParameter& meta)
{
    std::vector<uint8_t> prefixes;
    prefixes.reserve(meta.instances.size());
    for (const std::weak_ptr<Parameter>& instance : meta.instances) {
        // Locking keeps the parameter alive while its prefix is read.
        const std::shared_ptr<Parameter> alive = instance.lock();
        // The placeholder keeps the list as long as the instance list, so 1 plus an expired entry
        // gives 1, 0 and differs from a plain 1. Unlike liveInstances, this does not ignore
        // expired entries.
        prefixes.push_back(alive ? alive->pid().prefix() : uint8_t(0));
    }
    return prefixes;
}

} // namespace

ValidationRuleResult rehabRemoteMustBePresentForInputModules(const PrefixGroups& groups)
{
    const Prefixes inputs = prefixesOfMetaProfile(groups, MetaProfiles::userInputs);
    const Prefixes modules = prefixesOfMetaProfile(groups, MetaProfiles::modules);
    // A finding needs an input or module that calls for the remote and none of the prefixes that
    // satisfy the need. The variant 109 test looks at the modules only.
    const bool finding = hasInputOrVukYiqPrefix(inputs, modules) && !hasPrefix4OrVariant108Prefix(inputs, modules)
                         && !hasVariant109Prefix(modules);
    return notRecoverableWhen(RehabRemoteMustBePresentIfAnInputOrVUKOrYIQModuleIsPresent, finding);
}

ValidationRuleResult cannotMixFlexibleAndConstrainedNavigation(const NapiTableData& napi)
{
    // Both predicates look at the whole table, so a finding means it meets the conditions of both
    // kinds at once.
    return notRecoverableWhen(CannotMixFlexibleNavigationAndConstrainedNavigationConfigurations,
                              Napis::isFlexibleNavigationSystem(napi) && Napis::isConstrainedNavigationSystem(napi));
}

ValidationRuleResult cannotMixRelease34With30Or31Or33(const NapiTableData& napi, const MarketReleaseLookups& releases)
{
    return notRecoverableWhen(CannotMixMR34ConfigruationWith30Or31Or33Configuration,
                              mixesReleases(napi, releases, QStringLiteral("3.4"),
                                            {QStringLiteral("3.0"), QStringLiteral("3.1"), QStringLiteral("3.3")}));
}

ValidationRuleResult cannotMixRelease43With41Or42(const NapiTableData& napi, const MarketReleaseLookups& releases)
{
    return notRecoverableWhen(
        CannotMixMR43ConfigruationWith41Or42Configuration,
        mixesReleases(napi, releases, QStringLiteral("4.3"), {QStringLiteral("4.1"), QStringLiteral("4.2")}));
}

// Works on one release at a time: only when every vector belongs to 6.2, or every one to 6.3, are
// the ids sorted into listed and unlisted. Both sorts together are a finding.
ValidationRuleResult cannotMixWuzWithNonWuzVectors(const NapiTableData& napi, const MarketReleaseLookups& releases)
{
    const std::pair<QString, std::vector<int32_t>> pairs[] = {
        {QStringLiteral("6.2"), Napis::wuz62NapiVectorIds()},
        {QStringLiteral("6.3"), Napis::wuz63NapiVectorIds()},
    };
    for (const auto& [release, wuzIds] : pairs) {
        // all_of is true for an empty list, so emptiness is excluded explicitly. The release is
        // captured under a new name because C++17 lambdas cannot capture a structured binding
        // directly.
        const bool allOfRelease =
            !napi.vectors.empty()
            && std::all_of(napi.vectors.begin(), napi.vectors.end(),
                           [&, name = release](const NapiVector& v) { return releases.isMarketRelease(v, name); });
        // A table with vectors outside this release is not judged against its id list, so it
        // passes unless the other release covers it entirely.
        if (!allOfRelease)
            continue;
        bool wuz = false;
        bool other = false;
        for (const NapiVector& vector : napi.vectors) {
            // Each vector sets exactly one of the two flags, so both are true only if at least one
            // id is in the list and at least one is not.
            const int32_t id = releases.marketReleaseId(vector);
            (std::find(wuzIds.begin(), wuzIds.end(), id) != wuzIds.end() ? wuz : other) = true;
        }
        if (wuz && other)
            return notRecoverableWhen(CannotMixWUZNapiVectorsWithNonWUZNapiVectors, true);
    }
    return notRecoverableWhen(CannotMixWUZNapiVectorsWithNonWUZNapiVectors, false);
}

ValidationRuleResult allNapiVectorsMustBeKnown(const NapiTableData& napi, const MarketReleaseLookups& releases)
{
    // The table is judged as a whole; the result does not say which vector is unknown.
    return notRecoverableWhen(AllNapiVectorsMustBeKnown, !releases.isKnownMarketReleaseTable(napi));
}

ValidationRuleResult noMissingSingleInstanceParameters(const MetaParameters& metaParameters)
{
    // Null entries are skipped. The legacy system name and the store's own blobs are exempt
    // because they may rightly be absent.
    const bool finding = std::any_of(metaParameters.begin(), metaParameters.end(), [](const auto& meta) {
        return meta && isSingleInstance(*meta) && meta->id() != legacySystemName && !isStoreOwnBlob(meta->id())
               && liveInstances(*meta) == 0;
    });
    return notRecoverableWhen(NoMissingSingleInstanceParameters, finding);
}

ValidationRuleResult singleInstanceParametersMustBeUnique(const MetaParameters& metaParameters)
{
    // The exemptions for missing parameters do not apply here: the legacy system name may be
    // absent, but two live instances of it are a finding.
    const bool finding = std::any_of(metaParameters.begin(), metaParameters.end(), [](const auto& meta) {
        return meta && isSingleInstance(*meta) && liveInstances(*meta) >= 2;
    });
    return notRecoverableWhen(SingleInstanceParametersMustBeUnique, finding);
}

ValidationRuleResult configurationMustNotBeEmpty(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    return notRecoverableWhen(ConfigurationMustNotBeEmpty, parameters.empty());
}

// Parameters that share a NAPI name are expected to exist for the same prefixes. If one has
// instances at 1, 2 and another only at 1, an instance is missing and the rule reports it.
ValidationRuleResult noMissingMultiInstanceParameters(const MetaParameters& metaParameters)
{
    // Group members by NAPI name, ascending; members keep the list's order.
    std::map<uint32_t, std::vector<const Store::MetaParameter*>> groups;
    for (const auto& meta : metaParameters) {
        if (!meta || !meta->definition().profiled || meta->isVirtual())
            continue;
        // A parameter can belong to several NAPI names and then joins each group. Duplicate names
        // are removed so that it enters a group once and is not compared with itself. Expired
        // entries contribute no name.
        std::vector<uint32_t> names;
        for (const std::weak_ptr<Store::Napi>& napi : meta->napis)
            if (const std::shared_ptr<Store::Napi> alive = napi.lock())
                names.push_back(uint32_t(alive->napi.name));
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        for (const uint32_t name : names)
            groups[name].push_back(meta.get());
    }
    for (const auto& [name, members] : groups) {
        // Comparing neighbours is enough because equality carries along the chain: if the first
        // equals the second and the second the third, all three agree. A group with one member
        // passes.
        for (size_t i = 1; i < members.size(); ++i)
            if (!sameMultiset(instancePrefixes(*members[i - 1]), instancePrefixes(*members[i])))
                return notRecoverableWhen(NoMissingMultiInstanceParameters, true);
    }
    return notRecoverableWhen(NoMissingMultiInstanceParameters, false);
}

} // namespace Kivo::ConfigurationValidation
