// Creation, membership, finalisation and state of a parameter set.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/navigation/NavTransactionInterface.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/rules/RuleManager.h"
#include "KivoCommon/kivoparams/set/MetaDataNotFoundException.h"
#include "KivoCommon/kivoparams/set/ParameterTreeBuilder.h"
#include "KivoCommon/kivoparams/tree/ParameterTreeBuilding.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/LiveUpdateEligibility.h"
#include "KivoCommon/qdx/UserNavigationVirtualBaseIds.h"

#include <QMetaObject>
#include <mutex>
#include <QThread>

#include <algorithm>

namespace Kivo {

// No shared_ptr owns the set yet, so shared_from_this cannot be used here; the managers are handed
// the bare pointer.
ParameterSet::ParameterSet()
    : m_userNavManager(std::make_unique<UserNavManager>(this))
    , m_treeBuilder(std::make_shared<ParameterTreeBuilding>())
    , m_ruleManager(std::make_unique<ControlIO::RuleManager>(this))
{
    registerParameterValueMetaTypes();
}

// Defined here, where the types behind the unique_ptr members are complete, as their deletion
// needs.
ParameterSet::~ParameterSet() = default;

UserProfileTable_ParameterInterface* ParameterSet::userProfileTable() const
{
    return &m_userNavManager->userProfileTable();
}

void ParameterSet::reattachNavigationParameters()
{
    // Only a set whose finalise bound them (the seating module from version 3).
    if (!supportsMinimumNAPI(KivoComms::Blobs::NapiName(11), 3))
        return;
    // A copy: binding the flag parameters may touch the table.
    const std::vector<UserProfileTable::Profile> profiles = m_userNavManager->userProfileTable().profiles();
    for (const UserProfileTable::Profile& profile : profiles)
        m_userNavManager->attachProfileParameters(profile);
}

std::shared_ptr<ParameterSet> ParameterSet::createEmpty()
{
    return std::make_shared<ParameterSet>();
}

// Null when the table has no vectors or when a NAPI needs metadata that is not found; in the
// second case the set made so far is not handed out.
std::shared_ptr<ParameterSet> ParameterSet::create(KivoComms::Blobs::NapiTableData table,
                                                   const Store::MetaDataSource* source)
{
    if (table.vectors.empty())
        return nullptr;
    std::shared_ptr<ParameterSet> set = createEmpty();
    // The source goes in before the table is created, because creating the table is the step that
    // can fail for want of metadata.
    set->store().setSource(source);
    try {
        std::lock_guard<std::recursive_mutex> locker(set->mutex());
        Store::NapiTable::create(set->store(), table);
    } catch (const Store::MetaDataNotFoundException& e) {
        if (e.isVirtual)
            qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::create", 492)
                                                 << "metadata not found for virtual parameter" << e.id;
        else
            qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::create", 494)
                                                 << "metadata not found for parameter" << e.id;
        return nullptr;
    }
    set->refreshNapiVectors();
    set->m_napiFeatureFlag = set->supportsMinimumNAPI(KivoComms::Blobs::NapiName(1), 3)
                             && set->supportsNAPI(KivoComms::Blobs::NapiName(7));
    return set;
}

std::shared_ptr<ParameterSet> ParameterSet::createFromNapiTableBytes(const QByteArray& bytes,
                                                                     const Store::MetaDataSource* source)
{
    // Bytes that do not decode give a table without vectors, so no set.
    return create(KivoComms::Blobs::NapiTableData::decode(bytes).value_or(KivoComms::Blobs::NapiTableData()), source);
}

// Binds the parameter to this set, to its metaparameter and to its profile, lists it, and then
// stamps its id. The result is what setPId returns; a null parameter or an id without metadata
// gives false and leaves the list unchanged.
bool ParameterSet::add(const std::shared_ptr<Parameter>& parameter)
{
    if (!parameter)
        return false;
    bool stamped = false;
    {
        std::lock_guard<std::recursive_mutex> locker(mutex());
        const std::shared_ptr<Store::MetaParameter> meta = store().findMetaParameter(parameter->pid());
        if (!meta) {
            qCWarning(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::add", 1585)
                                                 << "metaparameter not found" << parameter->pid().fullId();
            return false;
        }
        // The set and the metaparameter are in place before the profile is looked up, since that
        // lookup is given the parameter itself.
        parameter->setParameterSet(shared_from_this());
        parameter->setMetaParameter(meta);
        meta->addInstance(parameter);
        const std::shared_ptr<Store::MetaProfile> profile = Store::MetaProfile::forParameter(store(), parameter);
        parameter->setMetaProfile(profile);
        profile->addInstance(parameter);
        m_parameters.push_back(parameter);
        selectionTrees().inputsChanged();
        parameter->setPropertiesDeferred(false);
        // The last argument is false while the set is being filled and true for a parameter added
        // on its own.
        stamped = parameter->setPId(parameter->pid().baseId(), parameter->pid().prefix(), !m_addingForFill);
    }
    // Not a structural step: no lock, so GUI-thread readers do not wait for it.
    updateLiveUpdatable(*parameter);
    registerTypeDependencies(parameter);
    return stamped;
}

// A virtual id is looked up without its prefix, any other id as it stands. Virtual base 16 with
// prefix 3 finds the record of base 16, prefix 0, and the parameter is then made with prefix 3.
bool ParameterSet::addParameterById(PId id)
{
    if (id.isVirtual()) {
        const std::shared_ptr<Parameter> made = createParameter(id.baseId(), id.prefix());
        return made && add(made);
    }
    std::shared_ptr<Store::MetaParameter> meta;
    {
        std::lock_guard<std::recursive_mutex> locker(mutex());
        meta = store().findMetaParameter(id);
    }
    if (!meta)
        return false;
    // The factory reads the record only; the set is locked again by add.
    const std::shared_ptr<Parameter> made = createParameterWithId(meta, id.baseId(), id.prefix());
    return made && add(made);
}

bool ParameterSet::addParameter(const std::shared_ptr<Parameter>& parameter, TreeNodeSource* parent)
{
    if (!add(parameter))
        return false;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // Without a tree, membership in the list is enough: a later buildTree with parameters passes
    // the whole list to the builder.
    if (!m_treeBuilder || !m_treeSource)
        return true;
    return m_treeBuilder->insertParameterNode(*m_treeSource, parameter, parent);
}

std::shared_ptr<Parameter> ParameterSet::createParameter(uint32_t virtualBaseId, uint8_t prefix)
{
    std::shared_ptr<Store::MetaParameter> meta;
    {
        std::lock_guard<std::recursive_mutex> locker(mutex());
        // The records of virtual parameters are looked up at prefix 0; the caller's prefix goes
        // only into the parameter that is made.
        meta = store().findMetaParameter(PId(virtualBaseId, 0, true));
    }
    return meta ? createParameterWithId(meta, virtualBaseId, prefix) : nullptr;
}

// Undoes the bindings made by add but leaves the entry in m_parameters. removeAndForget is the
// variant that drops the entry as well.
void ParameterSet::removeParameter(const std::shared_ptr<Parameter>& parameter)
{
    if (!parameter)
        return;
    // Cut off first, so that the changes below are not reported to this set as edits.
    parameter->setHeardBy(nullptr);
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // Out of its records' instance lists too, so that the lookups by id no
    // longer hand it out.
    parameter->unregister();
    selectionTrees().inputsChanged();
    parameter->setParameterSet(nullptr);
    parameter->setMetaParameter(Store::defaultMetaParameter());
    parameter->setMetaProfile(nullptr);
    // Both sets hold shared pointers, so an entry left here would keep the parameter alive and go
    // on counting towards the state flags.
    m_modified.erase(parameter.get());
    m_invalid.erase(parameter.get());
    removeDependencies(parameter->pid());
}

void ParameterSet::removeAndForget(const std::shared_ptr<Parameter>& parameter)
{
    if (!parameter)
        return;
    // Keep it alive while the set lets go of it.
    const std::shared_ptr<Parameter> keep = parameter;
    // This takes and releases the lock itself; the list is locked again below for the erase.
    removeParameter(keep);
    // In place, with the index rebuilt at the next lookup: a NAPI that leaves
    // the set removes its parameters one by one, and a new list with a new
    // index for each would make that quadratic. keep outlives the lock.
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const auto it = std::find(m_parameters.begin(), m_parameters.end(), keep);
    if (it == m_parameters.end())
        return;
    m_parameters.erase(it);
    // Every position after the erased entry has moved down by one, so the index must not be used
    // as it is.
    m_index.invalidate();
}

void ParameterSet::replaceParameters(Parameters&& list)
{
    // Only this thread changes the list, so the new one and its index are
    // made without the lock; readers wait for the swap alone.
    ParameterIndex index;
    index.build(list);
    std::unique_lock<std::recursive_mutex> locker(mutex());
    m_parameters.swap(list);
    // List and index change under one lock, because findParameter uses a position from the one to
    // read the other.
    std::swap(m_index, index);
    locker.unlock();
    // The old list's last references go outside the lock too.
}

// Lets several edits share one finalise. The first caller gets an updater that carries the
// callback and the flag; a nested call gets an empty one. The flag has to be cleared before the
// callback runs, since finalise returns at once while it is set.
Util::UniqueUpdater ParameterSet::uniqueFinaliser()
{
    if (m_finaliseSuppressed)
        return Util::UniqueUpdater();
    m_finaliseSuppressed = true;
    return Util::UniqueUpdater([this] { finalise(); }, &m_finaliseSuppressed);
}

void ParameterSet::finalise()
{
    if (m_finaliseSuppressed)
        return;
    // Starts from a clean state; finaliseParameters fills both sets again from what each parameter
    // reports about itself.
    m_modified.clear();
    m_invalid.clear();
    m_forcedModified = false;
    for (uint32_t id : userNavigationVirtualBaseIds()) {
        for (const std::shared_ptr<Parameter>& parameter : parametersForVirtualBaseId(id))
            parameter->updateVisibility();
    }
    registerFinaliseDependencies();
    // A copy: the hooks may add or remove parameters.
    const Parameters all = m_parameters;
    finaliseParameters(all);
    applyAccessRules();
    emit finalised();
}

// Works in two passes: every parameter is finalised before any is tracked, so the state that is
// recorded already includes what a later parameter's hook did to an earlier one.
void ParameterSet::finaliseParameters(const std::vector<std::shared_ptr<Parameter>>& parameters)
{
    // Reorders m_parameters only; the walks below keep the order of the list that was passed in.
    sortParameters();
    // No lock across the walk: the hooks take it for their own lookups, and
    // a GUI-thread reader must not wait for the whole set.
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (parameter)
            parameter->finalise(m_filling);
    }
    for (const std::shared_ptr<Parameter>& parameter : parameters) {
        if (!parameter)
            continue;
        // Told by the parameter itself: a connection each cost a twentieth of
        // the populate.
        parameter->setHeardBy(this);
        trackState(parameter);
    }
    // Called once after the walk, so that tracking many parameters costs one stateChanged here at
    // most.
    updateState();
}

// Puts ordinary parameters before virtual ones, each group ascending by id, with null entries at
// the very front. For example virtual 5, 9, null, 2 becomes null, 2, 9, virtual 5. The sorts are
// stable, so of two parameters with the same id the earlier one stays first and lookups keep
// finding it.
void ParameterSet::sortParameters()
{
    Parameters sorted = m_parameters;
    const auto virtualStart = std::stable_partition(sorted.begin(), sorted.end(), [](const std::shared_ptr<Parameter>& p) {
        return !p || !p->pid().isVirtual();
    });
    const auto byPId = [](const std::shared_ptr<Parameter>& a, const std::shared_ptr<Parameter>& b) {
        // Null sorts before any parameter and two nulls are equal, which keeps this the strict
        // ordering that std::stable_sort requires.
        return a && b ? a->pid() < b->pid() : bool(b);
    };
    std::stable_sort(sorted.begin(), virtualStart, byPId);
    std::stable_sort(virtualStart, sorted.end(), byPId);
    replaceParameters(std::move(sorted));
}

std::shared_ptr<Parameter> ParameterSet::findParameter(PId id) const
{
    // The lock is needed for more than the list: the lookup may extend or rebuild the index
    // although this method is const. The returned pointer shares ownership, so it stays usable
    // after the lock is released.
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const std::optional<std::size_t> position = m_index.find(m_parameters, id);
    return position ? m_parameters[*position] : nullptr;
}

std::shared_ptr<TreeSource> ParameterSet::treeSource() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return m_treeSource;
}

