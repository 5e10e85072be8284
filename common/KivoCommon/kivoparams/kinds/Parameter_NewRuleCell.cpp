/*
 * Shows the rules of one virtual input as a list of editable terms and turns the user's choices
 * into edits of the shared rules blob. A full update reads the input's patterns from the blob,
 * makes one term per pattern, prunes selection trees for the access level and derives the lists,
 * flags and locks from them. Edits run the other way: an action picks a node, a new pattern set is
 * computed, and the blob is rewritten. The cell's own patterns are not touched by an edit; they
 * are reloaded when the blob reports its change. Patterns, terms and per-term trees are matched by
 * position, so they have to be rebuilt together.
 */
#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"

#include "KivoCommon/AccessLevels.h"
#include "KivoCommon/Enums.h"
#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/kinds/Parameter_Enum_InputType.h"
#include "KivoCommon/kivoparams/rules/RuleTermEdits.h"
#include "KivoCommon/kivoparams/rules/RuleTermSelection.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingState.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

namespace {

using Role = ParameterPropertyRole;
using Kind = KivoQdxRules::RulePatternKind;

constexpr uint32_t stopDrivingAndSeatingBaseId = 100074;
constexpr uint32_t userProfileTableBaseId = 0x80002A;

// Tells by number alone; doUpdateHook() also asks for a virtual id, because the numbers by
// themselves do not settle that.
bool isSlotCellId(uint32_t baseId)
{
    return (baseId >= 100041 && baseId <= 100073) || (baseId >= 100100 && baseId <= 100106);
}

bool isNameParameterId(uint32_t baseId)
{
    switch (baseId) {
    case 0x80002D: case 0x80002E: case 0x800031: case 0x800033: case 0x800034: // function names
    case 0x800032: case 0x80002B: case 0x800036:                               // profile, motion, position
        return true;
    default:
        return false;
    }
}

bool isRulesBlob(const Parameter& parameter)
{
    return parameter.pid() == PId(rulesBlobId, 1, false);
}

// A null role set counts as holding no role, so callers can pass on what the hook gave them.
bool has(const ParameterPropertyRoles* roles, Role role)
{
    return roles && roles->count(role) != 0;
}

int userLevel()
{
    return int(AccessLevels::instance()->currentAccessLevel());
}

std::unique_ptr<VirtualIOSelectionNode> copyOf(const VirtualIOSelectionNode& tree)
{
    return std::make_unique<VirtualIOSelectionNode>(tree);
}

// The single entry of a term whose current value the full tree lacks.
RuleTermList restrictedEntry(const VirtualIOSelectionNode& fullTree)
{
    const std::vector<const VirtualIOSelectionNode*> children = fullTree.childPointers();
    // The first child supplies the entry's other fields and just the name is replaced. A tree
    // without children gives a default entry, so the list still has exactly one element and index
    // 0 is valid.
    RuleTermListEntry entry = children.empty() ? RuleTermListEntry() : listEntry(*children.front(), nullptr);
    entry.name = qtTrId("gui.controlinput.restricted");
    return {entry};
}

// A node that pruning took out of the tree gives an empty list rather than an error.
RuleTermList childrenOfNode(const VirtualIOSelectionNode& tree, int32_t id, const ParameterSet_ParameterInterface* set)
{
    const VirtualIOSelectionNode* node = findNodeById(tree, id);
    return node ? childEntries(*node, set) : RuleTermList();
}

QStringList namesOf(const RuleTermList& list)
{
    QStringList names;
    for (const RuleTermListEntry& entry : list)
        names.append(entry.name);
    return names;
}

// A null node or an index out of range gives null, so calls can be nested to walk down several
// levels and one check at the end is enough. Negative indexes such as -1 and -3 count as no
// selection.
const VirtualIOSelectionNode* childAt(const VirtualIOSelectionNode* node, int32_t index)
{
    if (!node || index < 0 || size_t(index) >= node->childCount())
        return nullptr;
    return node->childPointers()[size_t(index)];
}

bool anyNodeWithVio(const VirtualIOSelectionNode& tree, uint16_t v)
{
    return tree.findNode([v](const VirtualIOSelectionNode& n) { return n.data().vio && *n.data().vio == v; });
}

// Looks at the whole path, not just the leaf: with level 2, a leaf of level 1 below a menu of
// level 3 counts as above the level.
bool pathAboveLevel(const SelectionPath& path, int level)
{
    return std::any_of(path.begin(), path.end(),
                       [level](const VirtualIOSelectionNode* n) { return n->data().accessLevel > level; });
}

void registerMetaTypes()
{
    // The static local makes the registration run once, however many cells are constructed, and
    // C++ guarantees that its initialisation is thread-safe.
    static const bool registered = [] {
        qRegisterMetaType<Kivo::ControlIO::RuleTerm>("Kivo::ControlIO::RuleTerm");
        qRegisterMetaType<std::vector<Kivo::ControlIO::RuleTerm>>("std::vector<Kivo::ControlIO::RuleTerm>");
        qRegisterMetaType<Kivo::RuleTermAction>("Kivo::RuleTermAction");
        return true;
    }();
    (void)registered;
}

} // namespace

Parameter_NewRuleCell::Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
    registerMetaTypes();
}

Parameter_NewRuleCell::~Parameter_NewRuleCell() = default;

// Sorts the cells into three kinds by id. Kind 0 is the fallback and the one that takes part in
// the channel locks and the stop-driving-and-seating setting; kind 2 gets no condition lists. An
// id outside the two listed ranges is therefore handled as a channel slot.
int Parameter_NewRuleCell::cellKind() const
{
    const uint32_t baseId = pid().baseId();
    if (baseId == 100076 || baseId == 100077)
        return 1;
    if (baseId >= 100080 && baseId <= 100083)
        return 2;
    return 0;
}

