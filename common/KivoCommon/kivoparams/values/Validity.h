#pragma once

#include <QString>

#include <cstdint>

namespace Kivo {

// The validity of a parameter. Only Valid counts as valid. Unvalidated is
// also what a value hook returns to say "no change". The values 4..6 and
// 8..11 are produced only by the control-I/O kinds.
enum class Validity : int32_t {
    Unvalidated = 0,
    None = 1, // implied by a validation status other than ValidStatus or ValidityIssue
    Valid = 2,
    OutOfRange = 3, // outside the limits or the enum items
    IssueUpstream = 4,
    IssueDownstream = 5,
    NotFound = 6,
    Orphan = 7, // the parameter has no parameter set
    ControlledNotFound = 8,
    ControlledIssue = 9,
    ControlledInconsistent = 10,
    ControlledMappingError = 11,
};

// "None" .. "ControlledMappingError" for 1..11; the number as text otherwise.
QString validityDebugName(Validity validity);

} // namespace Kivo
