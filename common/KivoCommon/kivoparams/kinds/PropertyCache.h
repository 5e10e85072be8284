#pragma once

#include "KivoCommon/kivoparams/kinds/ParameterProperties.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Kivo {

// A parameter's last published value of every role it ever published. Every
// property computation reads it role by role, so a lookup is one index step
// (roles below 64; any other role is searched for); iteration gives
// (role, value) pairs in the order the roles were first published.
//
// Not thread-safe: that of its parameter.
class PropertyCache
{
public:
    using Entry = std::pair<ParameterPropertyRole, QVariant>;
    using const_iterator = std::vector<Entry>::const_iterator;

    // Null when the role was never published.
    const QVariant* find(ParameterPropertyRole role) const;
    // The role's slot, made (holding an invalid variant) when missing.
    QVariant& operator[](ParameterPropertyRole role);
    // Stores the role's value; a missing role is made with it.
    void set(ParameterPropertyRole role, const QVariant& value);

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }

private:
    static constexpr int indexedRoles = 64;
    static bool indexed(ParameterPropertyRole role) { return int(role) >= 0 && int(role) < indexedRoles; }
    QVariant& append(ParameterPropertyRole role, const QVariant& value);

    std::vector<Entry> m_entries;
    // Entry position + 1 by role; 0 for a role never published.
    std::array<uint16_t, indexedRoles> m_slot{};
};

} // namespace Kivo
