/*
 * Converts a validation status to and from its list form and uses the same conversion to normalise
 * new records.
 */
#include "KivoCommon/kivoparams/validation/Validation.h"

namespace Kivo {

// The members are first filled as given, then replaced by the result of a round trip. Code 5 with
// detail 7 is written as [5] and read back as Error with detail 0.
Validation::Validation(Enums::ValidationStatus code, int32_t detail, QVariantList arguments)
    : m_arguments(std::move(arguments))
    , m_detail(detail)
    , m_code(code)
{
    *this = fromVariant(toVariant());
}

QVariant Validation::toVariant() const
{
    const int32_t code = int32_t(m_code);
    if (code == Enums::ValidationStatus_ValidStatus)
        return QVariantList{QVariant(0u)};
    // Out-of-range codes, negative ones included, collapse to Error here, before the cast to
    // unsigned.
    if (code < Enums::ValidationStatus_ValidityIssue || code >= Enums::ValidationStatus_Error)
        return QVariantList{QVariant(uint(Enums::ValidationStatus_Error))};
    QVariantList list{QVariant(uint(code)), QVariant(int(m_detail))};
    list.append(m_arguments);
    return list;
}

Validation Validation::fromVariant(const QVariant& value)
{
    Validation result;
    // Starts as Error so that every early return below reports malformed input.
    result.m_code = Enums::ValidationStatus_Error;
    if (!value.canConvert<QVariantList>())
        return result;
    const QVariantList list = value.toList();
    bool ok = false;
    if (list.size() == 1) {
        const uint code = list.first().toUInt(&ok);
        if (ok && code == 0)
            result.m_code = Enums::ValidationStatus_ValidStatus;
        return result;
    }
    if (list.size() < 2)
        return result;
    const uint code = list.at(0).toUInt(&ok);
    // Code 0 is valid only as a single-element list; with a detail it reads as Error.
    if (!ok || code == 0 || code >= uint(Enums::ValidationStatus_Error))
        return result;
    const int detail = list.at(1).toInt(&ok);
    if (!ok)
        return result;
    result.m_code = Enums::ValidationStatus(code);
    result.m_detail = detail;
    result.m_arguments = list.mid(2);
    return result;
}

Validity Validation::validity() const
{
    switch (m_code) {
    case Enums::ValidationStatus_ValidStatus:
        return Validity::Valid;
    case Enums::ValidationStatus_ValidityIssue:
        return Validity(m_detail);
    default:
        return Validity::None;
    }
}

} // namespace Kivo
