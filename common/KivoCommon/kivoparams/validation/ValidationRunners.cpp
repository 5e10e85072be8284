/*
 * Runs the well-formedness rules and collects one result per rule, in the order of the push_back
 * calls. Each of the two rule runners first takes the NAPI table and the prefix groups from the
 * set and hands them to the rules that need them. validate joins the output of both runners.
 * notRecoverableResults then narrows such a vector to the non-recoverable findings, and ruleNames
 * turns a vector into text.
 */
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/kivoparams/navigation/UserNavigationOfSet.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/validation/IssueRules.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/StructureRules.h"
#include "KivoCommon/kivoparams/validation/SystemRules.h"

#include <QStringList>

#include <mutex>

namespace Kivo::ConfigurationValidation {

namespace {
constexpr uint8_t templatePrefix = 254;
} // namespace

// The place of a result in the vector is fixed, but it is not the rule number. By the header's
// numbering index 11 is rule 12, index 12 is already rule 25, and rules 23 and 24 sit at 28 and
// 29. Look a result up by its ruleId; a rule inserted in the middle moves the ones after it.
ValidationRuleResults validateUserProfiles(const Profiles& p, const ParameterSet_ParameterInterface& set)
{
    // Both are taken once, before the first rule, so the rules below judge the same table and the
    // same groups.
    const KivoComms::Blobs::NapiTableData napi = set.napiTable();
    const PrefixGroups groups = prefixesByMetaProfile(set.parameterList());
    const std::shared_ptr<Parameter_Enum> functionEnum = set.functionEnumParameter(templatePrefix);

    ValidationRuleResults results;
    // This is only a capacity: a further rule still fits at the cost of a reallocation, but the
    // counts in the header then no longer hold.
    results.reserve(36);
    results.push_back(noMoreThan40UserFunctions(p));
    results.push_back(noMoreThan20SeatingFunctions(p));
    results.push_back(attendantProfileIsPresentIfAnAttendantRemoteIsPresent(p, napi, groups));
    results.push_back(uniqueUserFunctionIds(p, napi));
    results.push_back(uniqueUserProfileIds(p));
    results.push_back(oneToOneRelationshipWithParameterSets(p, napi, groups));
    results.push_back(firstConstrainedProfileIsOne(p, napi));
    results.push_back(secondConstrainedProfileIsTwoWithActuators(p, napi));
    results.push_back(firstFlexibleProfileIsOneWithFyx6xx(p, napi, groups));
    results.push_back(secondFlexibleProfileIsTwoWithFyx6xx(p, napi, groups));
    results.push_back(templateProfileMustOnlyContainDriveFunctions(p));
    results.push_back(templateProfileMustBeDisabled(p));
    results.push_back(containsAnActiveOccupantProfile(p, napi));
    results.push_back(firstConstrainedProfileHoldsOneToThreeDrives(p, napi));
    results.push_back(secondConstrainedProfileHoldsASeatingFunction(p, napi));
    results.push_back(firstFlexibleProfileHoldsOneToThreeDrives(p, napi, groups));
    results.push_back(secondFlexibleProfileHoldsASeatingFunction(p, napi, groups));
    results.push_back(firstAndSecondFlexibleProfilesEnabled(p, napi, groups));
    results.push_back(firstAndSecondFlexibleProfilesUseFyx6xx(p, napi, groups));
    results.push_back(otherFlexibleProfilesDoNotUseFyx6xx(p, napi, groups));
    results.push_back(attendantProfileOnlyDriveOrSeating(p, napi));
    results.push_back(noEmptyUserProfiles(p, napi, groups));
    results.push_back(activeProfilesHaveAnActiveFunction(p, napi));
    results.push_back(exactlyOneActiveDriveUsesQuf(p, napi));
    results.push_back(exactlyOneActiveDriveUsesTolviRunel(p, napi));
    results.push_back(attendantProfileOnlyAttendantInputs(p, napi));
    results.push_back(occupantProfilesOnlyOccupantInputs(p, napi));
    results.push_back(atLeastOneEnabledDriveFunction(p, napi));
    results.push_back(templateProfileInputHasParameterSet(napi, groups, functionEnum));
    results.push_back(templateFunctionInputsHaveParameterSets(p, napi, groups));
    results.push_back(rehabRemoteForUtilityFunctions(p, napi, groups));
    results.push_back(primaryInputsHaveParameterSets(p, napi, groups));
    results.push_back(noNavigationFlagsWithMixedNapis(p, napi));
    results.push_back(validNumberOfTriggerAngles(napi, groups));
    results.push_back(validNumberOfChairAngles(groups));
    results.push_back(validNumberOfMotionsAndPositions(groups));
    return results;
}

ValidationRuleResults validateUserProfiles(const ParameterSet_ParameterInterface& set)
{
    // The table is a separate argument of the other overload, so a caller can also check profiles
    // that are not the set's own against this set.
    return validateUserProfiles(userNavigationOf(set)->profiles, set);
}

ValidationRuleResults validateSystem(const ParameterSet_ParameterInterface& set)
{
    const KivoComms::Blobs::NapiTableData napi = set.napiTable();
    const PrefixGroups groups = prefixesByMetaProfile(set.parameterList());

    // metaParameters is bound by reference, not copied, so the lock has to last until the final
    // rule has read it. The mutex is recursive: a call below that locks it again on this thread
    // does not deadlock.
    const std::lock_guard<std::recursive_mutex> lock(set.mutex());
    const MetaParameters& metaParameters = set.store().metaParameters;
    ValidationRuleResults results;
    results.reserve(10);
    results.push_back(rehabRemoteMustBePresentForInputModules(groups));
    results.push_back(cannotMixFlexibleAndConstrainedNavigation(napi));
    results.push_back(cannotMixRelease34With30Or31Or33(napi));
    results.push_back(cannotMixRelease43With41Or42(napi));
    results.push_back(cannotMixWuzWithNonWuzVectors(napi));
    results.push_back(allNapiVectorsMustBeKnown(napi));
    results.push_back(noMissingSingleInstanceParameters(metaParameters));
    results.push_back(singleInstanceParametersMustBeUnique(metaParameters));
    results.push_back(configurationMustNotBeEmpty(set.parameterList()));
    results.push_back(noMissingMultiInstanceParameters(metaParameters));
    return results;
}

ValidationRuleResults validate(const Profiles& profiles, const ParameterSet_ParameterInterface& set)
{
    // The user rules run first but come last in the output. The system results fill indexes 0 to
    // 9, so noMoreThan40UserFunctions, index 0 of its own runner, ends up at index 10.
    const ValidationRuleResults user = validateUserProfiles(profiles, set);
    ValidationRuleResults results = validateSystem(set);
    results.insert(results.end(), user.begin(), user.end());
    return results;
}

ValidationRuleResults notRecoverableResults(const ValidationRuleResults& results)
{
    ValidationRuleResults found;
    // Matches are copied and keep their order. Results with only hasIssue or notApplicable set are
    // dropped, so an empty vector means that no rule reported a non-recoverable finding.
    for (const ValidationRuleResult& result : results)
        if (result.notRecoverable)
            found.push_back(result);
    return found;
}

QString ruleNames(const ValidationRuleResults& results)
{
    QStringList names;
    // Nothing is filtered or merged here: a rule that occurs twice is named twice, and an empty
    // input gives an empty text.
    for (const ValidationRuleResult& result : results)
        names.append(ruleName(result.ruleId));
    return names.join(QLatin1Char(' '));
}

} // namespace Kivo::ConfigurationValidation
