// The parameters of profiles and functions: made, copied and moved for the
// navigation manager, with their dependencies and tree nodes.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/CommonDefs.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"

#include <mutex>

namespace Kivo {

namespace {

constexpr uint32_t functionType = 2008;

// The primary input of a function of that purpose; 0 for another purpose.
uint32_t primaryInputBaseId(int32_t purpose)
{
    switch (purpose) {
    case Enums::Purpose_Drive: return 100005;
    case Enums::Purpose_Actuators: return 100004;
    case Enums::Purpose_MouseMover: return 100013;
    case Enums::Purpose_Utility: return 100015;
    case Enums::Purpose_SwitchControl: return 100018;
    default: return 0;
    }
}

NavEntityKey keyOf(UserProfileTable::FunctionPosition position)
{
    return NavEntityKey{position.id, position.kind};
}

} // namespace

std::shared_ptr<Parameter> ParameterSet::createEntityParameter(const std::shared_ptr<Store::MetaParameter>& meta,
                                                               uint8_t prefix)
{
    const std::shared_ptr<Parameter> made = Kivo::createParameter(meta, prefix);
    if (!made)
        return nullptr;
    if (made->pid().isBlob())
        made->setBlobValue(meta->definition().blobDefault);
    else
        made->setWordValue(meta->definition().defaultValue);
    return add(made) ? made : nullptr;
}

void ParameterSet::registerEntityDependencies(const Parameters& created, uint8_t prefix,
                                              const UserProfileTable::Function& function,
                                              const UserProfileTable::Profile& profile)
{
    for (const std::shared_ptr<Parameter>& parameter : created) {
        registerConstraintDependencies(parameter);
        registerFixedDependencies(parameter);
    }
    // Drive functions link their inputs, Actuators functions their channel
    // selectors; the purpose is the mode.
    if (function.purpose <= Enums::Purpose_Actuators)
        registerNavigationDependencies({prefix}, int(function.purpose));
    registerFunctionPurposeDependency(function, profile);
}

bool ParameterSet::createNavEntityParameters(const UserProfileTable::Function& function,
                                             const UserProfileTable::Profile& profile,
                                             UserProfileTable::FunctionPosition position)
{
    const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(function);
    if (!metaProfile)
        return false;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // A copy: adding parameters may add records to the store.
    const std::vector<std::shared_ptr<Store::MetaParameter>> metas = store().metaParameters;
    Parameters created;
    for (const std::shared_ptr<Store::MetaParameter>& meta : metas) {
        if (!meta || int32_t(meta->definition().profileId) != *metaProfile)
            continue;
        if (const std::shared_ptr<Parameter> made = createEntityParameter(meta, function.prefix))
            created.push_back(made);
    }
    registerEntityDependencies(created, function.prefix, function, profile);
    finaliseParameters(created);
    if (m_treeSource)
        m_treeSource->insertNodes(function, created, keyOf(position));
    return true;
}

bool ParameterSet::createMetaProfile857440Parameters(const UserProfileTable::Profile& profile,
                                                     UserProfileTable::ProfilePosition position)
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::vector<std::shared_ptr<Store::MetaParameter>> metas = store().metaParameters;
    Parameters created;
    for (const std::shared_ptr<Store::MetaParameter>& meta : metas) {
        if (!meta || meta->definition().profileId != uint32_t(CommonDefs::MetaProfileId_Profiles))
            continue;
        if (const std::shared_ptr<Parameter> made = createEntityParameter(meta, profile.id)) {
            registerConstraintDependencies(made);
            registerFixedDependencies(made);
            created.push_back(made);
        }
    }
    finaliseParameters(created);
    if (m_treeSource)
        m_treeSource->insertProfile(profile, created, position.id);
    return true;
}

