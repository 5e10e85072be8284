#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace Kivo::ControlIO {

// The mode of a utility quadrant slot (derived 100020 to 100034, even ids,
// at a utility function's prefix): which variant (mode index 1..4) of the
// slot's output the slot drives, 0 for none. It exists only in the
// control-input rules blob (0x800008 at prefix 1), as If patterns whose
// input is one of the slot's quadrant inputs (QuadrantTables.h) and whose
// condition is "this utility function is active" (256 + its function id).
// The value follows those patterns; choosing a mode rewrites them, and the
// value then comes back with the blob's change.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_NewUtilityQuadrantMode : public Kivo::Parameter_Enum
{
    Q_OBJECT

public:
    using RulePattern = KivoQdxRules::RulePattern;

    explicit Parameter_Enum_NewUtilityQuadrantMode(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Kivo::Parameter_Enum(std::move(metaParameter))
    {
    }

    // Refreshes the patterns and the visibility after a general update, a
    // rules-blob change or a value change of any quadrant output.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Rewrites the slot's patterns in the rules blob; the own value is not
    // set here. A failed edit keeps the blob as it was before that step.
    ScalarData doSetWordValueHook(const QVariant& value) override;
    // The mode of the first pattern's output, after a general update or a
    // rules-blob change.
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    void doFinaliseHook() override;
    // Hidden and Valid.
    void doEnumPropertiesHook(ParameterProperties& properties) const override;

    // The rules blob's If patterns of this slot and function, in blob order.
    void refreshQuadrantPatterns();
    const std::vector<RulePattern>& quadrantPatterns() const { return m_quadrantPatterns; }
    std::optional<uint16_t> firstPatternOutput() const;
    bool isShown() const { return m_visible; }

private:
    std::vector<RulePattern> m_quadrantPatterns;
    bool m_visible = false;
};

// The function id of the last utility function at the prefix in the set's
// user profile table; 0 when there is none.
uint8_t utilityFunctionIdAtPrefix(const ParameterSet_ParameterInterface& set, uint8_t prefix);
// A value change of the rules blob (base id 0x800008, any prefix).
bool isRulesBlobValueChange(const Parameter* changed, const ParameterPropertyRoles* roles);
// A value change of a quadrant output parameter.
bool isQuadrantOutputValueChange(const Parameter* changed, const ParameterPropertyRoles* roles);

// Whether a quadrant mode applies: its first pattern's output, or without
// patterns the slot's stored output code (401..415 at the prefix), can take
// a mode. False for a parameter of another class and, without patterns,
// when the stored output is missing.
bool applicableForQuadrantMode(const Parameter& parameter, const ParameterSet_ParameterInterface& set);

} // namespace Kivo::ControlIO
