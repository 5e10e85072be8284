/*
 * Judges user profile tables with the configuration rules and publishes what the rules find in the
 * set's table. There are two paths: blobValidity decodes the bytes it is given and only answers,
 * while updateValidationStatus reads the set's table, keeps the results and sets the status. Both
 * hooks run updateValidationStatus first and notify the user navigation parameters afterwards, so
 * the kept results are already current when those parameters update.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_Blob_UserProfileTable.h"

#include "KivoCommon/kivoparams/navigation/UserProfileTable.h"
#include "KivoCommon/kivoparams/navigation/UserProfileTable_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/validation/ValidationRunners.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"

#include <algorithm>

namespace Kivo {

namespace {

using Role = ParameterPropertyRole;
using ConfigurationValidation::ValidationRuleResult;
using ConfigurationValidation::ValidationRuleResults;

constexpr uint32_t userProfileTableId = 0x80002A;

// Shared by every table of the process: each new list of issues gets the
// next number, so that the status changes even when its code does not.
uint8_t validationSequence = 0;

// Keeps the results whose given bool member is true, in their original order. The member pointer
// lets one filter serve both notRecoverable and hasIssue.
ValidationRuleResults resultsWhere(const ValidationRuleResults& results, bool ValidationRuleResult::*flag)
{
    ValidationRuleResults kept;
    std::copy_if(results.begin(), results.end(), std::back_inserter(kept),
                 [flag](const ValidationRuleResult& result) { return result.*flag; });
    return kept;
}

} // namespace

Validity Parameter_Blob_UserProfileTable::blobValidity(const ParameterSet_ParameterInterface* set,
                                                      const QByteArray& blob) const
{
    if (!set)
        return Validity::Orphan;
    UserProfileTable table;
    // A blob that decodes only in part is judged on what did decode.
    (void)table.fromBytes(blob);
    const ValidationRuleResults results = ConfigurationValidation::validateUserProfiles(table.profiles(), *set);
    const bool broken = std::any_of(results.begin(), results.end(), [](const ValidationRuleResult& result) {
        return result.notRecoverable || result.hasIssue;
    });
    return broken ? Validity::None : Validity::Valid;
}

bool Parameter_Blob_UserProfileTable::updateValidationStatus()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return false;
    // The table as the set holds it, not these bytes.
    const UserProfileTable_ParameterInterface* table = set->userProfileTable();
    const ValidationRuleResults results = table ? ConfigurationValidation::validateUserProfiles(table->profiles(), *set)
                                                : ConfigurationValidation::validateUserProfiles(*set);
    // Failures go first and hide the issues: with one notRecoverable result and two that only have
    // hasIssue, just the one is kept and published. This branch does not compare with the last
    // results, so it returns true on each call while a failure lasts.
    ValidationRuleResults failures = resultsWhere(results, &ValidationRuleResult::notRecoverable);
    if (!failures.empty()) {
        m_failedRules = std::move(failures);
        setValidationStatus(Validation(Enums::ValidationStatus_NotRecoverable, 0));
        return true;
    }
    ValidationRuleResults issues = resultsWhere(results, &ValidationRuleResult::hasIssue);
    // Equal lists stop here, which leaves the sequence number alone and spares the listeners. Two
    // empty lists are equal too, so a table that stays without findings is not published again.
    if (issues == m_failedRules)
        return false;
    m_failedRules = std::move(issues);
    if (m_failedRules.empty()) {
        setValidationStatus(Validation());
    } else {
        // Raised before use, so the first list of issues in the process carries 1; the uint8_t
        // goes from 255 back to 0.
        ++validationSequence;
        setValidationStatus(Validation(Enums::ValidationStatus_FunctionsAndProfiles, validationSequence));
    }
    return true;
}

void Parameter_Blob_UserProfileTable::notifyUserNavigationParameters(const ParameterPropertyRoles& roles)
{
    // Tested before the set is looked up, so an empty role list is accepted even without a set.
    if (roles.empty())
        return;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = notNull(parameterSet(), "user profile table's set");
    for (uint32_t id : userNavigationVirtualBaseIds()) {
        for (const std::shared_ptr<Parameter>& parameter : set->parametersForVirtualBaseId(id))
            notNull(parameter, "user navigation parameter")->update(this, &roles);
    }
}

void Parameter_Blob_UserProfileTable::doUpdateHook(Parameter*, const ParameterPropertyRoles*)
{
    if (updateValidationStatus())
        notifyUserNavigationParameters({Role::DisplayValue, Role::ValidationStatus});
}

void Parameter_Blob_UserProfileTable::doValueChangedHook()
{
    if (!parameterSet())
        return;
    // The value itself changed, so DisplayValue goes out either way; ValidationStatus joins it
    // only when a status was published.
    if (updateValidationStatus())
        notifyUserNavigationParameters({Role::DisplayValue, Role::ValidationStatus});
    else
        notifyUserNavigationParameters({Role::DisplayValue});
}

std::shared_ptr<Parameter_Blob_UserProfileTable> findUserProfileTableParameter(const ParameterSet_ParameterInterface& set)
{
    return std::dynamic_pointer_cast<Parameter_Blob_UserProfileTable>(
        set.findParameter(PId(userProfileTableId, 1, false)));
}

} // namespace Kivo
