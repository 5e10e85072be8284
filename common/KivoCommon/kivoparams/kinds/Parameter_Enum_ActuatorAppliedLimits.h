#pragma once

#include "KivoCommon/kivoparams/kinds/Parameter_Enum.h"
#include "KivoCommon/qdx/RulePattern.h"

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace Kivo {

// Which limits an actuator channel applies (derived 100200 at the channel
// prefix): 0 none, 1 the first, 2 the second, 3 both. The choice has no
// parameter of its own on the chair: each applied limit is one Simple
// pattern of the control-input rules blob (0x800008 at prefix 1) linking one
// of the channel's limit inputs to one of its actuator outputs, crossed when
// the polarity (694) is 0 and parallel when it is 1. Choosing a value
// rewrites those patterns; the value then comes back from the blob.
//
// Thread affinity: that of its parameter set (the engine thread).
class Parameter_Enum_ActuatorAppliedLimits : public Parameter_Enum
{
    Q_OBJECT

public:
    using RulePattern = KivoQdxRules::RulePattern;

    explicit Parameter_Enum_ActuatorAppliedLimits(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
        : Parameter_Enum(std::move(metaParameter))
    {
    }

    // A polarity or control-type change rewrites the patterns first; then
    // the patterns and the applicability are read again.
    void doUpdateHook(Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Rewrites the patterns, then takes the value as the enum does; when
    // the rewrite fails the value is declined (the old one stays).
    ScalarData doSetWordValueHook(const QVariant& value) override;
    // The value the patterns give, after a general update or a rules-blob
    // change; the default after the control type became none or switch.
    void doUpdateWordValueHook(ScalarData& data, Parameter* changed, const ParameterPropertyRoles* roles) override;
    // Valid when the patterns fit the channel's ids and polarity and apply
    // exactly the value's limits (no pattern: only 0).
    Validity doValidateValueHook(const ParameterSet_ParameterInterface* set, ScalarValue value) const override;
    // Hidden and Valid.
    void doEnumPropertiesHook(ParameterProperties& properties) const override;

    // The blob's Simple patterns of this channel, in blob order: a limit
    // input of the channel to an actuator output, or any limit input to an
    // actuator output of the channel.
    std::vector<RulePattern> collectLimitPatterns() const;
    // Replaces the channel's patterns by those of the value. Nothing is
    // written without the channel's ids, the rules blob or the polarity; a
    // failed edit keeps the blob as it was and gives false.
    bool applyLimits(uint32_t value);

    const std::vector<RulePattern>& limitPatterns() const { return m_limitPatterns; }
    bool isApplicable() const { return m_applicable; }
    // 3 for two patterns; for one, 1 or 2 by its input; 0 otherwise.
    uint32_t derivedValue() const;

private:
    std::vector<RulePattern> m_limitPatterns;
    bool m_applicable = false;
};

// The (first, second) limit inputs of the actuator channel at the prefix.
std::optional<std::pair<uint16_t, uint16_t>> actuatorLimitInputs(uint8_t prefix);
// The (first, second) actuator outputs of the channel at the prefix.
std::optional<std::pair<uint16_t, uint16_t>> actuatorLimitOutputs(uint8_t prefix);

} // namespace Kivo
