// Channels of a set: the next free prefix of a kind, adding a channel or a
// module's channels with their parameters and tree nodes, and deleting them
// with everything that refers to them.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/ChannelPrefixLimits.h"
#include "KivoCommon/kivoparams/items/ChannelVariantPrefixes.h"
#include "KivoCommon/kivoparams/items/InputMap.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/kinds/ParameterFactory.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputPortMode.h"
#include "KivoCommon/kivoparams/navigation/NavEntityNames.h"
#include "KivoCommon/kivoparams/navigation/UserNavManager.h"
#include "KivoCommon/kivoparams/set/ChannelSelectors.h"
#include "KivoCommon/kivoparams/tree/TreeNodeData.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/kivoparams/tree/TreeSource.h"
#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace Kivo {

namespace {

using namespace ChannelSelectors;

// Finds free channel prefixes and adds or deletes channels while keeping parameters, tree nodes,
// dependencies and the rules blob in step. Types below firstModuleType are plain channels,
// described by channelKind and the limits table; modules get their ids from KivoQDX through
// moduleEntries. An add creates and registers the parameters, lets the tree build their nodes, and
// then hangs further virtual parameters on those nodes. A delete passes all its checks before it
// takes out the tree node, then removes the parameters, edits the rules and resets what referred
// to the channel. Both end by refreshing the whole set.
constexpr int firstModuleType = CommonDefs::LAST_CHANNEL_FIRST_MODULE;
constexpr uint32_t rulesBlob = 0x800008;
constexpr uint32_t portModeId = 2;        // virtual: the channel's input port mode
constexpr uint32_t joystickRotationId = 1; // virtual, for the stored 202
constexpr uint32_t inputTypeId = 100036;
constexpr uint32_t advancedSettingsId = 100075;
constexpr uint32_t settleTimeId = 163;
constexpr uint32_t modulePageId = 417990; // the metaprofile of a control-I/O module's channel
constexpr int functionEntity = 1;         // the tree's entity kind of a user function

// What sets the plain channel types apart. The stored instances of the marker tell which prefixes
// are taken, and the metaprofile tells which parameters at a prefix belong to the channel when it
// is deleted.
struct ChannelKind
{
    uint32_t marker;
    std::optional<uint32_t> sharedWith; // the marker of the kind sharing the limit
    uint32_t metaProfileId;
};

std::optional<ChannelKind> channelKind(int type)
{
    // Motion and Position name each other's marker, so the shared budget is checked whichever of
    // the two is being added.
    switch (type) {
    case CommonDefs::Motion: return ChannelKind{motionMarker, positionMarker, 406323};
    case CommonDefs::TriggerAngle: return ChannelKind{triggerAngleMarker, std::nullopt, 1138375};
    case CommonDefs::Position: return ChannelKind{positionMarker, motionMarker, 1429226};
    case CommonDefs::ChairAngle: return ChannelKind{chairAngleMarker, std::nullopt, 1429687};
    default: return std::nullopt;
    }
}

// Adding or deleting these does not touch the rule cells.
bool refreshesRuleCells(int type)
{
    // The list names the exceptions, so a type that is not on it gets its rule cells refreshed.
    static const std::vector<int> exempt = {CommonDefs::TriggerAngle, CommonDefs::ChairAngle,
                                            CommonDefs::VQ310Module, CommonDefs::VQ740Module};
    return std::find(exempt.begin(), exempt.end(), type) == exempt.end();
}

// The first row of the kind that some NAPI of the table admits.
std::optional<channelPrefixLimits> limitsFor(int type, const KivoComms::Blobs::NapiTableData& table)
{
    const auto& rows = channelPrefixLimitsTable();
    const auto kind = rows.find(CommonDefs::AddRemoveChannelType(type));
    if (kind == rows.end())
        return std::nullopt;
    // The rows are the outer loop, so their order decides: if two rows are admitted by different
    // NAPIs, the earlier row wins wherever its NAPI stands in the table.
    for (const channelPrefixLimits& row : kind->second) {
        for (const KivoComms::Blobs::NapiVector& vector : table.vectors) {
            for (const KivoComms::Blobs::NapiData& napi : vector) {
                if (napi.name == KivoComms::Blobs::NapiName(row.napiName) && row.admits(napi.version))
                    return row;
            }
        }
    }
    return std::nullopt;
}

// Every row of a kind names the same level.
std::optional<int32_t> addLevelOf(int type)
{
    // A type without rows has no level, and both callers then refuse instead of assuming a default
    // level.
    const auto& rows = channelPrefixLimitsTable();
    const auto kind = rows.find(CommonDefs::AddRemoveChannelType(type));
    if (kind == rows.end() || kind->second.empty())
        return std::nullopt;
    return kind->second.front().accessLevel;
}

int32_t userLevel()
{
    return int32_t(AccessLevels::instance()->currentAccessLevel());
}

std::optional<KivoQDX::ModuleChannels> listedModule(int displayNameId, int moduleKey)
{
    // The display name id and the key must both match. Adding and deleting a module both stop when
    // it is not listed.
    for (const KivoQDX::ModuleChannels& module : KivoQDX::instance().profiledModuleChannels()) {
        if (module.moduleDisplayNameId == displayNameId && module.moduleKey == moduleKey)
            return module;
    }
    return std::nullopt;
}

// The module's stored parameters, the derived port modes and rotations of
// its channels, and its derived parameters (those of reason 8 only when
// withCioReason).
std::vector<KivoQDX::ModuleParameter> moduleEntries(int displayNameId, int moduleKey, const QByteArray& table,
                                                    bool withCioReason)
{
    KivoQDX& qdx = KivoQDX::instance();
    std::vector<KivoQDX::ModuleParameter> entries = qdx.moduleParameters(displayNameId, moduleKey, table);
    // A copy, because the loops below append to entries, which could invalidate its iterators. For
    // example, a stored 202 at prefix 3 brings virtual 1 at prefix 3, and a stored 160 there
    // brings virtual 2.
    const std::vector<KivoQDX::ModuleParameter> stored = entries;
    for (const KivoQDX::ModuleParameter& entry : stored) {
        if (entry.pid.baseId() == 202)
            entries.push_back({entry.channelReasonId, PId(joystickRotationId, entry.pid.prefix(), true)});
    }
    for (const KivoQDX::ModuleParameter& entry : stored) {
        if (entry.pid.baseId() == 160)
            entries.push_back({entry.channelReasonId, PId(portModeId, entry.pid.prefix(), true)});
    }
    // These port modes carry reason 8 themselves and are listed whatever withCioReason says; the
    // flag filters just the derived parameters below.
    for (uint8_t prefix : qdx.moduleCioDerivedChannels(displayNameId, moduleKey, table))
        entries.push_back({8, PId(portModeId, prefix, true)});
    // Both flag values are queried and their results appended without looking for repeats, so
    // callers collect the ids in sets.
    for (uint8_t flag : {uint8_t(0), uint8_t(1)}) {
        for (const KivoQDX::ModuleParameter& entry : qdx.moduleDerivedParameters(displayNameId, moduleKey, table, flag)) {
            if (withCioReason || entry.channelReasonId != 8)
                entries.push_back(entry);
        }
    }
    return entries;
}

// The ids a module would add: every id of its channels that the set does
// not show yet. A channel of which the set holds any id is there already
// (the chair reported it, or an earlier add made it) and brings nothing; an
// id two modules share is made once.
std::vector<PId> missingModuleIds(const ParameterSet& set, int displayNameId, int moduleKey)
{
    const std::vector<KivoQDX::ModuleParameter> entries =
        moduleEntries(displayNameId, moduleKey, set.napiTableBytes(), false);
    // This pass has to finish before ids are picked. If a channel has ids A and B and the set
    // holds only B, A must be left out too, although it comes first in the list.
    std::set<std::pair<int32_t, uint8_t>> present;
    for (const KivoQDX::ModuleParameter& entry : entries) {
        if (set.findParameter(entry.pid))
            present.emplace(entry.channelReasonId, entry.pid.prefix());
    }
    std::vector<PId> ids;
    std::set<PId> taken;
    for (const KivoQDX::ModuleParameter& entry : entries) {
        if (present.count({entry.channelReasonId, entry.pid.prefix()}) != 0 || set.findParameter(entry.pid)
            || !taken.insert(entry.pid).second)
            continue;
        ids.push_back(entry.pid);
    }
    return ids;
}

// Expects the index the removed node had, which now belongs to its next sibling. With children 10,
// 11 and 12, removing index 1 selects 12, and removing index 2 selects 11, the last one left. An
// emptied or absent parent gives 0.
unsigned uidToSelectAfterRemoval(const TreeNodeSource* parent, int index)
{
    if (!parent || parent->childCount() == 0)
        return 0;
    if (index < 0 || size_t(index) >= parent->childCount())
        return parent->children().back()->uid();
    return parent->children()[size_t(index)]->uid();
}

// Takes the node out of its parent; (parent, index) for the selection after.
std::pair<TreeNodeSource*, int> removeNode(TreeNodeSource* node)
{
    // Parent and index are read first, since they describe the node's place before the removal.
    // The callers do not use the node afterwards.
    TreeNodeSource* parent = node->parent();
    const int index = node->indexInParent();
    if (parent && index >= 0)
        parent->removeChildAt(index);
    return {parent, index};
}

// A null parameter is caught by notNull, whereas a parameter without a tree node is an ordinary
// case and gives nullptr.
TreeNodeSource* parentTreeNodeOf(const std::shared_ptr<Parameter>& parameter)
{
    const TreeNodeSource* node = notNull(parameter.get(), "ParameterSet::parentTreeNodeOf parameter")->treeNodeSource();
    return node ? node->parent() : nullptr;
}

} // namespace

