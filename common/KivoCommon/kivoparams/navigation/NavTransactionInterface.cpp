/*
 * Keeps the run-once rule of a navigation edit: run() refuses a spent or blocked transaction and
 * otherwise calls the derived execute().
 */
#include "KivoCommon/kivoparams/navigation/NavTransactionInterface.h"

#include "KivoCommon/Enums.h"

namespace Kivo {

NavTransactionInterface::NavTransactionInterface(const char* category, uint32_t issues)
    : m_category(category)
    , m_issues(issues)
{
}

NavTransactionInterface::~NavTransactionInterface() = default;

bool NavTransactionInterface::isBlocked() const
{
    return (m_issues & uint32_t(Enums::NavOperationIssues_NOT_SUPPORTED)) != 0;
}

bool NavTransactionInterface::run(const QVariantList& data)
{
    if (m_spent || isBlocked()) {
        m_spent = true;
        return false;
    }
    execute(data);
    // The edit may already have spent this transaction through invalidateTransactions(); this
    // covers edits that did not.
    m_spent = true;
    return true;
}

} // namespace Kivo
