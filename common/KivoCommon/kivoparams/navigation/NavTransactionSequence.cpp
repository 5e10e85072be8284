/*
 * Forwards the user's decision on a prepared edit to the parameter set by transaction ids,
 * guarding each call by the state, the used mark and the owner, which QPointer clears when the set
 * is destroyed.
 */
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"

#include "KivoCommon/Enums.h"
#include "KivoCommon/kivoparams/set/ParameterSet.h"

namespace Kivo {

NavTransactionSequence::NavTransactionSequence(ParameterSet* owner)
    : m_owner(owner)
{
}

void NavTransactionSequence::setTransactions(QVector<int> ids, const QString& category, uint32_t issues)
{
    if (m_state)
        return;
    m_ids = std::move(ids);
    m_state = std::make_pair(category, issues);
}

bool NavTransactionSequence::isBlocked() const
{
    return m_used || !m_state || (m_state->second & uint32_t(Enums::NavOperationIssues_NOT_SUPPORTED)) != 0;
}

uint NavTransactionSequence::issues() const
{
    return m_state ? uint(m_state->second) : uint(Enums::NavOperationIssues_NOT_SUPPORTED);
}

bool NavTransactionSequence::isSupported()
{
    if (isBlocked() || !m_owner)
        return false;
    const bool supported = m_owner->areTransactionsSupported(m_ids);
    // An unsupported answer is final: the sequence counts as used, and a later execute() does
    // nothing.
    if (!supported)
        m_used = true;
    return supported;
}

void NavTransactionSequence::execute(QVariantList data)
{
    if (isBlocked() || !m_owner)
        return;
    // The ids are passed on in their stored order.
    m_owner->executeTransactions(m_ids, std::move(data));
    m_used = true;
}

void NavTransactionSequence::execute()
{
    execute(QVariantList());
}

} // namespace Kivo