// Returns the lowest free prefix, so gaps left by deleted channels are filled first. With a limit
// of 8 and prefixes 1, 2, 4 and 5 in use, the result is 3. If the other kind has three channels, 3
// + 4 is still below 8 and 3 stands; with four, the budget is spent and there is no prefix.
std::optional<unsigned> ParameterSet::getNextChannelPrefix(CommonDefs::AddRemoveChannelType type) const
{
    const std::optional<ChannelKind> kind = channelKind(type);
    if (!kind)
        return std::nullopt;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    const Parameters own = parametersForBaseId(kind->marker);
    const std::size_t others = kind->sharedWith ? parametersForBaseId(*kind->sharedWith).size() : 0;
    const std::optional<channelPrefixLimits> limits = limitsFor(type, napiTable());
    if (!limits)
        return std::nullopt;
    std::set<unsigned> used;
    for (const std::shared_ptr<Parameter>& marker : own)
        used.insert(marker->pid().prefix());
    // Motions and positions share one budget as soon as both kinds exist.
    if (others > 0 && others + used.size() >= std::size_t(limits->maxChannels))
        return std::nullopt;
    // Prefixes start at 1 and end at the limit itself. When the other kind has no channels, this
    // loop alone enforces the limit, by running out of free numbers.
    for (unsigned prefix = 1; prefix <= unsigned(limits->maxChannels); ++prefix) {
        if (used.count(prefix) == 0)
            return prefix;
    }
    return std::nullopt;
}