// Replaces the tree with a new one. Calling it on a set that no shared_ptr owns throws
// std::bad_weak_ptr. Without a builder the new tree is left as created and the result is true.
bool ParameterSet::buildTree(bool withParameters)
{
    // A tree belongs to a set that shared pointers own; its builders read the set.
    auto tree = std::make_shared<TreeSource>(std::weak_ptr<ParameterSet>(shared_from_this()));
    // One structural step: GUI-thread readers of the tree see it whole.
    std::lock_guard<std::recursive_mutex> locker(mutex());
    m_treeSource = tree;
    if (!m_treeBuilder)
        return true;
    // Without parameters the builder gets an empty list and the steps below are skipped. The
    // result is the builder's own; those steps do not alter it.
    const bool built = m_treeBuilder->build(*tree, withParameters ? m_parameters : Parameters());
    if (withParameters) {
        // The control-I/O channels' own switches, which no chair holds.
        ensureChannelVirtualParameters();
        placeSettleTimeParameters();
    }
    return built;
}

// Files one parameter under modified and invalid independently, so it can be in both. Inserting a
// member again keeps its place in the order, and erasing one that is absent does nothing. The
// flags are not touched; callers follow up with updateState.
void ParameterSet::trackState(const std::shared_ptr<Parameter>& parameter)
{
    if (parameter->isDirty())
        m_modified.insert(parameter);
    else
        m_modified.erase(parameter.get());
    if (!parameter->isValid())
        m_invalid.insert(parameter);
    else
        m_invalid.erase(parameter.get());
}

