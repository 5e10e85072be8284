// Navigation transactions of a parameter set: the sequences the user
// interface asks for, the registry of prepared transactions and their
// execution on the set's thread.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/kivoparams/navigation/NavOperation.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionInterface.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionSequence.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/rules/RuleManager.h"
#include "KivoCommon/kivoparams/set/BlockingInvoker.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"

#include <QThread>

namespace Kivo {

namespace {

const QString sequenceCategory = QStringLiteral("kivo.usernav");

UserProfileTable::FunctionPosition positionOf(const TreeNodeData_NavEntity& entity)
{
    return UserProfileTable::FunctionPosition{entity.entityId(), entity.isFunction() ? 1 : 0};
}

} // namespace

template<typename Operation, typename Provider>
int ParameterSet::registerNavTransaction(Provider& provider, const typename Operation::Arguments& arguments,
                                         uint32_t& issues)
{
    const std::shared_ptr<NavTransactionInterface> transaction = provider.template createNavTransaction<Operation>(arguments);
    issues |= transaction->issues();
    if (transaction->isSpent() || transaction->isBlocked())
        return 0;
    const int id = m_nextTransactionId++;
    m_transactions.emplace(id, transaction);
    return id;
}

template<typename Operation>
void ParameterSet::assemble(QObject* result, const typename Operation::Arguments& arguments)
{
    auto* sequence = qobject_cast<NavTransactionSequence*>(result);
    if (!sequence)
        return;
    uint32_t issues = 0;
    const int navigation = registerNavTransaction<Operation>(*m_userNavManager, arguments, issues);
    const int rules = registerNavTransaction<Operation>(*m_ruleManager, arguments, issues);
    sequence->setTransactions({navigation, rules}, sequenceCategory, issues);
}

QObject* ParameterSet::createSequence(const std::function<void(ParameterSet&, QObject*)>& init)
{
    auto* sequence = new NavTransactionSequence(this);
    if (QThread::currentThread() == thread()) {
        init(*this, sequence);
    } else {
        std::weak_ptr<ParameterSet> weak = weak_from_this();
        BlockingInvoker::invoke(this, [weak, init, sequence] {
            if (const std::shared_ptr<ParameterSet> set = weak.lock())
                init(*set, sequence);
        });
    }
    if (sequence->hasState())
        return sequence;
    delete sequence;
    return nullptr;
}

QObject* ParameterSet::createAddProfileSequence(uint positionUid)
{
    return createSequence([positionUid](ParameterSet& set, QObject* result) { set.initAddProfile(result, positionUid); });
}

QObject* ParameterSet::createAddFunctionSequence(uint positionUid, Kivo::Purpose purpose)
{
    return createSequence([positionUid, purpose](ParameterSet& set, QObject* result) {
        set.initAddFunction(result, positionUid, purpose);
    });
}

QObject* ParameterSet::createDuplicateFunctionSequence(uint functionUid)
{
    return createSequence(
        [functionUid](ParameterSet& set, QObject* result) { set.initDuplicateFunction(result, functionUid); });
}

QObject* ParameterSet::createMoveFunctionSequence(uint functionUid, uint positionUid)
{
    return createSequence([functionUid, positionUid](ParameterSet& set, QObject* result) {
        set.initMoveFunction(result, functionUid, positionUid);
    });
}

QObject* ParameterSet::createDeleteFunctionOrProfileSequence(uint uid)
{
    return createSequence([uid](ParameterSet& set, QObject* result) { set.initDeleteFunctionOrProfile(result, uid); });
}

QObject* ParameterSet::createFunctionFromTemplateSequence(uint positionUid)
{
    return createSequence(
        [positionUid](ParameterSet& set, QObject* result) { set.initDuplicationFromTemplate(result, positionUid); });
}

void ParameterSet::initAddProfile(QObject* result, uint positionUID)
{
    if (!qobject_cast<NavTransactionSequence*>(result))
        return;
    const TreeNodeData_NavEntity* entity = navEntity(positionUID);
    if (!entity)
        return;
    const UserProfileTable& table = m_userNavManager->userProfileTable();
    const std::optional<uint8_t> newId = table.nextFreeProfileId();
    if (!newId)
        return;
    const uint8_t after = entity->isFunction() ? table.profileOfFunction(entity->entityId()) : entity->entityId();
    if (after == 0)
        return;
    assemble<AddProfileOperation>(result, {*newId, {after}});
}

void ParameterSet::initAddFunction(QObject* result, uint positionUID, Kivo::Purpose purpose)
{
    if (!qobject_cast<NavTransactionSequence*>(result))
        return;
    const TreeNodeData_NavEntity* entity = navEntity(positionUID);
    if (!entity)
        return;
    const std::optional<uint8_t> newId = m_userNavManager->userProfileTable().nextFreeFunctionId();
    if (!newId)
        return;
    assemble<AddFunctionOperation>(result, {*newId, positionOf(*entity), purpose});
}

void ParameterSet::initDuplicateFunction(QObject* result, uint functionUID)
{
    if (!qobject_cast<NavTransactionSequence*>(result))
        return;
    const TreeNodeData_NavEntity* entity = navEntity(functionUID);
    if (!entity || !entity->isFunction())
        return;
    const std::optional<uint8_t> newId = m_userNavManager->userProfileTable().nextFreeFunctionId();
    if (!newId)
        return;
    assemble<DuplicateFunctionOperation>(result, {entity->entityId(), *newId});
}

void ParameterSet::initDuplicationFromTemplate(QObject* result, uint positionUID)
{
    if (!qobject_cast<NavTransactionSequence*>(result))
        return;
    const TreeNodeData_NavEntity* entity = navEntity(positionUID);
    if (!entity)
        return;
    const std::optional<uint8_t> newId = m_userNavManager->userProfileTable().nextFreeFunctionId();
    if (!newId)
        return;
    assemble<TemplateFunctionOperation>(result, {*newId, positionOf(*entity)});
}

void ParameterSet::initMoveFunction(QObject* result, uint functionUID, uint positionUID)
{
    auto* sequence = qobject_cast<NavTransactionSequence*>(result);
    if (!sequence)
        return;
    const TreeNodeData_NavEntity* function = navEntity(functionUID);
    if (!function || !function->isFunction() || positionUID == 0)
        return;
    const TreeNodeData_NavEntity* target = navEntity(positionUID);
    if (!target)
        return;
    const MoveFunctionOperation::Arguments arguments{function->entityId(), positionOf(*target)};
    if (m_userNavManager->isMoveNoOp(arguments.functionId, arguments.position)) {
        // Nothing to do, which the user interface may still execute.
        sequence->setTransactions({}, sequenceCategory, 0);
        return;
    }
    assemble<MoveFunctionOperation>(result, arguments);
}

void ParameterSet::initDeleteFunctionOrProfile(QObject* result, uint uid)
{
    if (!qobject_cast<NavTransactionSequence*>(result))
        return;
    const TreeNodeData_NavEntity* entity = navEntity(uid);
    if (!entity)
        return;
    if (entity->isFunction())
        assemble<DeleteFunctionOperation>(result, {entity->entityId()});
    else
        assemble<DeleteProfileOperation>(result, {entity->entityId()});
}

bool ParameterSet::areTransactionsSupported(QVector<int> transactionIDs)
{
    if (QThread::currentThread() != thread()) {
        bool supported = false;
        std::weak_ptr<ParameterSet> weak = weak_from_this();
        BlockingInvoker::invoke(this, [weak, &supported, transactionIDs] {
            if (const std::shared_ptr<ParameterSet> set = weak.lock())
                supported = set->areTransactionsSupported(transactionIDs);
        });
        return supported;
    }
    for (auto it = m_transactions.begin(); it != m_transactions.end();) {
        const std::shared_ptr<NavTransactionInterface>& transaction = it->second;
        if (!transaction || transaction->isSpent() || transaction->isBlocked())
            it = m_transactions.erase(it);
        else
            ++it;
    }
    return std::all_of(transactionIDs.begin(), transactionIDs.end(),
                       [this](int id) { return m_transactions.count(id) != 0; });
}

void ParameterSet::executeTransactions(QVector<int> transactionIDs, QVariantList data)
{
    if (repostToOwnThread([transactionIDs, data](ParameterSet& set) { set.executeTransactions(transactionIDs, data); }))
        return;
    if (!areTransactionsSupported(transactionIDs))
        return;
    for (int id : transactionIDs) {
        const auto found = m_transactions.find(id);
        if (found == m_transactions.end())
            continue;
        // Kept alive through its run: the navigation manager's edit spends
        // (and the purge may drop) the transactions of the registry.
        const std::shared_ptr<NavTransactionInterface> transaction = found->second;
        transaction->run(data);
        m_transactions.erase(id);
    }
    emit transactionsExecuted();
}

} // namespace Kivo