// Offers the modules that the set's NAPI table allows, less those above the user's level and those
// whose prefixes clash with a control-I/O module channel already in the set.
std::vector<KivoQdxModules::AddableModule> ParameterSet::addableModules() const
{
    std::vector<uint8_t> fittedPrefixes;
    {
        // The lock covers just the walk over m_parameters; the sorting and filtering work on the
        // local copy of the prefixes.
        std::lock_guard<std::recursive_mutex> locker(mutex());
        for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
            if (parameter && parameter->metaProfile() && parameter->metaProfile()->profileId == modulePageId)
                fittedPrefixes.push_back(parameter->pid().prefix());
        }
    }
    std::sort(fittedPrefixes.begin(), fittedPrefixes.end());
    const int32_t level = userLevel();
    std::vector<KivoQdxModules::AddableModule> offered;
    for (const KivoQdxModules::AddableModule& module : KivoQDX::instance().modulesForNapis(napiTableBytes())) {
        if (level < module.accessLevel
            || intersectsVariantModulePrefixes(fittedPrefixes, uint16_t(module.hardwareVariantIndex),
                                               uint8_t(module.moduleKey)))
            continue;
        offered.push_back(module);
    }
    return offered;
}

// registerFinaliseDependencies does the constraint and fixed steps for the whole set. Parameters
// that join later with a channel have to be given them here one by one, or changes to their
// sources would not reach them.
void ParameterSet::registerChannelParameter(const std::shared_ptr<Parameter>& parameter)
{
    registerConstraintDependencies(parameter);
    registerFixedDependencies(parameter);
    registerChannelMarkerDependents(parameter);
}