// Each kind has its own numbering. For kind 2 the inputs lie 6 apart, so base id 100082 gives 8019
// + 6 * 2 = 8031. For kind 0 the slot's index is added to the channel's base input, and 0 is
// returned when the prefix has no such base.
uint16_t Parameter_NewRuleCell::virtualId() const
{
    if (m_ownVirtualId != 0)
        return m_ownVirtualId;
    // Before the first full update the id is worked out on each call.
    const uint32_t baseId = pid().baseId();
    const uint8_t prefix = pid().prefix();
    switch (cellKind()) {
    case 1:
        return uint16_t(868 + ruleCellIdOffset(baseId, prefix));
    case 2:
        return uint16_t(8019 + 6 * (baseId - 100080));
    default: {
        const std::optional<uint16_t> base = KivoQDX::instance().cioVirtualInputBaseId(prefix);
        return base ? uint16_t(*base + slotIndex(QDXData::slotPosition(baseId), QDXData::slotGroup(baseId))) : 0;
    }
    }
}

// Stores the id once it is known. A result of 0 is not kept as an answer: the next full update
// tries again and logs the warning again.
bool Parameter_NewRuleCell::computeVirtualId()
{
    if (m_ownVirtualId != 0)
        return true;
    m_ownVirtualId = virtualId();
    if (m_ownVirtualId == 0)
        qCWarning(logKivoCommon()).noquote()
            << "Kivo::ControlIO::Parameter_NewRuleCell: rule cell" << pid().baseId() << "at prefix" << pid().prefix()
            << "has no virtual input: the channel has no control-I/O virtual inputs";
    return m_ownVirtualId != 0;
}

bool Parameter_NewRuleCell::hasRestrictedTerm() const
{
    return std::any_of(m_ruleTerms.begin(), m_ruleTerms.end(), [](const RuleTerm& t) { return t.isRestricted; });
}

// Hidden terms are left out, since the user cannot see what would make the cell read-only.
bool Parameter_NewRuleCell::hasReadOnlyTerm() const
{
    return std::any_of(m_ruleTerms.begin(), m_ruleTerms.end(),
                       [](const RuleTerm& t) { return t.isReadOnly && !t.isHidden; });
}

bool Parameter_NewRuleCell::hasMotionOutput() const
{
    constexpr int32_t seatingMotionReason = 6;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Uses virtualId() rather than the stored id, which is still 0 before the first full update.
    const uint16_t input = virtualId();
    if (!set || input == 0)
        return false;
    // Read from the blob, not m_patterns: the setting asks before the cell's own update.
    for (const RulePattern& pattern : patternsOfInput(*set, input)) {
        // An output without a known channel is passed over and does not end the search.
        const std::optional<KivoQDX::ChannelInstance> channel =
            KivoQDX::instance().virtualIoChannel(VirtualId(VIDRole_Output, pattern.output));
        if (channel && channel->channelReasonId == seatingMotionReason)
            return true;
    }
    return false;
}

// --- updates ---------------------------------------------------------------

void Parameter_NewRuleCell::doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles)
{
    const bool valueChanged = has(roles, Role::ValueRevision);
    // No changed parameter means a full refresh. A change of the blob's value has the same effect,
    // and this is also how the cell's own edits come back to it.
    if (!changed || (isRulesBlob(*changed) && valueChanged)) {
        fullUpdate();
        return;
    }
    const uint32_t baseId = changed->pid().baseId();
    if (isSlotCellId(baseId) && changed->pid().isVirtual()) {
        // The channel lock depends on the flags of the cells in the channel's slots, so a change
        // of either flag calls for a new look at the lock. Terms and trees are not affected.
        if (has(roles, Role::RuleCellIsRestricted) || has(roles, Role::RuleCellHasReadOnlyTerm))
            updateChannelCellsLocked();
        return;
    }
    if (!valueChanged)
        return;
    if (baseId == userProfileTableBaseId && !changed->pid().isVirtual()) {
        // The output trees are made anew before the lists, because the lists take their entries
        // from the trees.
        calculateOutputSelectionTrees();
        updateOutputs();
    } else if (isNameParameterId(baseId) && !changed->pid().isVirtual()) {
        // A changed name does not alter which outputs can be chosen, so the trees stay and the
        // lists alone are refilled.
        updateOutputs();
    } else if (baseId == stopDrivingAndSeatingBaseId && changed->pid().isVirtual()) {
        // The setting's value is an input to the output tree as well as to the lock, so both are
        // refreshed. The lock is taken from value 2 and the tree from value 1.
        updateStopDrivingAndSeatingLocked();
        calculateOutputSelectionTrees();
        updateOutputs();
    }
}

void Parameter_NewRuleCell::updateOutputs()
{
    calculateOutputSelectionListsForEachRuleTerm();
    calculateOutputSelectionListsForNewRuleTerm();
}

// The order matters. Terms need the patterns; the "none" labels, restricted flags and hidden flags
// need m_stopDrivingAndSeatingApplies; lists and read-only flags need the trees. The channel lock
// comes after the term flags because this cell can be among the slots it asks. Without a virtual
// input nothing is loaded and the cell stays as it was.
void Parameter_NewRuleCell::fullUpdate()
{
    if (!computeVirtualId())
        return;
    loadRulePatterns();
    rebuildRuleTerms();
    updateStopDrivingAndSeatingApplies();
    calculateConditionSelectionTrees();
    calculateOutputSelectionTrees();
    calculateConditionSelectionListsForEachRuleTerm();
    calculateConditionSelectionListsForNewRuleTerm();
    calculateOutputSelectionListsForEachRuleTerm();
    calculateOutputSelectionListsForNewRuleTerm();
    updateReadOnlyTerms();
    updateRestrictedTerms();
    updateHiddenTerms();
    updateChannelCellsLocked();
    updateStopDrivingAndSeatingLocked();
}

