/*
 * Holds the classification, pattern matching and ordering of parameter ids, and their registration
 * with the Qt meta-type system.
 */
#include "KivoCommon/kivoparams/values/PId.h"

namespace Kivo {

bool PId::isBlob() const
{
    // The two ranges lie below bit 23, so the bit test alone would miss them.
    return (m_baseId & 0x800000u) != 0 || (m_baseId >= 0x3FF080u && m_baseId <= 0x3FF0FFu)
        || (m_baseId >= 0x3FF480u && m_baseId <= 0x3FF4FFu);
}

bool PId::matches(const PId& pattern) const
{
    if (m_virtual != pattern.m_virtual)
        return false;
    // The match is one-sided: a pattern with prefix 0 accepts prefix 3, but a pattern with prefix
    // 3 rejects prefix 0.
    if (pattern.m_prefix != 0)
        return fullId() == pattern.fullId();
    return m_baseId == pattern.m_baseId;
}

bool PId::operator<(const PId& other) const
{
    if (m_virtual != other.m_virtual)
        return !m_virtual;
    if (m_baseId != other.m_baseId)
        return m_baseId < other.m_baseId;
    return m_prefix < other.m_prefix;
}

int PId::metaTypeId()
{
    static const int id = qRegisterMetaType<PId>("Kivo::PId");
    return id;
}

} // namespace Kivo
