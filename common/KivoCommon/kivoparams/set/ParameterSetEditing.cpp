// The value invokables the views call by tree uid or id: from another
// thread each re-posts itself to the set's thread and returns at once. The
// force-to-function query answers on the caller's thread instead.
//
// The edits by tree uid come from the views, so they are outside input: a
// read-only parameter, or one above the user's level, refuses them here
// whatever the views offered. The edits by id are the engine's own.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/EditPermission.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <QMetaObject>
#include <QThread>

#include <mutex>

namespace Kivo {


bool ParameterSet::repostToOwnThread(std::function<void(ParameterSet&)> call)
{
    if (QThread::currentThread() == thread())
        return false;
    // Weak: the set may be gone when the queued call runs.
    std::weak_ptr<ParameterSet> weak = weak_from_this();
    QMetaObject::invokeMethod(
        this,
        [weak, call = std::move(call)] {
            if (const std::shared_ptr<ParameterSet> set = weak.lock())
                call(*set);
        },
        Qt::QueuedConnection);
    return true;
}

std::shared_ptr<Parameter> ParameterSet::treeParameterForUid(uint uid) const
{
    const std::lock_guard<std::recursive_mutex> lock(mutex());
    const TreeNodeSource* node = m_treeSource ? m_treeSource->nodeByUid(uid) : nullptr;
    return node ? node->parameter() : nullptr;
}

bool ParameterSet::hasForceToFunctionRuleForThisFunction(uint uid) const
{
    uint8_t functionId = 0;
    QByteArray rules;
    {
        // The tree is looked up under the set's mutex and the blob copied under
        // its parameter's value lock, which every write of it takes; the query
        // runs on the copies.
        const std::lock_guard<std::recursive_mutex> lock(mutex());
        const TreeNodeSource* node = m_treeSource ? m_treeSource->nodeByUid(uid) : nullptr;
        const auto* entity = node ? dynamic_cast<const TreeNodeData_NavEntity*>(node->data()) : nullptr;
        // A profile's entity id is no function id.
        if (!entity || !entity->isFunction())
            return false;
        functionId = entity->entityId();
        if (const std::shared_ptr<Parameter> blob = findParameter(PId(rulesBlobId, 1, false)))
            rules = blob->blobValue();
    }
    return KivoQDX::instance().ruleFunctionOutputUserFunctions(rules, functionId);
}

void ParameterSet::setParameterValue(uint uid, const QVariant& value)
{
    if (repostToOwnThread([uid, value](ParameterSet& set) { set.setParameterValue(uid, value); }))
        return;
    if (const std::shared_ptr<Parameter> parameter = editableTreeParameter(uid))
        parameter->setValue(value);
}

void ParameterSet::setParameterValue(Kivo::PId id, const QVariant& value)
{
    if (repostToOwnThread([id, value](ParameterSet& set) { set.setParameterValue(id, value); }))
        return;
    if (const std::shared_ptr<Parameter> parameter = findParameter(id))
        parameter->setValue(value);
}

void ParameterSet::runOnTreeParameter(uint uid, void (Parameter::*operation)())
{
    if (repostToOwnThread([uid, operation](ParameterSet& set) { set.runOnTreeParameter(uid, operation); }))
        return;
    if (const std::shared_ptr<Parameter> parameter = editableTreeParameter(uid))
        ((*parameter).*operation)();
}

std::shared_ptr<Parameter> ParameterSet::editableTreeParameter(uint uid) const
{
    std::shared_ptr<Parameter> parameter = treeParameterForUid(uid);
    if (parameter && !userMayEdit(*parameter)) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::ParameterSet: edit of" << parameter->pid().prefix()
                                             << parameter->pid().baseId()
                                             << "refused: read-only or above the user's access level";
        return nullptr;
    }
    return parameter;
}

void ParameterSet::setToDefault(uint uid)
{
    runOnTreeParameter(uid, &Parameter::setToDefault);
}

void ParameterSet::setToMin(uint uid)
{
    runOnTreeParameter(uid, &Parameter::setToMin);
}

void ParameterSet::setToMax(uint uid)
{
    runOnTreeParameter(uid, &Parameter::setToMax);
}

void ParameterSet::increment(uint uid)
{
    runOnTreeParameter(uid, &Parameter::increment);
}

void ParameterSet::decrement(uint uid)
{
    runOnTreeParameter(uid, &Parameter::decrement);
}

} // namespace Kivo