void Parameter_NewRuleCell::loadRulePatterns()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // Without a parameter set the patterns become empty, which in turn leaves no terms.
    m_patterns = set ? patternsOfInput(*set, m_ownVirtualId) : RulePatternSet();
}

// Makes one term per pattern in the iteration order of m_patterns. The index of a term is thereby
// the index of its pattern, which patternAt() and the flag updates rely on.
void Parameter_NewRuleCell::rebuildRuleTerms()
{
    m_ruleTerms.clear();
    for (const RulePattern& pattern : m_patterns) {
        RuleTerm term;
        term.kind = int32_t(pattern.kind);
        term.output = pattern.output;
        term.condition = pattern.condition;
        m_ruleTerms.push_back(std::move(term));
    }
}

// --- selection trees and lists ---------------------------------------------

void Parameter_NewRuleCell::calculateConditionSelectionTrees()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const VirtualIOSelectionNode* base = KivoQDX::instance().inputSelectionTreeForNapis(set->napiTable());
    const int level = userLevel();
    m_conditionTrees.clear();
    for (const RuleTerm& term : m_ruleTerms) {
        // Each term gets its own copy, because pruning spares the path to that term's current
        // condition. Without that, a condition above the user's level would vanish from the list
        // instead of being shown as read-only. A term without a condition is looked up as vio 0.
        std::unique_ptr<VirtualIOSelectionNode> copy = copyOf(*base);
        pruneAccordingToAccessLevelButKeepCurrentSelection(*copy, findPathToVio(*copy, term.condition.value_or(0)),
                                                           level);
        // Runs after the level pruning, which can take the last choice away from a menu.
        pruneDeadEnds(*copy);
        m_conditionTrees.push_back(std::move(copy));
    }
    // The tree for the new term depends on nothing but the base tree and the level, so a builder
    // is handed to the set's selection trees instead of a copy made for this cell. The third
    // argument is false for conditions and true for outputs.
    m_newRuleTermConditionTree = set->selectionTrees().newTermTree(*base, level, false, [base, level] {
        std::unique_ptr<VirtualIOSelectionNode> tree = copyOf(*base);
        pruneAccordingToAccessLevel(*tree, level);
        pruneDeadEnds(*tree);
        return tree;
    });
}

void Parameter_NewRuleCell::calculateOutputSelectionTrees()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    // The base tree varies with the input's activation, the stop-driving-and-seating setting and
    // the cell's id. A change of that setting therefore has to come through here before the output
    // lists are refilled.
    const VirtualIOSelectionNode& base =
        set->outputSelectionTree(stateActivated(), isStopDrivingAndSeatingEnabled(), pid().baseId());
    const int level = userLevel();
    m_outputTrees.clear();
    for (const RuleTerm& term : m_ruleTerms) {
        std::unique_ptr<VirtualIOSelectionNode> copy = copyOf(base);
        // Output 0 is no choice for a rule, so the none option goes first and is not spared as a
        // current selection.
        pruneNoneOption(*copy);
        pruneAccordingToAccessLevelButKeepCurrentSelection(*copy, findPathToVio(*copy, term.output), level);
        pruneDeadEnds(*copy);
        m_outputTrees.push_back(std::move(copy));
    }
    m_newRuleTermOutputTree = set->selectionTrees().newTermTree(base, level, true, [&base, level] {
        std::unique_ptr<VirtualIOSelectionNode> tree = copyOf(base);
        pruneNoneOption(*tree);
        pruneAccordingToAccessLevel(*tree, level);
        pruneDeadEnds(*tree);
        return tree;
    });
}

// Names the choice "no condition" according to how many If patterns the cell has. An Else term
// reads "always" with no If pattern and "else" with one. An If term is counted itself, so it reads
// "always" at a count of 1 and "else" from 2 on.
QString Parameter_NewRuleCell::conditionNoneLabel(int kind) const
{
    // Stop patterns are hidden from the user, so they are not counted; otherwise a lone visible
    // rule could read "else" with no other rule in sight.
    const bool skipStops = m_stopDrivingAndSeatingApplies && stateActivated();
    const auto count = std::count_if(m_patterns.begin(), m_patterns.end(), [&](const RulePattern& p) {
        return p.kind == Kind::If && !(skipStops && isStopDrivingAndSeatingPattern(p));
    });
    switch (Kind(kind)) {
    case Kind::Simple: return qtTrId("gui.controlinput.always");
    case Kind::Else: return qtTrId(count <= 0 ? "gui.controlinput.always" : "gui.controlinput.else");
    case Kind::If: return qtTrId(count < 2 ? "gui.controlinput.always" : "gui.controlinput.else");
    default: return qtTrId("gui.controlinput.unknown");
    }
}

// Finds the current condition in the full tree but fills the lists from the term's pruned tree.
// The full tree tells how deep the condition lies, the pruned one what this user may choose. Node
// ids link the two.
void Parameter_NewRuleCell::calculateConditionSelectionListsForEachRuleTerm()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const VirtualIOSelectionNode& full = KivoQDX::instance().getVirtualIOSelectionNodeTree(VIDRole_Input);
    for (size_t i = 0; i < m_ruleTerms.size(); ++i) {
        RuleTerm& term = m_ruleTerms[i];
        term.conditionSelectionList1.clear();
        term.conditionSelectionList2.clear();
        term.conditionSelectionList1CurrentIndex = -1;
        term.conditionSelectionList2CurrentIndex = -1;
        // The lists have been cleared by now, so a cell of kind 2 or a term without a tree shows
        // empty lists with index -1.
        if (cellKind() == 2 || i >= m_conditionTrees.size())
            continue;
        // The path starts at the root. Size 3 is root, menu and leaf, and fills both lists; size 2
        // is root and leaf, and fills the first list alone; anything shorter means the condition
        // is not in the tree.
        const SelectionPath p = findPathToVio(full, term.condition.value_or(0));
        const VirtualIOSelectionNode& tree = *m_conditionTrees[i];
        if (p.size() == 3) {
            term.conditionSelectionList2 = childrenOfNode(tree, p[1]->data().id, set.get());
            term.conditionSelectionList2CurrentIndex = entryIndex(term.conditionSelectionList2, p[2]->data().id);
        }
        if (p.size() >= 2) {
            term.conditionSelectionList1 = childEntries(tree, set.get());
            for (RuleTermListEntry& entry : term.conditionSelectionList1)
                if (entry.vio && *entry.vio == 0)
                    entry.name = conditionNoneLabel(term.kind);
            term.conditionSelectionList1CurrentIndex = entryIndex(term.conditionSelectionList1, p[1]->data().id);
        } else {
            // A condition the full tree does not have gets a one-entry list that says restricted,
            // with index 0 selecting that entry.
            term.conditionSelectionList1 = restrictedEntry(full);
            term.conditionSelectionList1CurrentIndex = 0;
        }
    }
}

