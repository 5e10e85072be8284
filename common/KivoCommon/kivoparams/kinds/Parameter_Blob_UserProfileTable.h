#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <memory>
#include <vector>

namespace Kivo {

// The user profile table blob (stored 0x80002A at prefix 1), kept in step with the set's user
// navigation. The user-profile rules judge it: a blob whose table breaks
// one is not valid, and the table the set holds publishes its findings as
// the validation status: NotRecoverable while a rule fails, else
// FunctionsAndProfiles with a fresh sequence number for every new list of
// issues, ValidStatus once there are none. It keeps the results it last
// published (failures, or else issues); the derived parameters and the
// tree's group hooks read the first of them. The user-navigation parameters
// hear of every change of the blob's value and status.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Blob_UserProfileTable : public Parameter_Blob
{
    Q_OBJECT

public:
    using RuleResults = std::vector<ConfigurationValidation::ValidationRuleResult>;

    explicit Parameter_Blob_UserProfileTable(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Blob(std::move(metaParameter))
    {
    }

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    // Orphan without a set; None when the table the bytes decode to (as far
    // as they decode) breaks a user-profile rule or has an issue.
    Validity blobValidity(const ParameterSet_ParameterInterface* set, const QByteArray& blob) const override;

    // Validates the set's table and publishes the status; false (nothing
    // published) without a set or when the issues are those last published.
    bool updateValidationStatus();
    // Updates every user-navigation parameter of the set with these roles
    // changed on this parameter. Nothing for no roles; FailFast without a set.
    void notifyUserNavigationParameters(const ParameterPropertyRoles& roles);

    // In rule order; empty when nothing failed (or nothing was validated yet).
    const RuleResults& failedRules() const { return m_failedRules; }
    // What the user-profile validation keeps before it publishes ValidationStatus.
    void setFailedRules(RuleResults rules) { m_failedRules = std::move(rules); }

private:
    RuleResults m_failedRules;
};

// The set's (0x80002A, 1, stored) parameter when it is of this class; null
// otherwise.
std::shared_ptr<Parameter_Blob_UserProfileTable> findUserProfileTableParameter(const ParameterSet_ParameterInterface& set);

} // namespace Kivo
