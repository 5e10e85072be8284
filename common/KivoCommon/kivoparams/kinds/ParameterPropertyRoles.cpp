/*
 * Keeps a set of roles in two disjoint places: values 0 to 63 as bits of one word, all others in a
 * sorted vector. Each operation on a single role picks the place with inWord first, so no role is
 * held twice and equal sets compare equal member by member.
 */
#include "KivoCommon/kivoparams/kinds/ParameterPropertyRoles.h"

#include <algorithm>
#include <iterator>

namespace Kivo {

ParameterPropertyRoles::ParameterPropertyRoles(std::initializer_list<ParameterPropertyRole> roles)
{
    for (ParameterPropertyRole role : roles)
        insert(role);
}

std::size_t ParameterPropertyRoles::count(ParameterPropertyRole role) const
{
    if (inWord(role))
        return (m_bits & bit(role)) != 0 ? 1 : 0;
    return std::binary_search(m_others.begin(), m_others.end(), int32_t(role)) ? 1 : 0;
}

std::size_t ParameterPropertyRoles::size() const
{
    // Adding the two counts is exact because a role is in only one place: {15, 70} gives 1 + 1 =
    // 2.
    return std::size_t(__builtin_popcountll(m_bits)) + m_others.size();
}

void ParameterPropertyRoles::insert(ParameterPropertyRole role)
{
    if (inWord(role)) {
        m_bits |= bit(role);
        return;
    }
    const auto at = std::lower_bound(m_others.begin(), m_others.end(), int32_t(role));
    if (at == m_others.end() || *at != int32_t(role))
        m_others.insert(at, int32_t(role));
}

void ParameterPropertyRoles::insert(const ParameterPropertyRoles& other)
{
    m_bits |= other.m_bits;
    if (other.m_others.empty())
        return;
    // set_union needs both lists sorted and an output apart from its inputs; {64, 70} with {70,
    // 90} gives {64, 70, 90}.
    std::vector<int32_t> merged;
    std::set_union(m_others.begin(), m_others.end(), other.m_others.begin(), other.m_others.end(),
                   std::back_inserter(merged));
    m_others.swap(merged);
}

void ParameterPropertyRoles::erase(ParameterPropertyRole role)
{
    if (inWord(role)) {
        m_bits &= ~bit(role);
        return;
    }
    const auto at = std::lower_bound(m_others.begin(), m_others.end(), int32_t(role));
    if (at != m_others.end() && *at == int32_t(role))
        m_others.erase(at);
}

} // namespace Kivo
