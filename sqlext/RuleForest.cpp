/*
 * Groups a model's rules into trees and renders them as text. The constructor first indexes which
 * rules produce and read each link, then walks down from each root with gather, which collects
 * members and records the first problem found. Rules that no root reaches get trees in a second
 * pass. The text functions do not use the member list; they expand the formula again from the root
 * through the same producer index, with their own limits on depth and length.
 */
#include "sqlext/RuleForest.h"

#include <QStringList>

#include <algorithm>

namespace KivoSql {

namespace {

// The + 1 counts both the first and the last link id.
constexpr size_t kLinkCount = size_t(kLastLinkId) - kFirstLinkId + 1;

// Null marks an unknown operation: gather uses that as its validity test, and expression falls
// back to the number.
const char* operationName(uint8_t operation, bool lower)
{
    switch (operation) {
    case RuleAnd:
        return lower ? "and" : "AND";
    case RuleOr:
        return lower ? "or" : "OR";
    case RuleNot:
        return lower ? "not" : "NOT";
    case RuleBuffer:
        return lower ? "buffer" : "BUFFER";
    default:
        return nullptr;
    }
}

// toUpper also raises the prefix, so it is put back: 26 gives 0x001a, then 0X001A, then 0x001A.
QString hexId(uint32_t id)
{
    return QStringLiteral("0x%1").arg(id, 4, 16, QLatin1Char('0')).toUpper().replace(QLatin1String("0X"), QLatin1String("0x"));
}

} // namespace

RuleForest::RuleForest(const RulesModel& model)
    : m_model(model)
    , m_producers(kLinkCount)
    , m_readers(kLinkCount, 0)
{
    build();
}

// The shared empty vector lets ids outside the link range return a valid reference.
const std::vector<size_t>& RuleForest::producers(uint16_t link) const
{
    static const std::vector<size_t> none;
    return isLinkId(link) ? m_producers[link - kFirstLinkId] : none;
}

size_t RuleForest::readerCount(uint16_t link) const
{
    return isLinkId(link) ? m_readers[link - kFirstLinkId] : 0;
}

void RuleForest::build()
{
    const std::vector<Rule>& rules = m_model.rules;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (isLinkId(rules[i].output))
            m_producers[rules[i].output - kFirstLinkId].push_back(i);
        // Inputs are counted, not rules, so a rule reading one link twice adds 2.
        for (const RuleInput& input : rules[i].inputs)
            if (isLinkId(input.id))
                ++m_readers[input.id - kFirstLinkId];
    }

    // Zero can stand for "not visited" because gather raises m_walk before using it, making 1 the
    // first stamp.
    m_seen.assign(rules.size(), 0);
    m_done.assign(rules.size(), 0);
    std::vector<bool> reached(rules.size(), false);
    // Shared by all trees, so the limit holds for the whole model rather than per tree.
    size_t visits = 0;
    auto addTree = [&](size_t root) {
        RuleTree tree;
        tree.root = root;
        if (!gather(root, tree, visits))
            return false;
        for (size_t member : tree.members)
            reached[member] = true;
        m_trees.push_back(std::move(tree));
        return true;
    };

    // The reader counts must be complete before this pass, since a later rule may read this rule's
    // link.
    for (size_t i = 0; i < rules.size(); ++i) {
        const uint16_t output = rules[i].output;
        if (isLinkId(output) && readerCount(output) > 0)
            continue;
        if (!addTree(i))
            return;
        // An earlier problem from gather is kept; being an orphan is reported only when nothing
        // else is wrong.
        if (isLinkId(output) && m_trees.back().consistent) {
            m_trees.back().consistent = false;
            m_trees.back().problem = QStringLiteral("link %1 of rule %2 is read by no rule").arg(hexId(output)).arg(i);
        }
    }
    // If rules 4 and 6 only feed each other, 4 becomes a root and its walk marks 6 as reached,
    // giving one tree.
    for (size_t i = 0; i < rules.size(); ++i) {
        if (reached[i])
            continue;
        if (!addTree(i))
            return;
        // A rule that feeds a loop without being in it can come first; its own tree then shows no
        // loop and needs this message.
        if (m_trees.back().consistent) {
            m_trees.back().consistent = false;
            m_trees.back().problem = QStringLiteral("rule %1 drives no real output").arg(i);
        }
    }
    // The second pass appends its trees after those of the first, so root order has to be
    // restored.
    std::stable_sort(m_trees.begin(), m_trees.end(), [](const RuleTree& a, const RuleTree& b) { return a.root < b.root; });
}

