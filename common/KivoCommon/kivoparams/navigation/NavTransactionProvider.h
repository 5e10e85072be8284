#pragma once

#include "KivoCommon/kivoparams/navigation/NavTransaction.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Kivo {

// The side of a manager that makes navigation transactions: each is made
// with the issues of the manager's check and tracked weakly, so that the
// manager can spend every live one at once. Manager derives from it and
// names its transactions' category as Manager::navCategory.
//
// Not thread-safe: the parameter set's thread only.
template<typename Manager>
class NavTransactionProvider
{
public:
    // Operation is one of the NavOperation pairs.
    template<typename Operation>
    std::shared_ptr<NavTransactionInterface> createNavTransaction(const typename Operation::Arguments& arguments)
    {
        return createNavTransaction<Operation::entity, Operation::operation>(arguments);
    }

    template<NavEntityType Entity, NavOperationType Operation>
    std::shared_ptr<NavTransactionInterface>
    createNavTransaction(const typename NavOperation<Entity, Operation>::Arguments& arguments)
    {
        Manager& manager = static_cast<Manager&>(*this);
        const uint32_t issues = NavOperation<Entity, Operation>::issues(manager, arguments);
        auto made = std::make_shared<NavTransaction<Manager, Entity, Operation>>(&manager, Manager::navCategory,
                                                                                 issues, arguments);
        dropDead();
        m_transactions.push_back(made);
        return made;
    }

    // Every live transaction is spent; the dead ones are forgotten.
    void invalidateTransactions()
    {
        for (const std::weak_ptr<NavTransactionInterface>& transaction : m_transactions) {
            if (const std::shared_ptr<NavTransactionInterface> alive = transaction.lock())
                alive->spend();
        }
        dropDead();
    }

    std::size_t liveTransactionCount() const
    {
        return std::size_t(std::count_if(m_transactions.begin(), m_transactions.end(),
                                         [](const std::weak_ptr<NavTransactionInterface>& t) { return !t.expired(); }));
    }

protected:
    NavTransactionProvider() = default;
    ~NavTransactionProvider() = default;

private:
    void dropDead()
    {
        m_transactions.erase(std::remove_if(m_transactions.begin(), m_transactions.end(),
                                            [](const std::weak_ptr<NavTransactionInterface>& t) { return t.expired(); }),
                             m_transactions.end());
    }

    std::vector<std::weak_ptr<NavTransactionInterface>> m_transactions;
};

} // namespace Kivo