void ParameterSet::updateState()
{
    // Bit 1 means modified, by a member or by force, and bit 2 means invalid. Two modified
    // parameters and no invalid one give 1; one invalid parameter in addition gives 3.
    const uint32_t flags = ((!m_modified.empty() || m_forcedModified) ? 1u : 0u) | (!m_invalid.empty() ? 2u : 0u);
    // The signal is for a change of the flags, not of the sets: a third modified parameter after
    // two others emits nothing.
    if (flags == m_stateFlags)
        return;
    m_stateFlags = flags;
    emit stateChanged();
}

// Raises bits without looking at the sets. They last until the next updateState, which computes
// the flags afresh.
void ParameterSet::setStateFlag(uint32_t bits)
{
    if (bits == 0 || (m_stateFlags & bits) != 0)
        return;
    m_stateFlags |= bits;
    emit stateChanged();
}

void ParameterSet::setModified(bool modified)
{
    // Only the forced part is set here. With false, the set still counts as modified while
    // m_modified has members.
    m_forcedModified = modified;
    updateState();
}

void ParameterSet::setCentralDirectory(const KivoComms::Blobs::CentralDirectory& directory)
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    m_centralDirectory = directory;
}

KivoComms::Blobs::CentralDirectory ParameterSet::centralDirectory() const
{
    // Returns a copy made under the lock, so a reader on another thread does not see a directory
    // that is half replaced.
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return m_centralDirectory;
}