bool ParameterSet::duplicateNavEntityParameters(const UserProfileTable::Function& source,
                                                const UserProfileTable::Function& copy,
                                                const UserProfileTable::Profile& profile,
                                                UserProfileTable::FunctionPosition position)
{
    const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(source);
    if (!metaProfile)
        return false;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    std::shared_ptr<Store::MetaProfile> sourceProfile;
    for (const std::shared_ptr<Store::MetaProfile>& record : store().metaProfiles) {
        if (record && record->profileId == uint32_t(*metaProfile) && record->prefix == source.prefix) {
            sourceProfile = record;
            break;
        }
    }
    if (!sourceProfile)
        return false;
    // Every source must still live before the first copy is added: copies
    // left behind after a failure would have no node, no dependencies and
    // never be finalised.
    Parameters sources;
    for (const std::weak_ptr<Parameter>& instance : sourceProfile->instances) {
        std::shared_ptr<Parameter> alive = instance.lock();
        if (!alive) {
            qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::duplicateNavEntityParameters", __LINE__)
                                                 << "a parameter of the function at prefix" << source.prefix
                                                 << "no longer exists; nothing duplicated";
            return false;
        }
        sources.push_back(std::move(alive));
    }
    Parameters created;
    for (const std::shared_ptr<Parameter>& original : sources) {
        const std::shared_ptr<Parameter> made = Kivo::createParameter(original->metaParameter(), copy.prefix);
        if (!made)
            continue;
        if (made->pid().isBlob())
            made->setBlobValue(original->blobValue());
        else
            made->setWordValue(original->wordValue());
        if (add(made))
            created.push_back(made);
    }
    registerEntityDependencies(created, copy.prefix, copy, profile);
    finaliseParameters(created);
    if (m_treeSource)
        m_treeSource->insertNodes(copy, created, keyOf(position));
    return true;
}

std::optional<PId> ParameterSet::moveFunction(uint8_t sourceProfile, uint8_t functionId, uint8_t targetProfile,
                                              int index)
{
    const UserProfileTable::Function* function = m_userNavManager->userProfileTable().findFunction(functionId);
    if (!function)
        return std::nullopt;
    const uint32_t primaryInput = primaryInputBaseId(function->purpose);
    if (primaryInput == 0)
        return std::nullopt;
    if (m_treeSource)
        m_treeSource->moveNode(functionId, targetProfile, uint(std::max(index, 0)));
    if (sourceProfile == targetProfile)
        return std::nullopt;
    const PId input(primaryInput, function->prefix, true);
    removeDependency(input, PId(functionType, sourceProfile, false));
    addDependency(input, PId(functionType, targetProfile, false));
    return input;
}

void ParameterSet::removeTreeChild(TreeNodeSource* node, int childIndex)
{
    notNull(node, "ParameterSet::removeTreeChild node");
    std::unordered_set<const Parameter*> shown;
    if (childIndex >= 0 && size_t(childIndex) < node->childCount()) {
        const std::shared_ptr<TreeNodeSource>& child = node->children()[size_t(childIndex)];
        if (const std::shared_ptr<Parameter> own = child->parameter())
            shown.insert(own.get());
        Parameters below;
        child->parameters(below);
        for (const std::shared_ptr<Parameter>& parameter : below)
            shown.insert(parameter.get());
    }
    node->removeChildAt(childIndex);
    unregisterParameters(shown);
}

void ParameterSet::unregisterParameters(const std::unordered_set<const Parameter*>& parameters)
{
    if (parameters.empty())
        return;
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        // Out of its records and out of the set's lists.
        if (parameter && parameters.count(parameter.get()) != 0)
            removeAndForget(parameter);
    }
}

void ParameterSet::unregisterEntityParameters(int32_t metaProfileId, uint8_t prefix)
{
    std::unordered_set<const Parameter*> members;
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        if (parameter && parameter->pid().prefix() == prefix && int32_t(parameter->metaData().profileId) == metaProfileId)
            members.insert(parameter.get());
    }
    unregisterParameters(members);
}

bool ParameterSet::moveParameterNode(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* newParent)
{
    if (!parameter || !newParent || !m_treeSource)
        return false;
    TreeNodeSource* node = parameter->treeNodeSource();
    if (!node || !node->parent())
        return false;
    TreeNodeSource::detach(node);
    return m_treeSource->insertParameterNode(parameter, newParent);
}

TreeNodeData_NavEntity* ParameterSet::navEntity(uint uid) const
{
    if (!m_treeSource)
        return nullptr;
    const TreeNodeSource* node = m_treeSource->nodeByUid(uid);
    return node ? dynamic_cast<TreeNodeData_NavEntity*>(node->data()) : nullptr;
}

} // namespace Kivo
