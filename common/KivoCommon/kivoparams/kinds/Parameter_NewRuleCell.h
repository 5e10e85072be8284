#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <functional>
#include <set>

namespace Kivo {
class ParameterSet_ParameterInterface;
} // namespace Kivo

namespace Kivo::ControlIO {

// One cell of the control-input rules (derived 100041 to 100073 and 100100 to 100106 at a
// channel): the rules of one virtual input.
// Until its own hooks exist it keeps the base's value flow (every value is
// declined), publishes no value-dependent properties and gives the common
// debug line with the letter "R".
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_NewRuleCell : public Kivo::Parameter
{
    Q_OBJECT

public:
    explicit Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter);

    void doPropertiesHook(Kivo::ParameterProperties& properties) const override;

    // The cell's own virtual input (mod 2^16): for a slot cell the channel's
    // control-I/O virtual-input base + the slot's position + 6 x its band; 0
    // when the channel has no control-I/O virtual inputs. Cells 100076 and
    // 100077 read 866 / 867 + 2 x prefix, cells 100080 to 100083 8019 + 6 x n.
    uint16_t virtualId() const;
    // What the cell last published: a term it cannot show faithfully
    // (RuleCellIsRestricted) and a term of a channel pattern (RuleCellHasPatternTerm).
    bool hasUnsupportedTerm() const;
    bool hasPatternTerm() const;
    // Some pattern of the cell's input drives an output of a seating-motion
    // channel (reason 6).
    bool hasMotionOutput() const;
    // Rules-blob edits of the channel's stop-driving-and-seating setting for
    // the cell's input (StopDrivingAndSeatingPatterns.h): put the stop
    // patterns in force, or take them out. Nothing without a set, a rules
    // blob or an input of its own; the blob is stored only when every edit
    // succeeded.
    void applyStopDrivingAndSeatingPattern();
    void clearStopDrivingAndSeatingPattern();
    QString debugString() const override;
    QString debugInfo() const override;

private:
    // With the input's patterns and whether the input is state-activated,
    // the patterns it should have.
    using PatternEdit = std::function<std::set<KivoQdxRules::RulePattern>(
        const std::set<KivoQdxRules::RulePattern>& patterns, bool stateActivated)>;
    void editOwnPatterns(const PatternEdit& edit);
};

// The set's rule cell (slot, prefix, virtual); null when it has none or one
// of another class.
std::shared_ptr<Parameter_NewRuleCell> findRuleCell(const Kivo::ParameterSet_ParameterInterface& set, uint32_t slot,
                                                    uint8_t prefix);
// Whether a rule cell of the type's slots at the prefix holds a term the
// views cannot change (hasUnsupportedTerm or hasPatternTerm).
bool slotCellsHoldFixedTerm(const Kivo::ParameterSet_ParameterInterface& set, uint32_t inputType, uint8_t prefix);

} // namespace Kivo::ControlIO
