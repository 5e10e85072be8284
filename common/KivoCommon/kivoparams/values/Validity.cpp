/*
 * Turns a validity into its debug name through a table that starts at 1.
 */
#include "KivoCommon/kivoparams/values/Validity.h"

#include <array>

namespace Kivo {

QString validityDebugName(Validity validity)
{
    static const std::array<const char*, 11> names = {
        "None", "Valid", "OutOfRange", "IssueUpstream", "IssueDownstream", "NotFound", "Orphan",
        "ControlledNotFound", "ControlledIssue", "ControlledInconsistent", "ControlledMappingError",
    };
    const int32_t number = int32_t(validity);
    // The table must follow the enum order: 3 reads names[2], "OutOfRange". Unvalidated has no
    // entry and gives "0".
    if (number >= 1 && number <= int32_t(names.size()))
        return QString::fromLatin1(names[size_t(number - 1)]);
    return QString::number(number);
}

} // namespace Kivo