// Returns the uid that the tree gives for the new channel, or 0. A 0 from the checks at the top
// means nothing was added, but without a tree source the parameters are added and the result is 0
// as well.
unsigned ParameterSet::addChannel(int type, int moduleKey)
{
    LockedAccess<Store::MetaDataStore> store = lockedStore();
    std::vector<PId> ids;
    // Stays default-constructed for a plain channel and is passed to the tree like that.
    KivoQdxModules::ModuleChannels module;
    if (type < firstModuleType) {
        const std::optional<unsigned> prefix = getNextChannelPrefix(CommonDefs::AddRemoveChannelType(type));
        const std::optional<int32_t> level = addLevelOf(type);
        // No free prefix, no known level or too low a level: all three are settled before the
        // first parameter is created.
        if (!prefix || !level || userLevel() < *level)
            return 0;
        ids = KivoQDX::instance().profiledChannelParameters(napiTableBytes(), type, uint8_t(*prefix));
    } else {
        const std::optional<KivoQDX::ModuleChannels> found = listedModule(type, moduleKey);
        if (!found)
            return 0;
        module = *found;
        ids = missingModuleIds(*this, type, moduleKey);
        // Empty when the set already holds something of each of the module's channels, so adding
        // the same module twice does nothing the second time.
        if (ids.empty())
            return 0;
    }

    Parameters created;
    for (const PId id : ids) {
        const std::shared_ptr<Store::MetaParameter> meta = store->findMetaParameter(id);
        // An id without a meta parameter, or one that the factory or add() turns down, is skipped
        // and the rest of the channel is still built.
        if (!meta)
            continue;
        const std::shared_ptr<Parameter> parameter = Kivo::createParameter(meta, id.prefix());
        if (!parameter)
            continue;
        const uint32_t baseId = id.baseId();
        // Some ids do not start from their plain default: the virtual port mode starts at raw 3,
        // 100036 at 9, and stored 1141 to 1153 at a default worked out from the id and the
        // definition's default. The value is set before add(), so the parameter joins the set with
        // it.
        if (id.isVirtual() && baseId == portModeId)
            parameter->setWordValue(ScalarValue::fromRaw(3));
        else if (baseId == inputTypeId)
            parameter->setValue(QVariant(9));
        else if (!id.isVirtual() && baseId >= 1141 && baseId <= 1153)
            parameter->setValue(QVariant(int(modeDependentDefault(parameter->pid(), meta->definition().defaultValue.raw()))));
        else
            parameter->setToDefault();
        if (!add(parameter))
            continue;
        created.push_back(parameter);
        registerChannelParameter(parameter);
    }
    // created holds just the parameters that add() accepted, and they are finalised before the
    // tree receives them.
    finaliseParameters(created);
    const unsigned uid =
        m_treeSource ? m_treeSource->addChannel(CommonDefs::AddRemoveChannelType(type), created, module) : 0;

    // Has to follow the tree's addChannel: the new parameters go under the parent node of the port
    // mode, and a port mode without a node is passed over.
    const Parameters extra = ensureChannelVirtualParameters();
    for (const std::shared_ptr<Parameter>& parameter : extra)
        registerChannelParameter(parameter);
    // Comes after the step above, which may have just made the 100075 whose node the stored 163 is
    // moved under.
    placeSettleTimeParameters();
    finaliseParameters(extra);
    // Runs once all parameters are in place, so enums and rule cells are recomputed against the
    // complete channel.
    refreshAfterChannelChange(refreshesRuleCells(type));
    emit configSummaryChanged();
    return uid;
}