void Parameter_NewRuleCell::calculateConditionSelectionListsForNewRuleTerm()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || cellKind() == 2)
        return;
    // Cleared before the tree is checked, so that a missing tree leaves empty lists and not the
    // ones of an earlier tree.
    m_newTerm.condList1.clear();
    m_newTerm.condList2.clear();
    m_newTerm.condList1Index = -1;
    m_newTerm.condList2Index = -1;
    if (!m_newRuleTermConditionTree)
        return;
    const VirtualIOSelectionNode& full = KivoQDX::instance().getVirtualIOSelectionNodeTree(VIDRole_Input);
    const SelectionPath p = findPathToVio(full, m_newRuleTermCondition.value_or(0));
    const VirtualIOSelectionNode& tree = *m_newRuleTermConditionTree;
    if (p.size() == 3) {
        const RuleTermList list2 = childrenOfNode(tree, p[1]->data().id, set.get());
        m_newTerm.condList2 = namesOf(list2);
        m_newTerm.condList2Index = entryIndex(list2, p[2]->data().id);
    }
    if (p.size() >= 2) {
        RuleTermList list1 = childEntries(tree, set.get());
        for (RuleTermListEntry& entry : list1)
            if (entry.vio && *entry.vio == 0)
                entry.name = conditionNoneLabel(int(Kind::Else));
        m_newTerm.condList1 = namesOf(list1);
        m_newTerm.condList1Index = entryIndex(list1, p[1]->data().id);
    }
}

// Works like the condition lists, with one level more. A path of size 4 fills all three lists,
// size 3 fills lists 1 and 2, and size 2 fills list 1 alone. A shorter path gives the restricted
// entry.
void Parameter_NewRuleCell::calculateOutputSelectionListsForEachRuleTerm()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    const VirtualIOSelectionNode& full = KivoQDX::instance().getVirtualIOSelectionNodeTree(VIDRole_Output);
    for (size_t i = 0; i < m_ruleTerms.size(); ++i) {
        RuleTerm& term = m_ruleTerms[i];
        term.outputSelectionList1.clear();
        term.outputSelectionList2.clear();
        term.outputSelectionList3.clear();
        term.outputSelectionList1CurrentIndex = -1;
        term.outputSelectionList2CurrentIndex = -1;
        term.outputSelectionList3CurrentIndex = -1;
        if (i >= m_outputTrees.size())
            continue;
        const SelectionPath p = findPathToVio(full, term.output);
        const VirtualIOSelectionNode& tree = *m_outputTrees[i];
        if (p.size() == 4) {
            term.outputSelectionList3 = childrenOfNode(tree, p[2]->data().id, set.get());
            // The index is sought by node id in the pruned list, since the position in the full
            // tree can differ once entries have been pruned.
            term.outputSelectionList3CurrentIndex = entryIndex(term.outputSelectionList3, p[3]->data().id);
        }
        if (p.size() >= 3) {
            term.outputSelectionList2 = childrenOfNode(tree, p[1]->data().id, set.get());
            term.outputSelectionList2CurrentIndex = entryIndex(term.outputSelectionList2, p[2]->data().id);
        }
        if (p.size() >= 2) {
            term.outputSelectionList1 = childEntries(tree, set.get());
            term.outputSelectionList1CurrentIndex = entryIndex(term.outputSelectionList1, p[1]->data().id);
        } else {
            term.outputSelectionList1 = restrictedEntry(full);
            term.outputSelectionList1CurrentIndex = 0;
        }
    }
}

// The new term's lists are kept as plain names, while the tree they came from stays in
// m_newRuleTermOutputTree. chooseNewTermEntry() later goes from a position in the list to the
// child at the same position, so names and children must keep the same order.
void Parameter_NewRuleCell::calculateOutputSelectionListsForNewRuleTerm()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set)
        return;
    m_newTerm.outputList1.clear();
    m_newTerm.outputList2.clear();
    m_newTerm.outputList3.clear();
    m_newTerm.outputList1Index = -1;
    m_newTerm.outputList2Index = -1;
    m_newTerm.outputList3Index = -1;
    if (!m_newRuleTermOutputTree)
        return;
    const VirtualIOSelectionNode& full = KivoQDX::instance().getVirtualIOSelectionNodeTree(VIDRole_Output);
    const SelectionPath p = findPathToVio(full, m_newRuleTermOutput);
    const VirtualIOSelectionNode& tree = *m_newRuleTermOutputTree;
    if (p.size() == 4) {
        const RuleTermList list3 = childrenOfNode(tree, p[2]->data().id, set.get());
        m_newTerm.outputList3 = namesOf(list3);
        m_newTerm.outputList3Index = entryIndex(list3, p[3]->data().id);
    }
    if (p.size() >= 3) {
        const RuleTermList list2 = childrenOfNode(tree, p[1]->data().id, set.get());
        m_newTerm.outputList2 = namesOf(list2);
        m_newTerm.outputList2Index = entryIndex(list2, p[2]->data().id);
    }
    if (p.size() >= 2) {
        const RuleTermList list1 = childEntries(tree, set.get());
        m_newTerm.outputList1 = namesOf(list1);
        const int32_t index = entryIndex(list1, p[1]->data().id);
        // A negative index is stored as -3, the value resetNewRuleTerm() also puts there, so a new
        // term without a chosen output looks the same after a refresh and after a reset.
        m_newTerm.outputList1Index = index < 0 ? -3 : index;
    }
}