KivoComms::Blobs::CentralDirectory ParameterSet::savedCentralDirectory() const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    return m_savedCentralDirectory;
}

void ParameterSet::markAllSaved()
{
    {
        std::lock_guard<std::recursive_mutex> locker(mutex());
        m_savedCentralDirectory = m_centralDirectory;
    }
    setModified(false);
    // Walks a copy, so that the loop stays valid if marking a parameter leads to a change of the
    // list.
    const Parameters all = m_parameters;
    // While this is set, updates of dependents are held back; they are made together after the
    // loop instead of once for each parameter.
    m_deferringDependents = true;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        // Parameters that are still unvalidated are not marked as written.
        if (parameter && !parameter->isUnvalidated())
            parameter->markWritten();
    }
    m_deferringDependents = false;
    updateDeferredDependents();
}

// Uses the stored heartbeat values, so a parameter added between two beats is judged by the same
// state as the ones already in the set.
void ParameterSet::updateLiveUpdatable(Parameter& parameter)
{
    updateLiveUpdatableFlags(parameter, m_heartbeatState, m_activeFunctionStatus, m_sipAndPuffCalibrationActive,
                             m_joystickShapeCalibrationActive);
}

namespace {

// Decides whether a beat can be ignored. A field that matters for live updates has to be compared
// here, or a change in that field alone would be dropped by takeHeartbeat.
bool sameHeartbeat(const HeartbeatState& a, const HeartbeatState& b)
{
    return a.activeFunctionValid == b.activeFunctionValid && a.functionIndex == b.functionIndex
           && a.primaryInputValid == b.primaryInputValid && a.primaryInputId == b.primaryInputId
           && a.driveActive == b.driveActive && a.drivePrefix == b.drivePrefix
           && a.actuatorsActive == b.actuatorsActive && a.actuatorsPrefix == b.actuatorsPrefix
           && a.mouseMoverActive == b.mouseMoverActive && a.mouseMoverPrefix == b.mouseMoverPrefix
           && a.driveFlag == b.driveFlag;
}

} // namespace

