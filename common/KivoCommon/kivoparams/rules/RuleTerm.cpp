/*
 * Compares rule terms through one tuple of references, so equality covers exactly the members
 * listed in fields.
 */
#include "KivoCommon/kivoparams/rules/RuleTerm.h"

#include <tuple>

namespace Kivo::ControlIO {

namespace {

// The tuple refers into t and must not outlive it. A new member of RuleTerm has to be added here,
// or terms differing in it alone compare equal.
auto fields(const RuleTerm& t)
{
    return std::tie(t.outputSelectionList1, t.outputSelectionList2, t.outputSelectionList3,
                    t.outputSelectionList1CurrentIndex, t.outputSelectionList2CurrentIndex,
                    t.outputSelectionList3CurrentIndex, t.conditionSelectionList1, t.conditionSelectionList2,
                    t.conditionSelectionList1CurrentIndex, t.conditionSelectionList2CurrentIndex, t.output,
                    t.condition, t.kind, t.isRestricted, t.isHidden, t.isReadOnly);
}

} // namespace

bool RuleTerm::operator==(const RuleTerm& other) const
{
    return fields(*this) == fields(other);
}

} // namespace Kivo::ControlIO
