#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <memory>
#include <vector>

namespace Kivo::ControlIO {

// The output of a utility quadrant slot (derived 100021 to 100035, odd ids,
// at a utility function's prefix): the output code one direction of the
// function drives. The chair keeps it twice: as an If pattern of the
// control-input rules blob (0x800008 at prefix 1) on one of the slot's
// quadrant inputs with the condition "this utility function is active"
// (256 + its function id), and as the slot's stored output code (401, 403,
// ... 415 at the prefix). Choosing an output rewrites both; the value then
// comes back from them, and it is valid only while they agree. The first
// slot of a pair takes its alternate input while the second slot drives
// nothing (or for the outputs that always take it).
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_NewUtilityQuadrantOutput : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    using RulePattern = KivoQdxRules::RulePattern;

    explicit Parameter_Enum_NewUtilityQuadrantOutput(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    // Reads the patterns again after a general update or a rules-blob
    // change; a first slot follows a value change of its pair's second slot
    // onto the input it then needs.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Rewrites the slot's pattern and its stored output code; the own value
    // is not set here. A failed blob edit changes neither.
    ScalarData doSetWordValueHook(const QVariant& value) override;
    // The derived value after a general update, a rules-blob change or a
    // change of a stored output code.
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Installs the items of a first or a second slot's output.
    void doFinaliseHook() override;
    // Valid while the patterns and the stored output code agree.
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    void doEnumPropertiesHook(ParameterProperties& properties) const override;

    // The If patterns of the blob on this slot's inputs with this
    // function's condition, in blob order.
    void rebuildMatchedPatterns();
    const std::vector<RulePattern>& matchedPatterns() const { return m_matchedPatterns; }
    // The output code of the first pattern (raw -1 for an output without a
    // code); without patterns the stored output code (0 without one).
    ScalarValue derivedValue() const;
    // The slot's stored output code at the prefix; null when missing.
    std::shared_ptr<Parameter> findStoredCounterpart() const;

private:
    void retargetInput();
    bool isFirstSlot() const;
    // The output value of the pair's other slot; 0 when it is missing.
    uint32_t partnerValue(const ParameterSet_ParameterInterface& set) const;

    std::vector<RulePattern> m_matchedPatterns;
};

} // namespace Kivo::ControlIO
