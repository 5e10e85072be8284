#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Blob.h"
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <memory>
#include <vector>

namespace Kivo {

// The user profile table blob (stored 0x80002A at prefix 1), kept in step with the set's user
// navigation. It keeps the rules that failed at its last user-profile
// validation; the derived parameters and the tree's group hooks read the
// first of them after the table reports a ValidationStatus change.
// Until its own hooks exist it behaves as Parameter_Blob.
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

    // In rule order; empty when nothing failed (or nothing was validated yet).
    const RuleResults& failedRules() const { return m_failedRules; }
    // Set by the user-profile validation, before it publishes ValidationStatus.
    void setFailedRules(RuleResults rules) { m_failedRules = std::move(rules); }

private:
    RuleResults m_failedRules;
};

// The set's (0x80002A, 1, stored) parameter when it is of this class; null
// otherwise.
std::shared_ptr<Parameter_Blob_UserProfileTable> findUserProfileTableParameter(const ParameterSet_ParameterInterface& set);

} // namespace Kivo