// --- term flags and locks --------------------------------------------------

bool Parameter_NewRuleCell::stateActivated() const
{
    // supportedActivation is true for an event input.
    return !KivoQDX::instance().supportedActivation(VirtualId(VIDRole_Input, virtualId()));
}

// True for value 1 of the setting at this cell's prefix. Value 2 locks the cell instead, and a
// missing setting or a cell of another kind gives false.
bool Parameter_NewRuleCell::isStopDrivingAndSeatingEnabled() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || cellKind() != 0)
        return false;
    const std::shared_ptr<Parameter> setting = set->findParameter(PId(stopDrivingAndSeatingBaseId, pid().prefix(), true));
    return setting && setting->wordValue().toUInt() == 1;
}

// A stop pattern gets special treatment just when the channel check applies and the input is not
// an event input. Otherwise the same pattern is an ordinary, visible rule.
bool Parameter_NewRuleCell::isSpecialStopPattern(const RulePattern& pattern) const
{
    return m_stopDrivingAndSeatingApplies && stateActivated() && isStopDrivingAndSeatingPattern(pattern);
}

void Parameter_NewRuleCell::updateStopDrivingAndSeatingApplies()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    // The channel check makes sense for slot cells alone; the other kinds leave the flag as it is.
    if (set && cellKind() == 0)
        m_stopDrivingAndSeatingApplies = channelInputCheck100036(*set, pid().prefix()) != 0;
}

// A term is read-only when its output or its condition lies above the user's level. The search
// uses the term's own tree, which works because pruning kept the current selection in it. With
// level 2, a node of level 3 on the path makes the term read-only, one of level 2 does not.
void Parameter_NewRuleCell::updateReadOnlyTerms()
{
    const int level = userLevel();
    for (size_t i = 0; i < m_ruleTerms.size(); ++i) {
        RuleTerm& term = m_ruleTerms[i];
        term.isReadOnly = false;
        if (i < m_outputTrees.size())
            term.isReadOnly = pathAboveLevel(findPathToVio(*m_outputTrees[i], term.output), level);
        if (i < m_conditionTrees.size() && term.condition)
            term.isReadOnly =
                term.isReadOnly || pathAboveLevel(findPathToVio(*m_conditionTrees[i], *term.condition), level);
    }
}

void Parameter_NewRuleCell::updateRestrictedTerms()
{
    KivoQDX& qdx = KivoQDX::instance();
    // The iterator runs in step with the terms, so m_patterns and m_ruleTerms must have the same
    // length and order. rebuildRuleTerms() ensures this, and nothing may change one of them in
    // between.
    auto pattern = m_patterns.begin();
    for (RuleTerm& term : m_ruleTerms) {
        const RulePattern& p = *pattern++;
        // Set to false first, because a stop pattern leaves the loop body early and must not keep
        // an old flag. Such a pattern is hidden, so its output need not be in the selection tree.
        term.isRestricted = false;
        // An unknown kind is restricted whatever its output and condition are, since the editor
        // has no way to show what the rule does.
        if (p.kind == Kind::Unknown)
            term.isRestricted = true;
        else if (isSpecialStopPattern(p))
            continue;
        else if (!qdx.selectionNodeForVirtualIo(VirtualId(VIDRole_Output, term.output)))
            term.isRestricted = true;
        else if (term.condition && !qdx.selectionNodeForVirtualIo(VirtualId(VIDRole_Input, *term.condition)))
            term.isRestricted = true;
    }
}

void Parameter_NewRuleCell::updateHiddenTerms()
{
    // Goes through patterns and terms in step, under the same condition as in
    // updateRestrictedTerms().
    auto pattern = m_patterns.begin();
    for (RuleTerm& term : m_ruleTerms)
        term.isHidden = isSpecialStopPattern(*pattern++);
}

// For one input type, a single slot cell with a restricted or read-only term locks the cells of
// the whole channel. The lock is cleared first, so each early return leaves the cell unlocked.
void Parameter_NewRuleCell::updateChannelCellsLocked()
{
    m_channelCellsLocked = false;
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || cellKind() != 0)
        return;
    const std::shared_ptr<Parameter_Enum_InputType> type = inputTypeOfChannel(*set, pid().prefix());
    constexpr uint32_t lockingInputType = 9;
    if (!type || type->wordValue().toUInt() != lockingInputType)
        return;
    // The slots depend on the chosen input type and the NAPI table, so they are asked for on each
    // call. A slot without a rule cell does not count.
    for (uint32_t slot : QDXData::slotsForInputType(type->currentItemValue(), set->napiTable())) {
        const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(*set, slot, pid().prefix());
        if (cell && (cell->hasRestrictedTerm() || cell->hasReadOnlyTerm())) {
            m_channelCellsLocked = true;
            return;
        }
    }
}

// A missing setting unlocks the cell; cells of other kinds keep the flag as it is.
void Parameter_NewRuleCell::updateStopDrivingAndSeatingLocked()
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || cellKind() != 0)
        return;
    constexpr uint32_t lockedValue = 2;
    const std::shared_ptr<Parameter> setting = set->findParameter(PId(stopDrivingAndSeatingBaseId, pid().prefix(), true));
    m_stopDrivingAndSeatingLocked = setting && setting->wordValue().toUInt() == lockedValue;
}

