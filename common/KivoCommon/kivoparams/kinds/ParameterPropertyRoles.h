#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterPropertyRole.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Kivo {

// A set of property roles. Every change that reaches a dependent carries one,
// so the roles of the enumeration cost no allocation: they are bits of one
// word. A number outside it (a caller may make any) is kept in a sorted list
// beside the word. The interface is the part of a std::set the callers use.
//
//     ParameterPropertyRoles roles{ParameterPropertyRole::DisplayValue};
//     roles.insert(ParameterPropertyRole::ValueRevision);
//     if (roles.count(ParameterPropertyRole::DisplayValue)) ...
//
// A value type; no thread affinity.
class ParameterPropertyRoles
{
public:
    ParameterPropertyRoles() = default;
    ParameterPropertyRoles(std::initializer_list<ParameterPropertyRole> roles);

    bool empty() const { return m_bits == 0 && m_others.empty(); }
    // 0 or 1, as a set's count.
    std::size_t count(ParameterPropertyRole role) const;
    std::size_t size() const;

    void insert(ParameterPropertyRole role);
    // Adds every role of other.
    void insert(const ParameterPropertyRoles& other);
    void erase(ParameterPropertyRole role);

    bool operator==(const ParameterPropertyRoles& other) const
    {
        return m_bits == other.m_bits && m_others == other.m_others;
    }
    bool operator!=(const ParameterPropertyRoles& other) const { return !(*this == other); }

private:
    static_assert(parameterPropertyRoleCount <= 64, "the roles of the enumeration fit one 64-bit word");

    static bool inWord(ParameterPropertyRole role) { return int(role) >= 0 && int(role) < 64; }
    static uint64_t bit(ParameterPropertyRole role) { return uint64_t(1) << int(role); }

    uint64_t m_bits = 0;
    std::vector<int32_t> m_others; // sorted, each once
};

} // namespace Kivo
