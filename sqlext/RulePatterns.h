#pragma once

#include "sqlext/CodecResult.h"
#include "sqlext/RuleForest.h"
#include "sqlext/RulesModel.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Rule patterns: the editing view of the rules, one pattern per way an input
// can drive an output. Each pattern is one AND term:
//
//   simple  output <- AND(input [, NOT n])            n: one optional value, any id
//   if      output <- AND(input, condition [, NOT n]...)
//   else    output <- AND(input, NOT c1, NOT c2, ...)  at least one c
//
// (767 is the attendant exclusion, conditions 1, 2 and 768 stop driving and
// seating, user function f is condition f + 256; the callers choose them.)
//
// The patterns of one output form one tree: a single pattern is the AND rule
// driving the output itself; k > 1 patterns are k AND rules driving fresh
// virtual links, joined by OR(link1 .. linkk) on the output. Listing reads
// back exactly such trees; any other tree is one "unknown" pattern.
//
// Since a pattern is its term, two patterns with the same term are the same
// rule: a simple pattern with a negated condition other than 767 lists as
// else, and an else pattern with only 767 lists as simple. Adding a pattern
// that is already there changes nothing; dropping removes it wherever its
// output's trees hold it. Edits leave other trees' rules untouched and in
// place.
//
// Stateless; reentrant.
namespace KivoSql {

constexpr uint16_t kAttendantExclusion = 767;

enum class RulePatternKind {
    Unknown = 0,
    Simple = 1,
    If = 2,
    Else = 3,
};

// "simple", "if", "else", "unknown".
const char* patternKindText(RulePatternKind kind);
// Exactly "simple", "if" and "else" (case-sensitive); anything else is Unknown.
RulePatternKind patternKindFromText(const QByteArray& text);

struct RulePattern
{
    RulePatternKind kind = RulePatternKind::Unknown;
    uint16_t output = 0;
    uint16_t input = 0;
    std::optional<uint16_t> condition;
    std::vector<uint16_t> negatedConditions;
};

bool operator==(const RulePattern& a, const RulePattern& b);

// The patterns of one tree of a RuleForest, in tree order.
struct PatternTree
{
    size_t treeIndex = 0;
    uint16_t output = 0;
    // False for a tree that is not made of patterns: `patterns` then holds one
    // Unknown pattern with the tree's output and its first plain input.
    bool known = false;
    bool hasInput = false; // an Unknown pattern may have no plain input
    std::vector<RulePattern> patterns;
};

class RulePatterns
{
public:
    static std::vector<PatternTree> list(const RulesModel& model, const RuleForest& forest);

    // The model with the pattern added or dropped; fails for a pattern that
    // cannot be a rule (kind unknown, if without condition, else without
    // negated conditions, a virtual link as an id, too many inputs or
    // patterns) and when no virtual link is free.
    static CodecResult<RulesModel> add(const RulesModel& model, const RulePattern& pattern);
    static CodecResult<RulesModel> drop(const RulesModel& model, const RulePattern& pattern);

    // "35 <- AND(12, 1, NOT 767)" and "35=and(!767,1,12)".
    static QString description(const RulePattern& pattern);
    static QString normalised(const RulePattern& pattern);
};

} // namespace KivoSql
