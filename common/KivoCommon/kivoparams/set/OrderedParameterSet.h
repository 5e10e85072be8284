#pragma once

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Kivo {

class Parameter;

// A set of parameters by identity that keeps insertion order, so that what
// is read out of it (the modified parameters a live update sends) does not
// depend on hashing.
//
// Not thread-safe: owned by the parameter set's thread.
class OrderedParameterSet
{
public:
    bool insert(const std::shared_ptr<Parameter>& parameter)
    {
        if (!parameter || !m_members.insert(parameter.get()).second)
            return false;
        m_order.push_back(parameter);
        return true;
    }
    bool erase(const Parameter* parameter)
    {
        if (!m_members.erase(parameter))
            return false;
        m_order.erase(std::find_if(m_order.begin(), m_order.end(),
                                   [parameter](const std::shared_ptr<Parameter>& p) { return p.get() == parameter; }));
        return true;
    }
    bool contains(const Parameter* parameter) const { return m_members.count(parameter) != 0; }
    bool empty() const { return m_order.empty(); }
    std::size_t size() const { return m_order.size(); }
    void clear()
    {
        m_members.clear();
        m_order.clear();
    }
    const std::vector<std::shared_ptr<Parameter>>& inOrder() const { return m_order; }

private:
    std::unordered_set<const Parameter*> m_members;
    std::vector<std::shared_ptr<Parameter>> m_order;
};

} // namespace Kivo
