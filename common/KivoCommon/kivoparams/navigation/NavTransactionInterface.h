#pragma once

#include <QVariantList>

#include <cstdint>

namespace Kivo {

// One prepared navigation edit of one manager (the user navigation manager
// or the rule manager): its log category, the issue bits its manager's check
// found when it was made (Enums::NavOperationIssues) and whether it is spent.
// A spent transaction, or one whose issues block it, never runs.
//
// Not thread-safe: the parameter set's thread only.
class NavTransactionInterface
{
public:
    NavTransactionInterface(const char* category, uint32_t issues);
    virtual ~NavTransactionInterface();
    NavTransactionInterface(const NavTransactionInterface&) = delete;
    NavTransactionInterface& operator=(const NavTransactionInterface&) = delete;

    const char* category() const { return m_category; }
    uint32_t issues() const { return m_issues; }
    bool isBlocked() const;
    bool isSpent() const { return m_spent; }
    void spend() { m_spent = true; }

    // Runs the edit once: false (and spent) when it is spent or blocked.
    bool run(const QVariantList& data);

protected:
    virtual void execute(const QVariantList& data) = 0;

private:
    const char* m_category;
    uint32_t m_issues;
    bool m_spent = false;
};

} // namespace Kivo
