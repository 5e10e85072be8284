#pragma once

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/values/Validity.h"

#include <QVariant>
#include <QVariantList>

#include <cstdint>

namespace Kivo {

// The validation status of a parameter or tree node, as the user is shown
// it. Role 20 (ValidationStatus) carries it in its list form:
//   ValidStatus (0)  -> [uint 0]
//   Error (5)        -> [uint 5]
//   codes 1..4       -> [uint code, int detail, arguments...]
// A record is normalised on construction through that form: code 0 keeps no
// detail and no arguments, codes 1..4 keep everything, code 5 and any code
// above it become Error without detail or arguments.
//
// Value type, reentrant.
class Validation
{
public:
    Validation() = default; // ValidStatus
    Validation(Enums::ValidationStatus code, int32_t detail, QVariantList arguments = {});

    Enums::ValidationStatus code() const { return m_code; }
    // For ValidityIssue the Validity behind it; as given for codes 2..4.
    int32_t detail() const { return m_detail; }
    const QVariantList& arguments() const { return m_arguments; }

    QVariant toVariant() const;
    // Anything that is not a well-formed list form reads as Error.
    static Validation fromVariant(const QVariant& value);

    // ValidStatus -> Valid, ValidityIssue -> its detail, anything else -> None.
    Validity validity() const;
    bool isValidStatus() const { return m_code == Enums::ValidationStatus_ValidStatus; }

    bool operator==(const Validation& other) const
    {
        return m_code == other.m_code && m_detail == other.m_detail && m_arguments == other.m_arguments;
    }
    bool operator!=(const Validation& other) const { return !(*this == other); }

private:
    QVariantList m_arguments;
    int32_t m_detail = 0;
    Enums::ValidationStatus m_code = Enums::ValidationStatus_ValidStatus;
};

} // namespace Kivo
