#pragma once

#include "KivoCommon/kivoparams/navigation/NavOperation.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionInterface.h"

namespace Kivo {

// The transaction of one manager for one (entity, operation): the manager
// (not owned; it outlives its transactions, which the parameter set holds)
// and the fixed arguments. Executing converts the data once and hands it
// to the manager's execution of the pair.
//
// Not thread-safe: the parameter set's thread only.
template<typename Provider, NavEntityType Entity, NavOperationType Operation>
class NavTransaction : public NavTransactionInterface
{
public:
    using Pair = NavOperation<Entity, Operation>;
    using Arguments = typename Pair::Arguments;

    NavTransaction(Provider* provider, const char* category, uint32_t issues, const Arguments& arguments)
        : NavTransactionInterface(category, issues)
        , m_provider(provider)
        , m_arguments(arguments)
    {
    }

    const Arguments& arguments() const { return m_arguments; }

protected:
    void execute(const QVariantList& data) override
    {
        Pair::execute(*m_provider, m_arguments, Pair::Data::fromList(data));
    }

private:
    Provider* m_provider;
    const Arguments m_arguments;
};

} // namespace Kivo