// Goes through the port modes of the whole set, not just those of the new channel, and makes
// 100075 and 100036 where a prefix lacks them. Existing ones are left alone and not returned, so
// the caller registers and finalises just the new ones.
ParameterSet::Parameters ParameterSet::ensureChannelVirtualParameters()
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    Parameters created;
    for (const std::shared_ptr<Parameter>& portMode : parametersForVirtualBaseId(portModeId)) {
        const uint8_t prefix = portMode->pid().prefix();
        TreeNodeSource* node = parentTreeNodeOf(portMode);
        if (!node)
            continue;
        if (!findParameter(PId(advancedSettingsId, prefix, true))) {
            // The value is set after addParameter has succeeded; a parameter that the set turns
            // down is dropped and not reported.
            if (const std::shared_ptr<Parameter> made = createParameter(advancedSettingsId, prefix);
                made && addParameter(made, node)) {
                made->setValue(QVariant(false));
                created.push_back(made);
            }
        }
        if (!findParameter(PId(inputTypeId, prefix, true))) {
            if (const std::shared_ptr<Parameter> made = createParameter(inputTypeId, prefix);
                made && addParameter(made, node)) {
                // The start value follows the channel's current port mode, in contrast to the
                // fixed 9 that addChannel gives a 100036 from the id list.
                const int type = ControlIO::inputTypeForPortMode(
                    int32_t(ControlIO::channelVirtualParameter2Value(*this, prefix)));
                // The type travels as the shown value, which the input type applies.
                made->updateProperty(ParameterPropertyRole::DisplayValue, QVariant(type));
                const ParameterPropertyRoles shown{ParameterPropertyRole::DisplayValue};
                made->update(made.get(), &shown);
                created.push_back(made);
            }
        }
    }
    return created;
}

// Moves each stored 163 under the 100075 of its own prefix. One that is already there is skipped,
// which makes repeated calls harmless; one whose own node or target node is missing stays where it
// is.
void ParameterSet::placeSettleTimeParameters()
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    for (const std::shared_ptr<Parameter>& settleTime : parametersForBaseId(settleTimeId)) {
        const std::shared_ptr<Parameter> advanced =
            findParameter(PId(advancedSettingsId, settleTime->pid().prefix(), true));
        TreeNodeSource* settleNode = settleTime->treeNodeSource();
        TreeNodeSource* advancedNode = advanced ? advanced->treeNodeSource() : nullptr;
        if (!settleNode || !advancedNode || settleNode->parent() == advancedNode)
            continue;
        moveParameterNode(settleTime, advancedNode);
    }
}

void ParameterSet::refreshAfterChannelChange(bool refreshRuleCells)
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    // Works on a copy, so the walk does not depend on m_parameters staying unchanged while hooks
    // and refreshes run.
    const Parameters all = m_parameters;
    const ParameterPropertyRoles none;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (!parameter)
            continue;
        const int32_t display = parameter->metaData().displayType;
        if (display == Enums::ParamDisplayType_Enum) {
            parameter->refreshProperties();
        } else if (refreshRuleCells && display == Enums::ParamDisplayType_NewRuleCell) {
            parameter->doUpdateHook(nullptr, &none);
            parameter->refreshProperties();
        }
        // 1003 goes through its rule because a bare updateVisibility would not take account of the
        // access level, at which value 3 can hide 1003 itself. The rule updates the related
        // parameters at that prefix too.
        if (parameter->pid().isStored() && parameter->pid().baseId() == 1003)
            apply1003Rule(*parameter);
        else
            parameter->updateVisibility();
    }
}

// Edits the caller's blob in place and stores nothing; writing it back to the rules parameter is
// left to the caller. The channel is named by its reason and prefix together.
void ParameterSet::dropChannelRules(QByteArray& blob, int32_t reason, uint8_t prefix) const
{
    KivoQDX& qdx = KivoQDX::instance();
    // A failed edit leaves the blob as it was before that edit.
    for (uint32_t input : qdx.ruleVirtualInputsOnChannel(blob, reason, prefix)) {
        const KivoQDX::RulesEditResult edit = qdx.dropRuleInput(blob, uint16_t(input));
        if (edit.result == KivoQDX::OK)
            blob = edit.blob;
    }
    // The outputs are looked up in the blob as the input edits left it, so one that vanished with
    // a dropped input is not dropped twice.
    for (uint32_t output : qdx.ruleVirtualOutputsOnChannel(blob, reason, prefix)) {
        const KivoQDX::RulesEditResult edit = qdx.dropRuleOutput(blob, uint16_t(output));
        if (edit.result == KivoQDX::OK)
            blob = edit.blob;
    }
}

