// How a change of one parameter travels through its set, and the links that
// tie function and channel-selector parameters to the user profile table.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"

#include <QThread>

#include <array>

namespace Kivo {

namespace {

constexpr uint32_t userProfileTableBlob = 0x80002A;
constexpr uint32_t functionInput = 164;
constexpr uint32_t userInputConfiguration = 209;
constexpr uint32_t channelSelectors[] = {739, 740, 741, 742};
constexpr uint32_t virtualChannelSelector = 100084;

// The roles whose change reaches the dependents, in the order tested.
constexpr std::array<ParameterPropertyRole, 11> propagatingRoles{
    ParameterPropertyRole::DisplayValue,       ParameterPropertyRole::AccessLevel,
    ParameterPropertyRole::ValueRevision,      ParameterPropertyRole::PlaceHolderValue,
    ParameterPropertyRole::ValidationStatus,   ParameterPropertyRole::AllEnumItems,
    ParameterPropertyRole::RuleCellIsRestricted, ParameterPropertyRole::RuleCellHasReadOnlyTerm,
    ParameterPropertyRole::ReadOnly,           ParameterPropertyRole::SelectableEnumItems,
    ParameterPropertyRole::Dirty,
};

PId tableId()
{
    return PId(userProfileTableBlob, 1, false);
}

// Counts the nesting of change handling while one runs.
class DepthScope
{
public:
    explicit DepthScope(int& depth)
        : m_depth(depth)
    {
        ++m_depth;
    }
    ~DepthScope() { --m_depth; }
    DepthScope(const DepthScope&) = delete;
    DepthScope& operator=(const DepthScope&) = delete;

private:
    int& m_depth;
};

} // namespace

void ParameterSet::hearParameterChange(Parameter& parameter, const ParameterProperties& changes)
{
    if (QThread::currentThread() == thread()) {
        parameterDataChanged(parameter, changes);
        return;
    }
    // The parameter may be gone by the time the set's thread gets to it.
    QMetaObject::invokeMethod(
        this,
        [this, weak = std::weak_ptr<Parameter>(parameter.shared_from_this()), changes] {
            if (const std::shared_ptr<Parameter> changed = weak.lock())
                parameterDataChanged(*changed, changes);
        },
        Qt::QueuedConnection);
}

void ParameterSet::parameterDataChanged(Parameter& changed, const Kivo::ParameterProperties& changes)
{
    if (changed.parameterSet().get() != this)
        return;
    const std::shared_ptr<Parameter> parameter = changed.shared_from_this();
    const PId id = parameter->pid();
    // The selection trees follow the table's functions.
    if (id == tableId() && changes.count(ParameterPropertyRole::ValueRevision) != 0)
        selectionTrees().inputsChanged();
    DepthScope depth(m_propagationDepth);

    const bool propagates = std::any_of(propagatingRoles.begin(), propagatingRoles.end(),
                                        [&changes](ParameterPropertyRole role) { return changes.count(role) != 0; });
    // Built only for a change that reaches dependents.
    const auto changedRoles = [&changes] {
        ParameterPropertyRoles roles;
        for (const auto& change : changes)
            roles.insert(change.first);
        return roles;
    };
    // Links both ways (70 and 71, 12 and 14) could otherwise recurse without end.
    if (m_propagationDepth > maxPropagationDepth) {
        if (propagates)
            qCWarning(logKivoCommon()).noquote()
                << kivoTag("Kivo::ParameterSet::parameterDataChanged", __LINE__)
                << "change propagation deeper than" << maxPropagationDepth << "stopped at" << id.fullId();
    } else {
        if (propagates) {
            if (const std::vector<PId>* dependents = m_dependencies.dependentsOf(id)) {
                // Noting them leaves the list alone; updating a dependent may
                // change it, so that walks a copy.
                if (m_deferringDependents)
                    deferDependents(*dependents, parameter, changedRoles());
                else
                    updateDependents(std::vector<PId>(*dependents), parameter.get(), changedRoles());
            }
        }
        if (changes.count(ParameterPropertyRole::ValueRevision) != 0)
            updateDependents(linkFunctionInputParameters(id, 0, 0), parameter.get(), changedRoles());
    }

    const auto dirty = changes.find(ParameterPropertyRole::Dirty);
    if (dirty != changes.end()) {
        if (dirty->second.toBool())
            m_modified.insert(parameter);
        else
            m_modified.erase(parameter.get());
    }
    const auto valid = changes.find(ParameterPropertyRole::Valid);
    if (valid != changes.end()) {
        if (valid->second.toBool())
            m_invalid.erase(parameter.get());
        else
            m_invalid.insert(parameter);
    }
    updateState();
    emit parameterChanged(parameter);
}

void ParameterSet::updateDependents(const std::vector<PId>& ids, Parameter* changed, const ParameterPropertyRoles& roles)
{
    for (PId dependentId : ids)
        updateDependent(dependentId, changed, roles);
}

void ParameterSet::updateDependent(PId dependentId, Parameter* changed, const ParameterPropertyRoles& roles)
{
    const std::shared_ptr<Parameter> dependent = findParameter(dependentId);
    if (!dependent || dependent->isUnvalidated() || dependent->parameterSet().get() != this)
        return;
    dependent->update(changed, &roles);
}

void ParameterSet::deferDependents(const std::vector<PId>& ids, const std::shared_ptr<Parameter>& changed,
                                   const ParameterPropertyRoles& roles)
{
    for (PId dependentId : ids) {
        const uint64_t key = uint64_t(dependentId.fullId()) | uint64_t(dependentId.isVirtual()) << 32;
        // try_emplace: a dependent already noted costs no node.
        const auto [it, added] = m_deferredIndex.try_emplace(key, m_deferredUpdates.size());
        if (added) {
            m_deferredUpdates.push_back({dependentId, changed, roles});
            continue;
        }
        DeferredUpdate& pending = m_deferredUpdates[it->second];
        pending.changed = changed;
        // Most changes of a marking carry the same roles: nothing to merge.
        if (pending.roles != roles)
            pending.roles.insert(roles);
    }
}

void ParameterSet::updateDeferredDependents()
{
    std::vector<DeferredUpdate> pending;
    pending.swap(m_deferredUpdates);
    m_deferredIndex.clear();
    for (const DeferredUpdate& update : pending)
        updateDependent(update.dependent, update.changed.get(), update.roles);
}

ParameterSet::Parameters ParameterSet::parametersMatching(PId pattern) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // A pattern with a prefix names one parameter: the index, not a scan.
    if (pattern.prefix() != 0) {
        std::shared_ptr<Parameter> parameter = findParameter(pattern);
        return parameter ? Parameters{std::move(parameter)} : Parameters{};
    }
    Parameters matching;
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        if (parameter && parameter->pid().matches(pattern))
            matching.push_back(parameter);
    }
    return matching;
}

