#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/rules/RuleTerm.h"
#include "KivoCommon/kivoparams/rules/RuleTermAction.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/tree/VirtualIOSelectionNode.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kivo {
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

// The rules of one virtual input (the cell's own) as rule terms the views
// edit: one term per pattern of the rules blob (0x800008 at prefix 1) on
// that input, plus a new term being prepared. The cell holds no rules: every
// edit rewrites the blob, and the set's update of the blob's change reloads
// the terms. Its own word is a counter that moves on each edit.
//
// Cells 100041..100073 and 100100..100106 are input slots (kind 0), 100076
// and 100077 a channel's pair (kind 1), 100080..100083 fixed inputs (kind 2,
// no condition lists).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_NewRuleCell : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);
    ~Parameter_NewRuleCell() override;

    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    ScalarData doSetWordValueHook(const QVariant& value) override;
    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;
    // The terms follow the cell's value and the rules, never the written state.
    bool propertiesFollowWrittenState() const override { return false; }
    void doUpdateBlobValueHook(BlobData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doValueChangedHook() override;
    QString displayValue() const override;
    QString debugString() const override;
    QString debugInfo() const override;
    Validity doValidate(const ParameterSet_ParameterInterface* set) const override;

    int cellKind() const;
    // The own virtual input (mod 2^16); 0 when a slot cell's channel has no
    // control-I/O virtual inputs.
    uint16_t virtualId() const;
    bool hasRestrictedTerm() const;
    // A visible term lies above the user's access level.
    bool hasReadOnlyTerm() const;
    // Some pattern drives an output of a seating-motion channel (reason 6).
    bool hasMotionOutput() const;

    const RulePatternSet& patterns() const { return m_patterns; }
    const std::vector<RuleTerm>& ruleTerms() const { return m_ruleTerms; }

    // Rules-blob edits of the channel's stop-driving-and-seating setting for
    // the cell's input (StopDrivingAndSeatingPatterns.h). Nothing without a
    // set, a rules blob or an input of its own.
    void applyStopDrivingAndSeatingPattern();
    void clearStopDrivingAndSeatingPattern();

    // Term edits on the rules blob (RuleTermEdits.h); condition 0 means
    // none. A term index outside the patterns, no set or no rules blob:
    // nothing. A failed rules function keeps the blob as it was.
    void addTerm(uint16_t output, uint16_t condition);
    void deleteTerm(int termIndex);
    void changeTermCondition(int termIndex, uint16_t condition);
    void changeTermOutput(int termIndex, uint16_t output);

private:
    struct NewTermLists
    {
        QStringList condList1, condList2, outputList1, outputList2, outputList3;
        int32_t condList1Index = -1, condList2Index = -1;
        int32_t outputList1Index = -1, outputList2Index = -1, outputList3Index = -1;
    };

    bool computeVirtualId();
    void fullUpdate();
    void loadRulePatterns();
    void rebuildRuleTerms();
    void updateStopDrivingAndSeatingApplies();
    void calculateConditionSelectionTrees();
    void calculateOutputSelectionTrees();
    void calculateConditionSelectionListsForEachRuleTerm();
    void calculateConditionSelectionListsForNewRuleTerm();
    void calculateOutputSelectionListsForEachRuleTerm();
    void calculateOutputSelectionListsForNewRuleTerm();
    void updateOutputs();
    void updateReadOnlyTerms();
    void updateRestrictedTerms();
    void updateHiddenTerms();
    void updateChannelCellsLocked();
    void updateStopDrivingAndSeatingLocked();

    bool stateActivated() const;
    bool isStopDrivingAndSeatingEnabled() const;
    bool isSpecialStopPattern(const RulePattern& pattern) const;
    QString conditionNoneLabel(int kind) const;
    void resetNewRuleTerm();
    bool chooseTermEntry(const RuleTermAction& action);
    void chooseNewTermEntry(const RuleTermAction& action);
    const RulePattern* patternAt(int termIndex) const;
    void applyNewSet(const RulePatternSet& newSet);
    using PatternEdit = std::function<RulePatternSet(const RulePatternSet& patterns, bool stateActivated)>;
    void editOwnPatterns(const PatternEdit& edit);

    RulePatternSet m_patterns;
    std::vector<std::unique_ptr<VirtualIOSelectionNode>> m_outputTrees;
    std::vector<std::unique_ptr<VirtualIOSelectionNode>> m_conditionTrees;
    std::vector<RuleTerm> m_ruleTerms;
    bool m_newRuleTermVisible = false;
    NewTermLists m_newTerm;
    // Shared by the set's cells that offer the same choice.
    std::shared_ptr<const VirtualIOSelectionNode> m_newRuleTermConditionTree;
    std::shared_ptr<const VirtualIOSelectionNode> m_newRuleTermOutputTree;
    uint16_t m_newRuleTermOutput = 0;
    std::optional<uint16_t> m_newRuleTermCondition;
    bool m_channelCellsLocked = false;
    bool m_stopDrivingAndSeatingApplies = false;
    bool m_stopDrivingAndSeatingLocked = false;
    uint16_t m_ownVirtualId = 0;
};

// The set's rule cell (slot, prefix, virtual); null when it has none or one
// of another class.
std::shared_ptr<Parameter_NewRuleCell> findRuleCell(const Kivo::ParameterSet_ParameterInterface& set, uint32_t slot,
                                                    uint8_t prefix);
// Whether a rule cell of the type's slots at the prefix holds a term the
// views cannot change (hasRestrictedTerm or hasReadOnlyTerm).
bool slotCellsHoldFixedTerm(const Kivo::ParameterSet_ParameterInterface& set, uint32_t inputType, uint8_t prefix);

} // namespace Kivo::ControlIO
