#pragma once

#include "sqlext/RulesModel.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

// The rules of a model grouped into trees. A tree's root is a rule whose
// output is a real virtual output, or a rule whose link output nobody reads
// (an orphan); its members are the root and, through every link it reads, the
// rules that produce those links, transitively. Rules reached from no such
// root (they only feed each other in a loop) form trees of their own, rooted
// at their first rule. Trees are numbered in the order of their roots in the
// model, so every rule belongs to at least one tree; a shared link puts its
// producers in each tree that reads it.
//
// A tree is type consistent when
//   - its root drives a real output (not an orphan link),
//   - every operation is known (0..3) and NOT and BUFFER have one input,
//   - every link it reads is produced by exactly one rule,
//   - no link loops back into the rules that produce it.
// Otherwise `problem` says what is wrong first.
//
// Building stops with an error when the trees of a crafted model would need
// more than kMaxMemberVisits member visits, so no blob can make it hang.
//
// Value type over the model it was built from (which must outlive it);
// reentrant.
namespace KivoSql {

struct RuleTree
{
    size_t root = 0;
    std::vector<size_t> members; // rule indices, ascending, root included
    bool consistent = true;
    QString problem;
};

class RuleForest
{
public:
    static constexpr size_t kMaxMemberVisits = size_t(1) << 22;
    static constexpr int kMaxTextDepth = 32;
    static constexpr int kMaxTextLength = 4000;

    explicit RuleForest(const RulesModel& model);

    bool ok() const { return m_error.isEmpty(); }
    const QString& error() const { return m_error; }
    const std::vector<RuleTree>& trees() const { return m_trees; }

    // Rules that output a link, in model order.
    const std::vector<size_t>& producers(uint16_t link) const;
    // Number of inputs, over all rules, that read a link.
    size_t readerCount(uint16_t link) const;

    // "35 <- OR(AND(12, 1), AND(12, NOT 1))": the root's output and its
    // formula with the links expanded (ids in decimal).
    QString description(const RuleTree& tree) const;
    // "35=or(and(1,12),and(!1,12))": the same with the operands of AND and OR
    // sorted, so trees that differ only in operand order read the same.
    QString normalised(const RuleTree& tree) const;

private:
    void build();
    bool gather(size_t root, RuleTree& tree, size_t& visits);
    QString expression(size_t rule, bool normalisedForm, int depth, std::vector<size_t>& path, int& budget) const;

    const RulesModel& m_model;
    std::vector<std::vector<size_t>> m_producers; // per link id - kFirstLinkId
    std::vector<size_t> m_readers;                // per link id - kFirstLinkId
    std::vector<RuleTree> m_trees;
    QString m_error;
    // Walk stamps of gather(), one per rule.
    std::vector<uint32_t> m_seen;
    std::vector<uint32_t> m_done;
    uint32_t m_walk = 0;
};

} // namespace KivoSql
