/*
 * Gives each validation rule a fixed number, which tags the ValidationRuleResult that the rule
 * returns and which ruleName turns into text. A rule passes its id to IssueBuilder or to
 * notApplicable, so a result can be traced to its rule even when nothing was found.
 */
#pragma once

#include <QString>

#include <cstdint>

// The named well-formedness rules of a configuration. The names are kept
// letter for letter as the chair tools spell them, misspellings included,
// because logs and translations key on them.
namespace Kivo::ConfigurationValidation {

// Unscoped with a fixed underlying type, so an id converts to the int32_t that ruleName takes
// without a cast. The values run without gaps; a rule added after 46 also moves the upper bound
// stated for ruleName.
enum RuleId : int32_t {
    Undefined = 0,
    NoMoreThan40UserFunctions = 1,
    NoMoreThan20SeatingFunctions = 2,
    AttendantProfileIsPresentIfAnAttendantRemoteIsPresent = 3,
    UniqueUserFunctionIDs = 4,
    UniqueUserProfileIDs = 5,
    OneToOneRelationshipBetweenUserProfilesFunctionsAndTheirParameterSets = 6,
    FirstProfileInConstrainedNavigationMustBePresentAndProfileIdOne = 7,
    SecondProfileInConstrainedNavigationMustBePresentOnlyIfConfigurationSupportsActuatorsAndMustBeProfileIdTwo = 8,
    FirstProfileInFlexibleNavigationMustBePresentAndProfileIdOneIfAFyx6xxIsPresent = 9,
    SecondProfileInFlexibleNavigationMustBePresentAndProfileIdTwoIfAFyx6xxIsPresent = 10,
    TemplateProfileMustOnlyContainDriveFunctions = 11,
    TemplateProfileMustBeDisabled = 12,
    RehabRemoteMustBePresentIfAnInputOrVUKOrYIQModuleIsPresent = 13,
    CannotMixFlexibleNavigationAndConstrainedNavigationConfigurations = 14,
    CannotMixMR34ConfigruationWith30Or31Or33Configuration = 15,
    CannotMixMR43ConfigruationWith41Or42Configuration = 16,
    CannotMixWUZNapiVectorsWithNonWUZNapiVectors = 17,
    AllNapiVectorsMustBeKnown = 18,
    NoMissingSingleInstanceParameters = 19,
    SingleInstanceParametersMustBeUnique = 20,
    ConfigurationMustNotBeEmpty = 21,
    NoMissingMultiInstanceParameters = 22,
    TemplateProfileUserInputMustHaveACorrespondingParameterSetInTheConfiguration = 23,
    TemplateFunctionUserInputsMustHaveACorrespondingParameterSetInTheConfiguration = 24,
    // First of the issue rules; 25 to 35 are the ones in ProfileIssueRules.cpp, in the same order.
    ContainsAnActiveOccupantProfile = 25,
    FirstProfileInConstrainedNavigationMustContainOneToThreeDriveFunctions = 26,
    SecondProfileInConstrainedNavigationMustContainAtLeastOneSeatingFunction = 27,
    // Also raised when the drives are there but all of them are disabled; rule 26 does not look at
    // the enabled flags.
    FirstProfileInFlexibleNavigationMustContainOneToThreeDriveFunctionsIfAFyx6xxIsPresent = 28,
    // Likewise needs one of the seating functions to be enabled, which rule 27 does not ask.
    SecondProfileInFlexibleNavigationMustContainAtLeastOneSeatingFunctionIfAFyx6xxIsPresent = 29,
    FirstAndSecondProfileInFlexibleNavigationMustBeEnabledIfAFyx6xxIsPresent = 30,
    FirstAndSecondProfileInFlexibleNavigationMustUseFyx6xxInputIfFyx6xxIsPresent = 31,
    // The other profiles are occupant profiles whose id is neither 1 nor 2.
    OtherProfilesAndFunctionsInFlexibleNavigationMustNotUseFyx6xxInputIfFyx6xxIsPresent = 32,
    AttendantProfileOnlyContainsDriveOrSeatingFunctions = 33,
    // Leaves out profiles 1 and 2 when a Fyx6xx is present.
    NoEmptyUserProfiles = 34,
    ActiveProfilesMustHaveAtLeastOneActiveFunction = 35,
    // From here the ids follow the order in which IssueRules.h lists the functions of
    // FunctionIssueRules.cpp.
    ExactlyOneActiveDriveFunctionShouldUseTheQUFInputInFlexibleNavigationConfiguration = 36,
    ExactlyOneActiveDriveFunctionShouldUseTheTolviRunelInputInFlexibleNavigationConfiguration = 37,
    AttendantProfileOnlyContainsAttendantRemotePrimaryInputs = 38,
    OccupantProfileOnlyContainsOccupantRemotePrimaryInputs = 39,
    MustBeAtLeastOneEnabledDriveFunction = 40,
    MustHaveFyx8xxOrFyx9xxIfUtilityFunctionIsPresent = 41,
    EachPrimaryInputMustHaveACoorespondingSetOfParameters = 42,
    CannotMixSupportedAndUnSupportedUserFuncNavNapisWithEnterNavOrRestEnabled = 43,
    ValidNumberOfTriggerAnglesForNapiVersions = 44,
    ValidNumberOfChairAngles = 45,
    ValidNumberOfMotionsAndPositions = 46,
};

// The rule's name; "Unknown" for any value outside 0..46. Reentrant.
QString ruleName(int32_t ruleId);

} // namespace Kivo::ConfigurationValidation
