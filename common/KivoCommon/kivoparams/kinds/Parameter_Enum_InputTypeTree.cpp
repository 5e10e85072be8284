// The input type's rebuild of its channel's tree part: the dependent
// switches under the advanced settings, the rule cells of the type's slots
// beside the input type.
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/set/NapiVersions.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/tree/TreeNodeSource.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

constexpr uint32_t enableInputTypeId = 100037;
constexpr uint32_t failSafeId = 100038;
constexpr uint32_t stabilityCheckingId = 100039;
constexpr uint32_t normallyClosedId = 100040;
constexpr uint32_t stopDrivingAndSeatingId = 100074;
constexpr uint32_t switchInputsFeature = 0x2;

// The range test relies on 100037 to 100040 being consecutive; 100074 lies apart and is compared
// on its own. A dependent id that this test misses would stay in the tree when the type changes,
// as removeDependentParameters picks its children by it.
bool isDependentId(uint32_t baseId)
{
    return (baseId >= enableInputTypeId && baseId <= normallyClosedId) || baseId == stopDrivingAndSeatingId;
}

bool oneOf(uint32_t value, std::initializer_list<uint32_t> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The dependent parameters of a type, in the order they are shown.
std::vector<uint32_t> dependentIds(uint32_t type, const ParameterSet_ParameterInterface& set, uint8_t prefix)
{
    const std::optional<KivoQDX::ChannelInstance> channel = KivoQDX::instance().channelInstance(prefix);
    const bool stopsDriving = supportsStopDrivingAndSeatingFor(type, set);
    // A channel known to be without parameters gets 100074 at most. With no channel instance at
    // all the code goes on below, where switchInputs is then false.
    if (channel && !channel->hasParameters)
        return stopsDriving ? std::vector<uint32_t>{stopDrivingAndSeatingId} : std::vector<uint32_t>{};
    const bool switchInputs = channel && (channel->features & switchInputsFeature);
    const bool stability = Napis::doesConfigurationSupportStabilityCheck(set.napiTable());
    const bool above = type > 11;
    // The order of the pushes is the order shown, not that of the ids. Type 9 with switch inputs,
    // stability support and stop driving gives 100037, 100074, 100039, 100038, 100040; type 7
    // meets only the last of the type lists, the one for 100040.
    std::vector<uint32_t> ids;
    if (above || oneOf(type, {1, 2, 3, 4, 5, 9}))
        ids.push_back(enableInputTypeId);
    if (stopsDriving)
        ids.push_back(stopDrivingAndSeatingId);
    if (above || oneOf(type, {3, 4}) || (oneOf(type, {1, 2, 5}) && stability) || (type == 9 && switchInputs && stability))
        ids.push_back(stabilityCheckingId);
    if (above || oneOf(type, {1, 3, 4, 5}) || (type == 9 && switchInputs))
        ids.push_back(failSafeId);
    if (above || oneOf(type, {3, 4, 7, 9}))
        ids.push_back(normallyClosedId);
    return ids;
}

} // namespace

// Both removals run before both creations, because the creators skip an id that the set still
// holds: an old cell or switch left in place would be kept instead of built anew. The properties
// are refreshed last, when the tree already matches the current type.
void Parameter_Enum_InputType::applyInputType()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    removeDependentParameters(*set);
    removeSlotCells(*set);
    createSlotCells(*set);
    createDependentParameters(*set);
    refreshProperties();
}

void Parameter_Enum_InputType::removeDependentParameters(ParameterSet_ParameterInterface& set)
{
    TreeNodeSource* node = findAdvancedSettingsParameter(set, pid().prefix())->treeNodeSource();
    if (!node)
        return;
    std::vector<int> indices;
    for (size_t i = 0; i < node->children().size(); ++i) {
        const std::shared_ptr<Parameter> child = node->children()[i]->parameter();
        if (child && isDependentId(child->pid().baseId()))
            indices.push_back(int(i));
    }
    // Removal runs from the highest index down, so that the positions still to come stay right:
    // with matches at 1 and 3, child 3 goes first and index 1 still names the same child.
    for (auto it = indices.rbegin(); it != indices.rend(); ++it)
        set.removeTreeChild(node, *it);
}

