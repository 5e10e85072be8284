#include "KivoCommon/kivoparams/validation/ValidationRuleResult.h"

#include <algorithm>

namespace Kivo::ConfigurationValidation {

const std::vector<uint8_t>& ValidationRuleResult::issueList(int n) const
{
    static const std::vector<uint8_t> none;
    if (n < 1 || n > issueListCount)
        return none;
    return issues[size_t(n - 1)];
}

bool ValidationRuleResult::listHolds(int n, uint8_t entityId) const
{
    const std::vector<uint8_t>& list = issueList(n);
    return std::find(list.begin(), list.end(), entityId) != list.end();
}

} // namespace Kivo::ConfigurationValidation
