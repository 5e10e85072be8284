#pragma once

#include <QMetaType>
#include <QVariant>

#include "KivoCommon/kivoparams/kinds/ParameterPropertyRole.h"
#include "KivoCommon/kivoparams/kinds/ParameterPropertyRoles.h"

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Kivo {

// A payload of dataChanged holds only the roles being published; the cache
// inside a parameter holds the last value of every role it ever published.
//
// A map from role to value, at most one entry per role, kept flat: a set's
// populate builds and sends thousands of these, and a node-based map cost an
// allocation per role. Iteration gives the entries in the order their roles
// were first put in; equality ignores the order.
class ParameterProperties
{
public:
    using key_type = ParameterPropertyRole;
    using mapped_type = QVariant;
    using value_type = std::pair<ParameterPropertyRole, QVariant>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;
    using size_type = std::size_t;

    ParameterProperties() = default;
    // A role given twice keeps its first value.
    ParameterProperties(std::initializer_list<value_type> entries);

    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }
    const_iterator cbegin() const { return m_entries.cbegin(); }
    const_iterator cend() const { return m_entries.cend(); }
    size_type size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    void clear();
    void reserve(size_type count) { m_entries.reserve(count); }

    iterator find(ParameterPropertyRole role);
    const_iterator find(ParameterPropertyRole role) const;
    size_type count(ParameterPropertyRole role) const { return find(role) == end() ? 0 : 1; }
    // The role's value, made (an invalid variant) when missing.
    QVariant& operator[](ParameterPropertyRole role);
    // std::out_of_range when the role is missing.
    QVariant& at(ParameterPropertyRole role);
    const QVariant& at(ParameterPropertyRole role) const;

    // Like a map's: an existing role keeps its value.
    std::pair<iterator, bool> insert(value_type entry);
    template <typename Value>
    std::pair<iterator, bool> emplace(ParameterPropertyRole role, Value&& value)
    {
        return insert(value_type(role, QVariant(std::forward<Value>(value))));
    }
    size_type erase(ParameterPropertyRole role);
    iterator erase(const_iterator position);

    friend bool operator==(const ParameterProperties& a, const ParameterProperties& b);
    friend bool operator!=(const ParameterProperties& a, const ParameterProperties& b) { return !(a == b); }

private:
    static constexpr int flaggedRoles = 64;
    static bool flagged(ParameterPropertyRole role) { return int(role) >= 0 && int(role) < flaggedRoles; }
    static uint64_t flag(ParameterPropertyRole role) { return uint64_t(1) << unsigned(role); }
    // False only when the role is surely missing.
    bool mayHold(ParameterPropertyRole role) const { return !flagged(role) || (m_present & flag(role)) != 0; }
    iterator append(value_type&& entry);

    std::vector<value_type> m_entries;
    uint64_t m_present = 0; // a bit per role below 64 that has an entry
};

constexpr int itemModelRole(ParameterPropertyRole role)
{
    return int(role) + 258;
}

// Registers "Kivo::ParameterProperties" once; returns its meta-type id.
int registerParameterPropertiesMetaType();

} // namespace Kivo

Q_DECLARE_METATYPE(Kivo::ParameterProperties)