// The uid names the channel's tree node, and the prefix is taken from the first parameter found
// under it. A node without a parameter, an unknown kind or too low a level gives 0 and leaves
// everything in place.
unsigned ParameterSet::deleteChannel(int type, unsigned uid)
{
    // Types from firstModuleType on are turned away here without a change; modules are deleted
    // through deleteModuleChannel.
    if (type >= firstModuleType)
        return 1;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    TreeNodeSource* node = m_treeSource ? m_treeSource->nodeByUid(uid) : nullptr;
    const TreeNodeData_Parameter* first = node ? TreeNodeSource::firstParameterData(node) : nullptr;
    const std::shared_ptr<Parameter> firstParameter = first ? first->parameter() : nullptr;
    const std::optional<ChannelKind> kind = channelKind(type);
    if (!firstParameter || !kind)
        return 0;
    // Copied before the node is taken out, since the rest of the deletion identifies the channel
    // by this number.
    const uint8_t prefix = firstParameter->pid().prefix();
    const int32_t level = userLevel();
    const std::optional<int32_t> needed = addLevelOf(type);
    if (!needed || level < *needed)
        return 0;
    // A dealer deletes a position only when its flag is set.
    if (type == CommonDefs::Position && level == Enums::AccessLevel_Dealer && !positionFlagSet(uid))
        return 0;

    const auto [parent, index] = removeNode(node);
    Parameters victims;
    // The victims are collected first because removing them changes m_parameters. Prefix and
    // metaprofile must both match: deleting motion 3 takes the parameters of 406323 at prefix 3,
    // while a position 3, under 1429226, stays.
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        if (parameter && parameter->pid().prefix() == prefix && parameter->metaProfile()
            && parameter->metaProfile()->profileId == kind->metaProfileId)
            victims.push_back(parameter);
    }
    const ParameterSet_ParameterInterface* self = this;
    const ParameterPropertyRoles none;
    for (const std::shared_ptr<Parameter>& victim : victims) {
        // The dependents are copied before removeAndForget, as the pointer leads into the
        // dependency list, which the removal may alter.
        const std::vector<PId>* listed = m_dependencies.dependentsOf(victim->pid());
        const std::vector<PId> dependents = listed ? *listed : std::vector<PId>();
        removeAndForget(victim);
        for (const PId id : dependents) {
            const std::shared_ptr<Parameter> dependent = findParameter(id);
            // Just validated enum parameters that are still in this set are adjusted. A dependent
            // that was itself a victim and is already gone is not found and drops out here.
            if (!dependent || dependent->isUnvalidated() || dependent->metaData().dataType != Enums::DataType_Enum
                || dependent->parameterSet().get() != self)
                continue;
            // An enum that points at the deleted marker would keep a choice that no longer exists,
            // so it goes back to its default. Other dependents keep their value and are told of
            // the change through update.
            const std::optional<PId> marker = channelMarkerOf(*dependent);
            if (marker && marker->baseId() == victim->pid().baseId() && marker->prefix() == prefix)
                dependent->setToDefault();
            else
                dependent->update(victim.get(), &none);
        }
    }
    // The rules blob sits at prefix 1 whatever the channel's prefix is. The channel type serves as
    // the reason when its rules are looked up.
    if (const std::shared_ptr<Parameter> rules = findParameter(PId(rulesBlob, 1, false))) {
        QByteArray blob = rules->blobValue();
        dropChannelRules(blob, type, prefix);
        rules->setBlobValue(blob);
    }
    refreshAfterChannelChange(refreshesRuleCells(type));
    setStateFlag(1);
    return uidToSelectAfterRemoval(parent, index);
}