// Checks that what each term holds can still be found in the term's own tree. One value that is
// not there makes the whole cell None.
Validity Parameter_NewRuleCell::doValidate(const ParameterSet_ParameterInterface* set) const
{
    if (!set)
        return Validity::Orphan;
    for (size_t i = 0; i < m_ruleTerms.size(); ++i) {
        const RuleTerm& term = m_ruleTerms[i];
        // Restricted terms are known to lack a node or a readable kind, and hidden ones are not
        // the user's to correct, so neither makes the cell invalid.
        if (term.isRestricted || term.isHidden)
            continue;
        if (i < m_outputTrees.size() && !anyNodeWithVio(*m_outputTrees[i], term.output))
            return Validity::None;
        if (term.condition && i < m_conditionTrees.size() && !anyNodeWithVio(*m_conditionTrees[i], *term.condition))
            return Validity::None;
    }
    return Validity::Valid;
}

// --- actions ---------------------------------------------------------------

Parameter::ScalarData Parameter_NewRuleCell::doSetWordValueHook(const QVariant& value)
{
    ScalarData data;
    if (value.userType() != qMetaTypeId<RuleTermAction>())
        return data;
    const RuleTermAction action = value.value<RuleTermAction>();
    const bool hasSet = parameterSet() != nullptr;
    // Set for actions that go to the rules blob. Showing or hiding the new-term row and choosing
    // in it change this cell's own state alone and leave the value as it is.
    bool counts = false;
    switch (action.action) {
    case RuleTermAction::ShowNewTerm:
        m_newRuleTermVisible = true;
        break;
    case RuleTermAction::HideNewTerm:
        resetNewRuleTerm();
        break;
    case RuleTermAction::AddNewTerm:
        // Output 0 is no output: a rule to it would only make the blob invalid.
        if (hasSet && m_newRuleTermOutput != 0) {
            // Added before the reset, which clears the output and condition this call reads. No
            // condition is passed on as 0.
            addTerm(m_newRuleTermOutput, m_newRuleTermCondition.value_or(0));
            resetNewRuleTerm();
            counts = true;
        }
        break;
    case RuleTermAction::DeleteTerm:
        if (hasSet && patternAt(action.termIndex)) {
            deleteTerm(action.termIndex);
            counts = true;
        }
        break;
    case RuleTermAction::ChooseTermEntry:
        counts = hasSet && chooseTermEntry(action);
        break;
    case RuleTermAction::ChooseNewTermEntry:
        chooseNewTermEntry(action);
        break;
    default:
        break;
    }
    // The base applies nothing while the record is unvalidated.
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    data.validity = isUnvalidated() ? doValidate(set.get()) : validity();
    // The cell's word is a running number, not a setting: an accepted edit takes it from 4 to 5,
    // for instance, so that the value differs after each one.
    if (counts)
        data.value = ScalarValue::fromRaw(wordValue().raw() + 1);
    return data;
}

void Parameter_NewRuleCell::resetNewRuleTerm()
{
    m_newRuleTermVisible = false;
    m_newRuleTermOutput = 0;
    m_newRuleTermCondition.reset();
    // Has to match the value calculateOutputSelectionListsForNewRuleTerm() stores for no
    // selection. Being negative, it also makes childAt() return null for lists 2 and 3 until an
    // entry of list 1 is chosen.
    m_newTerm.outputList1Index = -3;
    m_newTerm.outputList2Index = -1;
    m_newTerm.outputList3Index = -1;
}

// The pointer leads into m_patterns and must not be used after loadRulePatterns() has replaced the
// set. An index out of range gives null, which callers use as their check of the action's term
// index.
const RulePattern* Parameter_NewRuleCell::patternAt(int termIndex) const
{
    if (termIndex < 0 || size_t(termIndex) >= m_patterns.size())
        return nullptr;
    return &*std::next(m_patterns.begin(), termIndex);
}

// Goes from the entry's position to its node id, from there to the node in the term's tree, and
// from the node to a vio to write. Returns false, without an edit, as soon as one of these steps
// finds nothing.
bool Parameter_NewRuleCell::chooseTermEntry(const RuleTermAction& action)
{
    if (!patternAt(action.termIndex) || size_t(action.termIndex) >= m_ruleTerms.size())
        return false;
    const size_t i = size_t(action.termIndex);
    const RuleTerm& term = m_ruleTerms[i];
    // An entry of a lower list counts just while the list above it has a selection. List 1 has
    // none above it and passes 0 to meet the check.
    const auto entryOf = [&](const RuleTermList& list, int32_t higherIndex) -> const RuleTermListEntry* {
        if (higherIndex < 0 || action.entry < 0 || size_t(action.entry) >= list.size())
            return nullptr;
        return &list[size_t(action.entry)];
    };
    switch (action.list) {
    case Enums::RuleCellList_OUTPUT_LIST1:
    case Enums::RuleCellList_OUTPUT_LIST2:
    case Enums::RuleCellList_OUTPUT_LIST3: {
        const RuleTermListEntry* e =
            action.list == Enums::RuleCellList_OUTPUT_LIST1 ? entryOf(term.outputSelectionList1, 0)
            : action.list == Enums::RuleCellList_OUTPUT_LIST2
                ? entryOf(term.outputSelectionList2, term.outputSelectionList1CurrentIndex)
                : entryOf(term.outputSelectionList3, term.outputSelectionList2CurrentIndex);
        // Looked up by id in the term's own tree, so the choice is limited to what pruning left
        // for this user.
        const VirtualIOSelectionNode* node =
            e && i < m_outputTrees.size() ? findNodeById(*m_outputTrees[i], e->id) : nullptr;
        if (!node)
            return false;
        // Collects the outputs of the other terms with the same kind and condition. Picking one of
        // them again would describe the same rule twice.
        std::set<uint16_t> used;
        for (size_t j = 0; j < m_ruleTerms.size(); ++j)
            if (j != i && m_ruleTerms[j].kind == term.kind && m_ruleTerms[j].condition == term.condition)
                used.insert(m_ruleTerms[j].output);
        const std::optional<uint16_t> v = firstFreeVio(*node, used);
        // If no free output is found below the node, its first leaf is taken, even when another
        // term already has it. A node whose first leaf has no vio ends the action.
        const std::optional<uint16_t> chosen = v ? v : firstLeaf(*node).data().vio;
        if (!chosen)
            return false;
        changeTermOutput(action.termIndex, *chosen);
        return true;
    }
    case Enums::RuleCellList_CONDITION_LIST1:
    case Enums::RuleCellList_CONDITION_LIST2: {
        const RuleTermListEntry* e = action.list == Enums::RuleCellList_CONDITION_LIST1
                                         ? entryOf(term.conditionSelectionList1, 0)
                                         : entryOf(term.conditionSelectionList2, term.conditionSelectionList1CurrentIndex);
        const VirtualIOSelectionNode* node =
            e && i < m_conditionTrees.size() ? findNodeById(*m_conditionTrees[i], e->id) : nullptr;
        // Choosing a menu means choosing its first leaf. Unlike for outputs, conditions used by
        // other terms are not avoided here.
        const std::optional<uint16_t> v = node ? firstLeaf(*node).data().vio : std::nullopt;
        if (!v)
            return false;
        changeTermCondition(action.termIndex, *v);
        return true;
    }
    default:
        return false;
    }
}