// Returns false only when the visit limit is hit. Faults in the rules are noted in the tree and
// the walk goes on, so the member list is still complete.
bool RuleForest::gather(size_t root, RuleTree& tree, size_t& visits)
{
    const std::vector<Rule>& rules = m_model.rules;
    auto fail = [&tree](const QString& problem) {
        if (tree.consistent) {
            tree.consistent = false;
            tree.problem = problem;
        }
    };

    // Iterative depth-first walk. A rule is on the current path while its
    // seen stamp is this walk's and its done stamp is not.
    const uint32_t walk = ++m_walk;
    // Each entry holds a rule and the index of its next input to follow.
    std::vector<std::pair<size_t, size_t>> stack{{root, 0}};
    m_seen[root] = walk;
    // 0 is unseen, 1 is on the current path, 2 is finished. Comparing with the walk number spares
    // clearing both arrays for each tree.
    auto lookup = [&](size_t rule) -> int { return m_seen[rule] != walk ? 0 : m_done[rule] != walk ? 1 : 2; };
    auto mark = [&](size_t rule, int value) { (value == 1 ? m_seen : m_done)[rule] = walk; };

    while (!stack.empty()) {
        const size_t rule = stack.back().first;
        const size_t inputIndex = stack.back().second;
        if (inputIndex >= rules[rule].inputs.size()) {
            mark(rule, 2);
            tree.members.push_back(rule);
            stack.pop_back();
            continue;
        }
        // Advanced before a producer is pushed, because the push can move the stack's storage and
        // changes what back() refers to.
        ++stack.back().second;
        const uint16_t id = rules[rule].inputs[inputIndex].id;
        if (!isLinkId(id))
            continue;
        const std::vector<size_t>& from = producers(id);
        if (from.empty()) {
            fail(QStringLiteral("rule %1 reads link %2, which no rule produces").arg(rule).arg(hexId(id)));
            continue;
        }
        if (from.size() > 1)
            fail(QStringLiteral("link %1 is produced by %2 rules").arg(hexId(id)).arg(from.size()));
        for (size_t producer : from) {
            // Links to rules already finished count as well, so dense sharing reaches the limit
            // even with few rules.
            if (++visits > kMaxMemberVisits) {
                m_error = QStringLiteral("the rules are too entangled to list (more than %1 links followed)")
                              .arg(kMaxMemberVisits);
                m_trees.clear();
                return false;
            }
            // State 2 is a legitimate shared producer: if rules 1 and 2 both read a link of rule
            // 3, the second arrival is skipped without a fault. Only state 1 closes a loop.
            if (const int s = lookup(producer)) {
                if (s == 1)
                    fail(QStringLiteral("rules loop through link %1").arg(hexId(id)));
                continue;
            }
            mark(producer, 1);
            stack.push_back({producer, 0});
        }
    }
    std::sort(tree.members.begin(), tree.members.end());

    // Runs after the walk, so a link problem takes precedence over an operation problem; among the
    // latter, the lowest rule index wins.
    for (size_t member : tree.members) {
        const Rule& r = rules[member];
        if (!operationName(r.operation, false))
            fail(QStringLiteral("rule %1 has the unknown operation %2").arg(member).arg(r.operation));
        else if ((r.operation == RuleNot || r.operation == RuleBuffer) && r.inputs.size() != 1)
            fail(QStringLiteral("rule %1: %2 takes one input, not %3")
                     .arg(member)
                     .arg(QLatin1String(operationName(r.operation, false)))
                     .arg(r.inputs.size()));
    }
    return true;
}

QString RuleForest::expression(size_t ruleIndex, bool normalisedForm, int depth, std::vector<size_t>& path,
                               int& budget) const
{
    if (budget <= 0)
        return QStringLiteral("...");
    const Rule& rule = m_model.rules[ruleIndex];
    path.push_back(ruleIndex);
    QStringList arguments;
    for (const RuleInput& input : rule.inputs) {
        if (budget <= 0) {
            arguments << QStringLiteral("...");
            break;
        }
        QString text;
        const std::vector<size_t>& from = producers(input.id);
        // A link is expanded only if its producer is unambiguous, the depth allows it and the
        // producer is not already being expanded. The last test ends the recursion on loops;
        // otherwise the link's number is printed.
        const bool expand = isLinkId(input.id) && from.size() == 1 && depth < kMaxTextDepth
                         && std::find(path.begin(), path.end(), from.front()) == path.end();
        if (expand)
            text = expression(from.front(), normalisedForm, depth + 1, path, budget);
        else if (isLinkId(input.id))
            text = (normalisedForm ? QStringLiteral("L") : QStringLiteral("link ")) + QString::number(input.id);
        else
            text = QString::number(input.id);
        if (input.guarded)
            text.prepend(normalisedForm ? QStringLiteral("!") : QStringLiteral("NOT "));
        // Nested text was already charged by the inner call and is charged again here, so deep
        // formulas are cut well before kMaxTextLength characters. The 2 allows for a separator.
        budget -= text.size() + 2;
        arguments << text;
    }
    // Only the current path blocks expansion, so a shared producer is written out again in a
    // sibling branch.
    path.pop_back();
    // The order is textual, so "12" sorts before "2". Inner operands are already sorted by then,
    // which makes equal subtrees compare equal.
    if (normalisedForm && (rule.operation == RuleAnd || rule.operation == RuleOr))
        std::sort(arguments.begin(), arguments.end());
    const char* name = operationName(rule.operation, normalisedForm);
    const QString op = name ? QLatin1String(name) : QStringLiteral("op%1").arg(rule.operation);
    const QString text = op + QLatin1Char('(') + arguments.join(normalisedForm ? QStringLiteral(",") : QStringLiteral(", "))
                       + QLatin1Char(')');
    budget -= op.size() + 2;
    return text;
}

QString RuleForest::description(const RuleTree& tree) const
{
    std::vector<size_t> path;
    int budget = kMaxTextLength;
    return QString::number(m_model.rules[tree.root].output) + QStringLiteral(" <- ")
         + expression(tree.root, false, 0, path, budget);
}

QString RuleForest::normalised(const RuleTree& tree) const
{
    std::vector<size_t> path;
    int budget = kMaxTextLength;
    return QString::number(m_model.rules[tree.root].output) + QLatin1Char('=') + expression(tree.root, true, 0, path, budget);
}

} // namespace KivoSql
