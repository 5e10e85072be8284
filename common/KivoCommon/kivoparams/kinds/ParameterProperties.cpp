#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <algorithm>
#include <stdexcept>

namespace Kivo {

ParameterProperties::ParameterProperties(std::initializer_list<value_type> entries)
{
    m_entries.reserve(entries.size());
    for (const value_type& entry : entries)
        insert(entry);
}

void ParameterProperties::clear()
{
    m_entries.clear();
    m_present = 0;
}

ParameterProperties::iterator ParameterProperties::find(ParameterPropertyRole role)
{
    if (!mayHold(role))
        return m_entries.end();
    return std::find_if(m_entries.begin(), m_entries.end(), [role](const value_type& e) { return e.first == role; });
}

ParameterProperties::const_iterator ParameterProperties::find(ParameterPropertyRole role) const
{
    return const_cast<ParameterProperties*>(this)->find(role);
}

QVariant& ParameterProperties::operator[](ParameterPropertyRole role)
{
    const iterator it = find(role);
    if (it != m_entries.end())
        return it->second;
    return append(value_type(role, QVariant()))->second;
}

QVariant& ParameterProperties::at(ParameterPropertyRole role)
{
    const iterator it = find(role);
    if (it == m_entries.end())
        throw std::out_of_range("ParameterProperties::at: no such role");
    return it->second;
}

const QVariant& ParameterProperties::at(ParameterPropertyRole role) const
{
    return const_cast<ParameterProperties*>(this)->at(role);
}

std::pair<ParameterProperties::iterator, bool> ParameterProperties::insert(value_type entry)
{
    const iterator it = find(entry.first);
    if (it != m_entries.end())
        return {it, false};
    return {append(std::move(entry)), true};
}

ParameterProperties::size_type ParameterProperties::erase(ParameterPropertyRole role)
{
    const iterator it = find(role);
    if (it == m_entries.end())
        return 0;
    erase(it);
    return 1;
}

ParameterProperties::iterator ParameterProperties::erase(const_iterator position)
{
    if (flagged(position->first))
        m_present &= ~flag(position->first);
    return m_entries.erase(position);
}

ParameterProperties::iterator ParameterProperties::append(value_type&& entry)
{
    // A full refresh publishes 10 to 30 roles: a few growth steps, not one per role.
    if (m_entries.capacity() == 0)
        m_entries.reserve(8);
    if (flagged(entry.first))
        m_present |= flag(entry.first);
    m_entries.push_back(std::move(entry));
    return m_entries.end() - 1;
}

bool operator==(const ParameterProperties& a, const ParameterProperties& b)
{
    if (a.size() != b.size() || a.m_present != b.m_present)
        return false;
    for (const auto& [role, value] : a) {
        const auto other = b.find(role);
        if (other == b.end() || !(other->second == value))
            return false;
    }
    return true;
}

int registerParameterPropertiesMetaType()
{
    static const int id = qRegisterMetaType<ParameterProperties>("Kivo::ParameterProperties");
    return id;
}

} // namespace Kivo
