/*
 * Compares models field by field and in order, so the same rules or inputs listed in another order
 * make two models unequal.
 */
#include "sqlext/RulesModel.h"

namespace KivoSql {

bool operator==(const RuleInput& a, const RuleInput& b)
{
    return a.id == b.id && a.guarded == b.guarded;
}

bool operator!=(const RuleInput& a, const RuleInput& b)
{
    return !(a == b);
}

bool operator==(const Rule& a, const Rule& b)
{
    return a.operation == b.operation && a.output == b.output && a.inputs == b.inputs;
}

bool operator==(const RulesModel& a, const RulesModel& b)
{
    return a.rules == b.rules;
}

} // namespace KivoSql