// Walks the trees by position, since the new term's lists hold names without ids. For the lower
// lists it starts from the stored index of each list above, so those indexes have to belong to the
// current tree.
void Parameter_NewRuleCell::chooseNewTermEntry(const RuleTermAction& action)
{
    const VirtualIOSelectionNode* node = nullptr;
    const VirtualIOSelectionNode* conditions = m_newRuleTermConditionTree.get();
    const VirtualIOSelectionNode* outputs = m_newRuleTermOutputTree.get();
    switch (action.list) {
    case Enums::RuleCellList_CONDITION_LIST1: node = childAt(conditions, action.entry); break;
    case Enums::RuleCellList_CONDITION_LIST2:
        node = childAt(childAt(conditions, m_newTerm.condList1Index), action.entry);
        break;
    case Enums::RuleCellList_OUTPUT_LIST1: node = childAt(outputs, action.entry); break;
    case Enums::RuleCellList_OUTPUT_LIST2:
        node = childAt(childAt(outputs, m_newTerm.outputList1Index), action.entry);
        break;
    case Enums::RuleCellList_OUTPUT_LIST3:
        // For indexes 1 and 0 with entry 2 this is the third child of the first child of the
        // root's second child. A missing selection on the way gives null.
        node = childAt(childAt(childAt(outputs, m_newTerm.outputList1Index), m_newTerm.outputList2Index), action.entry);
        break;
    default: break;
    }
    // A menu stands for its first leaf, as for existing terms. Without a node or a vio the earlier
    // choice stays.
    const std::optional<uint16_t> v = node ? firstLeaf(*node).data().vio : std::nullopt;
    if (!v)
        return;
    // Relies on the order of the enum: both condition lists must have values up to
    // CONDITION_LIST2, and the output lists greater ones.
    if (action.list <= Enums::RuleCellList_CONDITION_LIST2) {
        // Vio 0 is kept as no condition; AddNewTerm turns it back into 0. The lists are refilled
        // at once, because a new choice can change which lower lists exist.
        m_newRuleTermCondition = *v == 0 ? std::nullopt : v;
        calculateConditionSelectionListsForNewRuleTerm();
    } else {
        m_newRuleTermOutput = *v;
        calculateOutputSelectionListsForNewRuleTerm();
    }
}

// --- rules-blob edits ------------------------------------------------------

void Parameter_NewRuleCell::applyNewSet(const RulePatternSet& newSet)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> rules = set ? rulesBlobParameter(*set) : nullptr;
    if (!rules)
        return;
    const QByteArray blob = rules->blobValue();
    const std::optional<QByteArray> edited = replacePatterns(blob, m_patterns, newSet);
    // Nothing is written when the replacement fails or gives the same bytes, so an edit without
    // effect causes no blob change and no reload.
    if (edited && *edited != blob)
        rules->setBlobValue(*edited);
}

void Parameter_NewRuleCell::addTerm(uint16_t output, uint16_t condition)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    if (!set || m_ownVirtualId == 0)
        return;
    // The exclusion depends on the pair of input and output, so it is worked out for the new
    // output before the term is added.
    const TermAddContext context{attendantExclusionApplies(*set, m_ownVirtualId, output),
                                 isStopDrivingAndSeatingEnabled()};
    applyNewSet(withTermAdded(m_patterns, output, m_ownVirtualId, condition, context));
}

void Parameter_NewRuleCell::deleteTerm(int termIndex)
{
    if (const RulePattern* p = patternAt(termIndex))
        applyNewSet(withTermRemoved(m_patterns, *p));
}

void Parameter_NewRuleCell::changeTermCondition(int termIndex, uint16_t condition)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const RulePattern* p = patternAt(termIndex);
    if (!set || !p)
        return;
    // Copied, because a reload replaces m_patterns and would leave the pointer dangling.
    const RulePattern term = *p;
    const TermAddContext context{attendantExclusionApplies(*set, term.input, term.output),
                                 isStopDrivingAndSeatingEnabled()};
    applyNewSet(withTermConditionChanged(m_patterns, term, condition, context));
}

void Parameter_NewRuleCell::changeTermOutput(int termIndex, uint16_t output)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const RulePattern* p = patternAt(termIndex);
    if (!set || !p)
        return;
    const RulePattern term = *p;
    // The exclusion is asked for the new output, not for the one the term still has.
    applyNewSet(withTermOutputChanged(m_patterns, term, output, attendantExclusionApplies(*set, m_ownVirtualId, output)));
}