std::vector<PId> ParameterSet::linkFunctionInputParameters(PId table, uint8_t functionPrefix, uint8_t inputPrefix)
{
    if (!(table == tableId()) || !hasMetaParameterForBaseId(functionInput)
        || !hasMetaParameterForBaseId(userInputConfiguration))
        return {};
    const PId inputPattern(userInputConfiguration, inputPrefix, false);
    removeDependency(PId(functionInput, functionPrefix, false), inputPattern);
    const UserProfileTable& profileTable = m_userNavManager->userProfileTable();
    std::vector<PId> linked;
    for (const std::shared_ptr<Parameter>& parameter : parametersMatching(PId(functionInput, functionPrefix, false))) {
        const UserProfileTable::FunctionKey key{int32_t(parameter->metaData().profileId), parameter->pid().prefix()};
        const uint8_t input = profileTable.entryValueByKey(key);
        if (input == 0)
            continue;
        const PId source(userInputConfiguration, input, false);
        if (!source.matches(inputPattern))
            continue;
        addDependency(parameter->pid(), source);
        linked.push_back(parameter->pid());
    }
    return linked;
}

void ParameterSet::linkFunctionInputs(const std::vector<uint8_t>& prefixes)
{
    const std::vector<uint8_t> drive = prefixes.empty()
                                           ? m_userNavManager->userProfileTable().prefixesForPurpose(Enums::Purpose_Drive)
                                           : prefixes;
    for (uint8_t prefix : drive)
        linkFunctionInputParameters(tableId(), prefix, 0);
}

void ParameterSet::linkNavigationDependents(const std::vector<uint8_t>& prefixes)
{
    std::vector<PId> dependents;
    if (prefixes.empty()) {
        for (uint32_t baseId : channelSelectors)
            for (const std::shared_ptr<Parameter>& parameter : parametersForBaseId(baseId))
                dependents.push_back(parameter->pid());
        for (const std::shared_ptr<Parameter>& parameter : parametersForVirtualBaseId(virtualChannelSelector))
            dependents.push_back(parameter->pid());
    } else {
        for (uint32_t baseId : channelSelectors)
            for (uint8_t prefix : prefixes)
                dependents.push_back(PId(baseId, prefix, false));
        for (uint8_t prefix : prefixes)
            dependents.push_back(PId(virtualChannelSelector, prefix, true));
    }
    dependOnMotionMarkers(dependents);
    dependOnPositionMarkers(dependents);
    for (PId dependent : dependents)
        addDependency(dependent, tableId());
}

void ParameterSet::registerNavigationDependencies(const std::vector<uint8_t>& prefixes, int mode)
{
    if (mode == -1 || mode == 0)
        linkFunctionInputs(prefixes);
    if (mode == -1 || mode == 1)
        linkNavigationDependents(prefixes);
}

void ParameterSet::removeDependency(PId dependentPattern, PId sourcePattern)
{
    m_dependencies.removeMatching(dependentPattern, sourcePattern);
}

} // namespace Kivo
