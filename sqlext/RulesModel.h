#pragma once

#include <cstdint>
#include <vector>

// The control-input rules of a chair, independent of any byte format.
//
// A rule computes one output from its inputs with one operation:
//   0 AND     all inputs active; a guarded input counts as "NOT input"
//   1 OR      any input active
//   2 NOT     its input inactive
//   3 BUFFER  its input active
// Other operation codes are kept as they come and make the rule's tree
// inconsistent (see RuleForest).
//
// Inputs and outputs are 16-bit virtual ids. Outputs 0xF800..0xFBFF are
// virtual links: a rule that outputs a link feeds every rule that reads it,
// which joins rules into trees.
//
// Value types, reentrant.
namespace KivoSql {

enum RuleOperation : uint8_t {
    RuleAnd = 0,
    RuleOr = 1,
    RuleNot = 2,
    RuleBuffer = 3,
};

constexpr uint16_t kFirstLinkId = 0xF800;
constexpr uint16_t kLastLinkId = 0xFBFF;
constexpr uint32_t kMaxVirtualId = 0xFFFF;

inline bool isLinkId(uint32_t id)
{
    return id >= kFirstLinkId && id <= kLastLinkId;
}

struct RuleInput
{
    uint16_t id = 0;
    bool guarded = false;
};

struct Rule
{
    uint8_t operation = RuleAnd;
    std::vector<RuleInput> inputs;
    uint16_t output = 0;
};

struct RulesModel
{
    std::vector<Rule> rules;
};

bool operator==(const RuleInput& a, const RuleInput& b);
bool operator!=(const RuleInput& a, const RuleInput& b);
bool operator==(const Rule& a, const Rule& b);
bool operator==(const RulesModel& a, const RulesModel& b);

} // namespace KivoSql