void Parameter_NewRuleCell::applyStopDrivingAndSeatingPattern()
{
    // Worked out with virtualId(), so the pattern can be applied to a cell that has not had its
    // first full update.
    const uint16_t input = virtualId();
    editOwnPatterns([input](const RulePatternSet& patterns, bool stateActivated) {
        return withStopPatternsApplied(patterns, input, stateActivated);
    });
}

void Parameter_NewRuleCell::clearStopDrivingAndSeatingPattern()
{
    editOwnPatterns(&withStopPatternsCleared);
}

// Differs from applyNewSet() in where the old patterns come from: here they are read from the
// blob, not from m_patterns, which can lag behind while several cells are edited in a row. Reading
// and replacing use the same blob bytes, so edits by other cells are kept.
void Parameter_NewRuleCell::editOwnPatterns(const PatternEdit& edit)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> rules = set ? rulesBlobParameter(*set) : nullptr;
    const uint16_t input = virtualId();
    if (!rules || input == 0)
        return;
    // From the blob itself: the setting edits every slot before any cell reloads.
    const QByteArray blob = rules->blobValue();
    const RulePatternSet before = patternsOfInput(blob, input);
    const std::optional<QByteArray> edited = replacePatterns(blob, before, edit(before, stateActivated()));
    if (edited && *edited != blob)
        rules->setBlobValue(*edited);
}

// --- properties and texts --------------------------------------------------

void Parameter_NewRuleCell::doPropertiesHook(Kivo::ParameterProperties& properties) const
{
    // The number shown is the running count of edits; the rules themselves go out through the
    // RuleTerms role.
    updatePropertyIfChanged(properties, Role::DisplayValue, int32_t(wordValue().raw()));
    updatePropertyIfChanged(properties, Role::CanBeDefaulted, false);
    updatePropertyIfChanged(properties, Role::RuleTerms, m_ruleTerms);
    updatePropertyIfChanged(properties, Role::IsNewRuleTermVisible, m_newRuleTermVisible);
    updatePropertyIfChanged(properties, Role::NewRuleTermCondList1, m_newTerm.condList1);
    updatePropertyIfChanged(properties, Role::NewRuleTermCondList2, m_newTerm.condList2);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList1, m_newTerm.outputList1);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList2, m_newTerm.outputList2);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList3, m_newTerm.outputList3);
    updatePropertyIfChanged(properties, Role::NewRuleTermCondList1CurrentIndex, m_newTerm.condList1Index);
    updatePropertyIfChanged(properties, Role::NewRuleTermCondList2CurrentIndex, m_newTerm.condList2Index);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList1CurrentIndex, m_newTerm.outputList1Index);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList2CurrentIndex, m_newTerm.outputList2Index);
    updatePropertyIfChanged(properties, Role::NewRuleTermOutputList3CurrentIndex, m_newTerm.outputList3Index);
    // This role and the next are the ones doUpdateHook() listens for in slot cells. Publishing
    // them is what lets the other cells of a channel bring their lock up to date.
    updatePropertyIfChanged(properties, Role::RuleCellIsRestricted, hasRestrictedTerm());
    updatePropertyIfChanged(properties, Role::RuleCellHasReadOnlyTerm, hasReadOnlyTerm());
    // Three separate reasons can make the cell read-only: a visible term above the user's level, a
    // fixed term somewhere in the channel, and the setting's locked value. A restricted term in
    // this cell is not a reason by itself.
    updatePropertyIfChanged(properties, Role::ReadOnly,
                            hasReadOnlyTerm() || m_channelCellsLocked || m_stopDrivingAndSeatingLocked);
}

void Parameter_NewRuleCell::doUpdateBlobValueHook(BlobData&, Parameter*, const ParameterPropertyRoles*) {}

void Parameter_NewRuleCell::doUpdateWordValueHook(ScalarData& data, Parameter* changed,
                                                  const ParameterPropertyRoles* roles)
{
    // Under the same condition as a full update the validity is judged anew, from the terms and
    // trees as they stand at this call. The value is left alone, as it moves with user actions and
    // not with the blob.
    if (!changed || (isRulesBlob(*changed) && has(roles, Role::ValueRevision))) {
        const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
        data.validity = doValidate(set.get());
    }
}

void Parameter_NewRuleCell::doValueChangedHook() {}

QString Parameter_NewRuleCell::displayValue() const
{
    return QStringLiteral("Display value");
}

QString Parameter_NewRuleCell::debugString() const
{
    return QStringLiteral("Debug string");
}

QString Parameter_NewRuleCell::debugInfo() const
{
    return QStringLiteral("Debug info");
}

std::shared_ptr<Parameter_NewRuleCell> findRuleCell(const Kivo::ParameterSet_ParameterInterface& set, uint32_t slot,
                                                    uint8_t prefix)
{
    // Gives null both when the slot has no parameter and when the parameter is of another class,
    // so callers need one check.
    return std::dynamic_pointer_cast<Parameter_NewRuleCell>(set.findParameter(PId(slot, prefix, true)));
}

// Makes the same test as the channel lock, but for an input type given by the caller. It can thus
// be asked about a type the channel does not have at the moment, and it is not limited to the one
// type that locks.
bool slotCellsHoldFixedTerm(const Kivo::ParameterSet_ParameterInterface& set, uint32_t inputType, uint8_t prefix)
{
    const std::vector<uint32_t> slotIds = QDXData::slotsForInputType(inputType, set.napiTable());
    return std::any_of(slotIds.begin(), slotIds.end(), [&](uint32_t slot) {
        const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(set, slot, prefix);
        return cell && (cell->hasRestrictedTerm() || cell->hasReadOnlyTerm());
    });
}

} // namespace Kivo::ControlIO