// Lists the user functions that would lose their settings if the module went. A function counts
// when the metaprofile of its purpose, together with its prefix, matches a parameter that the
// module owns and the set holds. deleteModuleChannel refuses as long as this list is not empty.
QStringList ParameterSet::functionsWithSettingsOnModule(int displayNameId, int moduleKey) const
{
    std::lock_guard<std::recursive_mutex> locker(mutex());
    std::set<std::pair<int32_t, uint8_t>> taken; // (metaprofile, prefix) of the parameters it would take
    // Called with the flag set, as in deleteModuleChannel, so the check covers the same entries
    // that the deletion takes.
    for (const KivoQDX::ModuleParameter& entry : moduleEntries(displayNameId, moduleKey, napiTableBytes(), true)) {
        const std::shared_ptr<Parameter> parameter = findParameter(entry.pid);
        if (parameter && parameter->metaProfile())
            taken.emplace(int32_t(parameter->metaProfile()->profileId), entry.pid.prefix());
    }
    QStringList names;
    const TreeNodeSource* root = m_treeSource ? m_treeSource->root() : nullptr;
    for (const UserProfileTable::Profile& profile : m_userNavManager->userProfileTable().profiles()) {
        for (const UserProfileTable::Function& function : profile.functions) {
            const std::optional<int32_t> metaProfile = metaProfileIdForPurpose(function);
            if (!metaProfile || taken.count({*metaProfile, function.prefix}) == 0)
                continue;
            // The name comes from the function's group in the tree. Without a tree or a group a
            // default name is used, so the function is still listed and still blocks the deletion.
            const TreeNodeSource* node = root ? TreeSource::findNode(root, functionEntity, function.id) : nullptr;
            const auto* group = node ? dynamic_cast<const TreeNodeData_Group*>(node->data()) : nullptr;
            names << (group ? group->name() : defaultNavEntityName(this, uint32_t(*metaProfile), function.prefix));
        }
    }
    return names;
}

unsigned ParameterSet::deleteModuleChannel(int displayNameId, int moduleKey, unsigned uid)
{
    if (displayNameId <= firstModuleType)
        return 1;
    std::lock_guard<std::recursive_mutex> locker(mutex());
    TreeNodeSource* node = m_treeSource ? m_treeSource->nodeByUid(uid) : nullptr;
    if (!node)
        return 0;
    // The module first: an unknown one leaves the node and its parameters.
    if (!listedModule(displayNameId, moduleKey))
        return 0;
    // A function listed without its settings makes the program invalid.
    if (!functionsWithSettingsOnModule(displayNameId, moduleKey).isEmpty())
        return 0;
    // From here on the deletion goes through; the refusals above all leave the tree and the
    // parameters untouched.
    const auto [parent, index] = removeNode(node);

    const std::vector<KivoQDX::ModuleParameter> entries =
        moduleEntries(displayNameId, moduleKey, napiTableBytes(), true);
    const std::shared_ptr<Parameter> rules = findParameter(PId(rulesBlob, 1, false));
    // A working copy that collects the edits for all channels and is stored once near the end. It
    // stays unused when the set has no rules parameter.
    QByteArray blob = rules ? rules->blobValue() : QByteArray();
    std::set<std::pair<int32_t, uint8_t>> channels;
    std::set<PId> removedIds;
    for (const KivoQDX::ModuleParameter& entry : entries) {
        const std::pair<int32_t, uint8_t> channel(entry.channelReasonId, entry.pid.prefix());
        removedIds.insert(entry.pid);
        // Many entries share a channel, but its rules are dropped just at the first one. The
        // insert stands before the test for rules, because channels is needed below even when
        // there is no rules parameter.
        if (channels.insert(channel).second && rules)
            dropChannelRules(blob, channel.first, channel.second);
    }
    Parameters removals;
    Parameters resets;
    for (const std::shared_ptr<Parameter>& parameter : m_parameters) {
        if (!parameter)
            continue;
        // Removal takes precedence: a parameter of the module that also refers to one of its
        // channels is not queued for a reset.
        if (removedIds.count(parameter->pid()) != 0) {
            removals.push_back(parameter);
            continue;
        }
        // A parameter outside the module that refers to one of its channels, compared by reason
        // and prefix, would be left pointing at nothing and is reset.
        const std::optional<std::pair<int32_t, uint8_t>> reference = channelReferenceOf(*parameter);
        if (reference && channels.count(*reference) != 0)
            resets.push_back(parameter);
    }
    // The resets follow the display order instead of the order in m_parameters, and equal ones
    // keep their relative order.
    std::stable_sort(resets.begin(), resets.end(), parameterDisplayLess);
    // All removals come before the first reset, so the resets run in a set that no longer holds
    // the module's parameters.
    for (const std::shared_ptr<Parameter>& parameter : removals)
        removeAndForget(parameter);
    for (const std::shared_ptr<Parameter>& parameter : resets)
        parameter->setToDefault();
    refreshAfterChannelChange(refreshesRuleCells(displayNameId));
    if (rules)
        rules->setBlobValue(blob);
    setStateFlag(1);
    return uidToSelectAfterRemoval(parent, index);
}

} // namespace Kivo
