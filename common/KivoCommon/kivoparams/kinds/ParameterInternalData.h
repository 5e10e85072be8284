#pragma once

#include "KivoCommon/kivoparams/validation/Validation.h"
#include "KivoCommon/kivoparams/values/Validity.h"

#include <cstdint>

namespace Kivo {

// What a parameter kind's value hook returns instead of changing the
// parameter: T is ScalarValue or QByteArray. A null value or written value
// means "no new one"; validity Unvalidated means the record carries no change
// at all (the hook declined). The validation status is carried, never applied.
//
// Value type, reentrant.
template<typename T>
struct ParameterInternalData
{
    T value{};
    T writtenValue{};
    Validity validity = Validity::Unvalidated;
    int32_t dirtyOverride = -1; // -1 computed, 0 forced clean, 1 forced dirty
    Validation validationStatus;
};

} // namespace Kivo