void ParameterSet::newHeartbeatData(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                                    bool joystickShapeCalibrationActive)
{
    // No status came with this beat; nullopt makes takeHeartbeat keep the last one.
    takeHeartbeat(state, sipAndPuffCalibrationActive, joystickShapeCalibrationActive, std::nullopt);
}

void ParameterSet::newHeartbeatData(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                                    bool joystickShapeCalibrationActive, int32_t activeFunctionStatus)
{
    takeHeartbeat(state, sipAndPuffCalibrationActive, joystickShapeCalibrationActive, activeFunctionStatus);
}

void ParameterSet::takeHeartbeat(const Kivo::HeartbeatState& state, bool sipAndPuffCalibrationActive,
                                 bool joystickShapeCalibrationActive, std::optional<int32_t> status)
{
    // The link's beats arrive on the engine's thread; a set of another
    // thread takes them on its own.
    if (QThread::currentThread() != thread()) {
        // The values are captured by copy because the call runs after this one has returned. The
        // weak pointer lets the call do nothing if the set is gone by then, and locking it keeps
        // the set alive while it runs.
        QMetaObject::invokeMethod(
            this,
            [weak = weak_from_this(), state, sipAndPuffCalibrationActive, joystickShapeCalibrationActive, status] {
                if (const std::shared_ptr<ParameterSet> set = weak.lock())
                    set->takeHeartbeat(state, sipAndPuffCalibrationActive, joystickShapeCalibrationActive, status);
            },
            Qt::QueuedConnection);
        return;
    }
    // Resolved only here, on the set's own thread, so a missing status falls back to the value
    // that is current when the beat is taken and not when it was sent.
    const int32_t activeFunctionStatus = status.value_or(m_activeFunctionStatus);
    // Beats that repeat the last state end here, which spares a walk over the whole set.
    if (sameHeartbeat(state, m_heartbeatState) && sipAndPuffCalibrationActive == m_sipAndPuffCalibrationActive
        && joystickShapeCalibrationActive == m_joystickShapeCalibrationActive
        && activeFunctionStatus == m_activeFunctionStatus)
        return;
    // Stored before the walk, because updateLiveUpdatable reads these members and not the
    // arguments.
    m_heartbeatState = state;
    m_sipAndPuffCalibrationActive = sipAndPuffCalibrationActive;
    m_joystickShapeCalibrationActive = joystickShapeCalibrationActive;
    m_activeFunctionStatus = activeFunctionStatus;
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (parameter)
            updateLiveUpdatable(*parameter);
    }
}

void ParameterSet::parametersWritten(const std::vector<Kivo::ScalarParameterValue>& values)
{
    if (QThread::currentThread() != thread()) {
        // The list is copied into the queued call, since the caller's reference may no longer be
        // valid when it runs.
        QMetaObject::invokeMethod(this, [this, values] { parametersWritten(values); }, Qt::QueuedConnection);
        return;
    }
    for (const ScalarParameterValue& written : values) {
        const std::shared_ptr<Parameter> parameter = findParameter(written.pid);
        // An id the set does not hold is skipped, and the remaining values are still applied.
        if (!parameter)
            continue;
        qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::parametersWritten", 1496)
                                           << "setting written value" << written.pid.fullId();
        parameter->setWrittenWordValue(ScalarValue::fromRaw(written.value));
    }
}

void ParameterSet::parametersWritten(const std::vector<Kivo::BlobParameterValue>& values)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(this, [this, values] { parametersWritten(values); }, Qt::QueuedConnection);
        return;
    }
    for (const BlobParameterValue& written : values) {
        const std::shared_ptr<Parameter> parameter = findParameter(written.pid);
        if (!parameter)
            continue;
        qCDebug(logKivoCommon()).noquote() << kivoTag("Kivo::ParameterSet::parametersWritten", 1504)
                                           << "setting written value" << written.pid.fullId();
        // This QByteArray constructor copies the bytes, so the parameter does not depend on the
        // list of values. The length is passed explicitly, so zero bytes inside the blob do not
        // cut it short.
        parameter->setWrittenBlobValue(
            QByteArray(reinterpret_cast<const char*>(written.value.data()), int(written.value.size())));
    }
}

} // namespace Kivo