// The slot cells are siblings of the input type, so they are looked for under its parent. The
// search takes any slot at the channel's prefix rather than the slots of one type, since the
// current item value may already be the new type and no longer tells which cells the old one had.
void Parameter_Enum_InputType::removeSlotCells(ParameterSet_ParameterInterface& set)
{
    TreeNodeSource* own = treeNodeSource();
    TreeNodeSource* group = own ? own->parent() : nullptr;
    if (!group)
        return;
    std::vector<int> indices;
    for (size_t i = 0; i < group->children().size(); ++i) {
        const std::shared_ptr<Parameter> child = group->children()[i]->parameter();
        if (child && child->pid().prefix() == pid().prefix() && QDXData::isSlot(child->pid().baseId()))
            indices.push_back(int(i));
    }
    if (indices.empty())
        return;
    // Without rules there are no inputs to drop; the cells go all the same.
    const std::shared_ptr<Parameter> rules = rulesBlobParameter(set);
    // The drops work on this local copy, each on the result of the one before, and the parameter
    // gets the blob once at the end.
    QByteArray blob = rules ? rules->blobValue() : QByteArray();
    for (auto it = indices.rbegin(); it != indices.rend(); ++it) {
        const auto cell = std::dynamic_pointer_cast<Parameter_NewRuleCell>(group->children()[size_t(*it)]->parameter());
        // A cell with virtual id 0 has no input to drop. When a drop fails, the blob stays as the
        // previous step left it, and the cell is removed from the tree all the same.
        if (!blob.isEmpty() && cell && cell->virtualId() != 0) {
            const KivoQDX::RulesEditResult dropped = KivoQDX::instance().dropRuleInput(blob, cell->virtualId());
            if (dropped.result == KivoQDX::OK)
                blob = dropped.blob;
        }
        set.removeTreeChild(group, *it);
    }
    // An empty blob is not written back, whether the rules parameter is absent or its value was
    // empty from the start.
    if (rules && !blob.isEmpty())
        rules->setBlobValue(blob);
}

void Parameter_Enum_InputType::createSlotCells(ParameterSet_ParameterInterface& set)
{
    TreeNodeSource* own = treeNodeSource();
    if (!own)
        return;
    const uint8_t prefix = pid().prefix();
    std::vector<std::shared_ptr<Parameter>> created;
    // The slots depend on the current type and the NAPI table. One that the metadata does not
    // define as virtual, or that the set already holds at this prefix, is passed over, so a
    // repeated call adds no second cell.
    for (uint32_t slot : QDXData::slotsForInputType(currentItemValue(), set.napiTable())) {
        if (!set.hasMetaParameterForVirtualBaseId(slot) || set.findParameter(PId(slot, prefix, true)))
            continue;
        const std::shared_ptr<Parameter> cell = set.createParameter(slot, prefix);
        if (!cell)
            continue;
        if (!set.addParameter(cell, notNull(own->parent(), "channel node of the input type")))
            continue;
        cell->validate(&set);
        cell->markWritten();
        created.push_back(cell);
    }
    // Only cells that were really added are in the list. Before the set is populated they are not
    // finalised here, whereas createDependentParameters finalises its parameters without that
    // condition.
    if (set.isPopulated())
        set.finaliseParameters(created);
}

void Parameter_Enum_InputType::createDependentParameters(ParameterSet_ParameterInterface& set)
{
    const uint32_t type = currentItemValue();
    // Type 0 means that no input type is set, so the advanced settings stay without dependent
    // switches.
    if (type == 0)
        return;
    const uint8_t prefix = pid().prefix();
    const std::vector<uint32_t> ids = dependentIds(type, set, prefix);
    TreeNodeSource* node = findAdvancedSettingsParameter(set, prefix)->treeNodeSource();
    if (!node)
        return;
    std::vector<std::shared_ptr<Parameter>> created;
    for (uint32_t id : ids) {
        if (set.findParameter(PId(id, prefix, true)))
            continue;
        // A definition the metadata lacks gives nothing to add.
        const std::shared_ptr<Parameter> parameter = set.createParameter(id, prefix);
        if (parameter && set.addParameter(parameter, node))
            created.push_back(parameter);
    }
    set.finaliseParameters(created);
}

} // namespace Kivo::ControlIO
