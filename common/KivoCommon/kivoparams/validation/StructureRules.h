/*
 * Declares one function for each structure rule, all returning a ValidationRuleResult and taking
 * just the tables that rule reads. Rules that take the NAPI table use it to learn the navigation
 * kind; most of them answer not applicable when the kind does not fit, so a caller must tell that
 * apart from a pass.
 */
#pragma once

#include "KivoCommon/NapiTableData.h"
#include "KivoCommon/kivoparams/validation/PrefixGroups.h"
#include "KivoCommon/kivoparams/validation/UserProfileTerms.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <memory>

namespace Kivo {
// A forward declaration is enough because the enum appears here only inside a shared_ptr
// reference; the implementation includes the full type.
class Parameter_Enum;
}

// The structure rules of the user profile table (1 to 12, 23, 24): a finding
// makes the program unusable. They never fill the id lists.
//
// Free functions, no state; the thread of the parameter set.
namespace Kivo::ConfigurationValidation {

using NapiTable = KivoComms::Blobs::NapiTableData;

ValidationRuleResult noMoreThan40UserFunctions(const Profiles& profiles);
ValidationRuleResult noMoreThan20SeatingFunctions(const Profiles& profiles);
ValidationRuleResult attendantProfileIsPresentIfAnAttendantRemoteIsPresent(const Profiles& profiles,
                                                                           const NapiTable& napi,
                                                                           const PrefixGroups& groups);
// The NAPI table only sets the lowest permitted id here; this rule applies to every navigation
// kind.
ValidationRuleResult uniqueUserFunctionIds(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult uniqueUserProfileIds(const Profiles& profiles);
// Not applicable under fixed navigation.
ValidationRuleResult oneToOneRelationshipWithParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                           const PrefixGroups& groups);
// The four rules for first and second profiles go by position in the table, so reordering the
// profiles can change their result.
ValidationRuleResult firstConstrainedProfileIsOne(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult secondConstrainedProfileIsTwoWithActuators(const Profiles& profiles, const NapiTable& napi);
ValidationRuleResult firstFlexibleProfileIsOneWithFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                         const PrefixGroups& groups);
ValidationRuleResult secondFlexibleProfileIsTwoWithFyx6xx(const Profiles& profiles, const NapiTable& napi,
                                                          const PrefixGroups& groups);
ValidationRuleResult templateProfileMustOnlyContainDriveFunctions(const Profiles& profiles);
// Independent of the drive function rule above: an enabled template profile is a finding even when
// it holds only drive functions.
ValidationRuleResult templateProfileMustBeDisabled(const Profiles& profiles);
// functionEnum: the (2008, 254) enum parameter; may be null.
ValidationRuleResult templateProfileInputHasParameterSet(const NapiTable& napi, const PrefixGroups& groups,
                                                         const std::shared_ptr<Parameter_Enum>& functionEnum);
ValidationRuleResult templateFunctionInputsHaveParameterSets(const Profiles& profiles, const NapiTable& napi,
                                                             const PrefixGroups& groups);

} // namespace Kivo::ConfigurationValidation
