/*
 * Looks up an id in one list chosen by member pointer, and compares two results through tuples of
 * references to their fields.
 */
#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <algorithm>
#include <tuple>

namespace Kivo::ConfigurationValidation {

bool ValidationRuleResult::holds(IdList list, uint8_t id) const
{
    if (!list)
        return false;
    const Ids& ids = this->*list;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool ValidationRuleResult::operator==(const ValidationRuleResult& other) const
{
    // std::tie binds references, so no list is copied. A field added to the struct counts for
    // equality only once it is listed here.
    const auto fields = [](const ValidationRuleResult& r) {
        return std::tie(r.ruleId, r.notRecoverable, r.hasIssue, r.notApplicable, r.profileIds, r.functionIds,
                        r.profileEnabledFlagIds, r.functionEnabledFlagIds, r.primaryInputFunctionIds,
                        r.enterNavFlagProfileIds, r.restFlagProfileIds);
    };
    return fields(*this) == fields(other);
}

} // namespace Kivo::ConfigurationValidation
