#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Value types of the rules lookups and edits of KivoQDX (known there as
// KivoQDX::RulePattern, KivoQDX::RulePatternKind, KivoQDX::PortModeBand and
// KivoQDX::NapiChannel).
//
// Value types, reentrant.
namespace KivoQdxRules {

// Text forms "simple", "if" and "else" (the kind column of rules_pattern and
// the kind argument of rulesAddPattern / rulesDropPattern).
enum class RulePatternKind : int32_t {
    Unknown = 0,
    Simple = 1,
    If = 2,
    Else = 3,
};

// "simple", "if", "else"; empty for Unknown.
QString patternKindText(RulePatternKind kind);
// Exactly the three texts above (case-sensitive); anything else is Unknown.
RulePatternKind patternKindFromText(const QString& text);

// One pattern of a control-input rule tree: output <- input [and condition]
// [and not each negated condition].
struct RulePattern
{
    RulePatternKind kind = RulePatternKind::Unknown;
    uint16_t output = 0;
    uint16_t input = 0;
    std::optional<uint16_t> condition;      // If patterns
    std::vector<uint16_t> negatedConditions; // Else patterns; 767 alone for Simple / If

    // By input; then condition (none as 65535); then kind If, Else, Simple,
    // Unknown; then negated conditions (lexicographically, a prefix first);
    // then output.
    bool operator<(const RulePattern& other) const;
    bool operator==(const RulePattern& other) const;
    bool operator!=(const RulePattern& other) const { return !(*this == other); }
};

// A virtual output selection node's channel: the NAPI type that brings its
// channel reason, and the channel's prefix.
struct NapiChannel
{
    int32_t napiTypeId = 0;
    uint8_t prefix = 0;

    bool operator==(const NapiChannel& other) const
    {
        return napiTypeId == other.napiTypeId && prefix == other.prefix;
    }
};

// The input port mode a band of six control-I/O virtual inputs requires, at
// the channel prefix where the rules use it.
struct PortModeBand
{
    uint8_t prefix = 0;
    uint8_t band = 0;
    int32_t inputPortMode = 0;

    bool operator==(const PortModeBand& other) const
    {
        return prefix == other.prefix && band == other.band && inputPortMode == other.inputPortMode;
    }
};

} // namespace KivoQdxRules
