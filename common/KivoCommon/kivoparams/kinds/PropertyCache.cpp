#include "KivoCommon/kivoparams/kinds/PropertyCache.h"

#include <algorithm>

namespace Kivo {

const QVariant* PropertyCache::find(ParameterPropertyRole role) const
{
    if (indexed(role)) {
        const uint16_t slot = m_slot[std::size_t(role)];
        return slot == 0 ? nullptr : &m_entries[slot - 1u].second;
    }
    const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                 [role](const Entry& entry) { return entry.first == role; });
    return it == m_entries.end() ? nullptr : &it->second;
}

QVariant& PropertyCache::operator[](ParameterPropertyRole role)
{
    if (const QVariant* found = find(role))
        return const_cast<QVariant&>(*found);
    return append(role, QVariant());
}

void PropertyCache::set(ParameterPropertyRole role, const QVariant& value)
{
    if (const QVariant* found = find(role))
        const_cast<QVariant&>(*found) = value;
    else
        append(role, value);
}

QVariant& PropertyCache::append(ParameterPropertyRole role, const QVariant& value)
{
    // Most parameters publish 9 to 16 roles: one allocation instead of five.
    if (m_entries.capacity() == 0)
        m_entries.reserve(16);
    m_entries.emplace_back(role, value);
    if (indexed(role))
        m_slot[std::size_t(role)] = uint16_t(m_entries.size());
    return m_entries.back().second;
}

} // namespace Kivo
