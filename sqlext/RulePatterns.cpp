#include "sqlext/RulePatterns.h"

#include <QStringList>

#include <algorithm>
#include <bitset>

namespace KivoSql {

namespace {

constexpr size_t kLinkCount = size_t(kLastLinkId) - kFirstLinkId + 1;
constexpr size_t kMaxRuleInputs = 255;

// A pattern as a rule: the plain inputs (input, then the condition of an if)
// and the guarded ones, in order.
struct Term
{
    std::vector<uint16_t> plain;
    std::vector<uint16_t> guarded;
};

bool operator==(const Term& a, const Term& b)
{
    return a.plain == b.plain && a.guarded == b.guarded;
}

Rule ruleOf(const Term& term, uint16_t output)
{
    Rule rule;
    rule.operation = RuleAnd;
    rule.output = output;
    for (uint16_t id : term.plain)
        rule.inputs.push_back({id, false});
    for (uint16_t id : term.guarded)
        rule.inputs.push_back({id, true});
    return rule;
}

// The term of an AND rule over plain ids, or nothing.
std::optional<Term> termOf(const Rule& rule)
{
    if (rule.operation != RuleAnd)
        return std::nullopt;
    Term term;
    for (const RuleInput& input : rule.inputs) {
        if (isLinkId(input.id))
            return std::nullopt;
        (input.guarded ? term.guarded : term.plain).push_back(input.id);
    }
    if (term.plain.empty() || term.plain.size() > 2)
        return std::nullopt;
    return term;
}

RulePattern patternOf(const Term& term, uint16_t output)
{
    RulePattern pattern;
    pattern.output = output;
    pattern.input = term.plain[0];
    pattern.negatedConditions = term.guarded;
    if (term.plain.size() == 2) {
        pattern.kind = RulePatternKind::If;
        pattern.condition = term.plain[1];
    } else if (term.guarded.empty() || term.guarded == std::vector<uint16_t>{kAttendantExclusion}) {
        pattern.kind = RulePatternKind::Simple;
    } else {
        pattern.kind = RulePatternKind::Else;
    }
    return pattern;
}

CodecResult<Term> termFor(const RulePattern& pattern)
{
    using Result = CodecResult<Term>;
    auto link = [](const char* what, uint16_t id) {
        return Result::failure(Term{}, QStringLiteral("the %1 %2 is a virtual link").arg(QLatin1String(what)).arg(id));
    };
    Term term;
    switch (pattern.kind) {
    case RulePatternKind::Simple:
        if (pattern.negatedConditions.size() > 1)
            return Result::failure(term, QStringLiteral("a simple pattern takes at most one negated condition"));
        break;
    case RulePatternKind::If:
        if (!pattern.condition)
            return Result::failure(term, QStringLiteral("an if pattern needs a condition"));
        break;
    case RulePatternKind::Else:
        if (pattern.negatedConditions.empty())
            return Result::failure(term, QStringLiteral("an else pattern needs at least one negated condition"));
        break;
    case RulePatternKind::Unknown:
        return Result::failure(term, QStringLiteral("the pattern kind is not simple, if or else"));
    }
    if (isLinkId(pattern.output))
        return link("output", pattern.output);
    if (isLinkId(pattern.input))
        return link("input", pattern.input);
    term.plain.push_back(pattern.input);
    if (pattern.kind == RulePatternKind::If) {
        if (isLinkId(*pattern.condition))
            return link("condition", *pattern.condition);
        term.plain.push_back(*pattern.condition);
    }
    for (uint16_t id : pattern.negatedConditions) {
        if (isLinkId(id))
            return link("negated condition", id);
        term.guarded.push_back(id);
    }
    if (term.plain.size() + term.guarded.size() > kMaxRuleInputs)
        return Result::failure(term, QStringLiteral("a pattern holds at most %1 ids").arg(kMaxRuleInputs));
    return Result::success(term);
}

// The terms of a tree made of patterns, or nothing.
std::optional<std::vector<Term>> termsOf(const RulesModel& model, const RuleForest& forest, const RuleTree& tree)
{
    const Rule& root = model.rules[tree.root];
    if (!tree.consistent || isLinkId(root.output))
        return std::nullopt;
    if (root.operation == RuleAnd) {
        std::optional<Term> term = termOf(root);
        if (!term)
            return std::nullopt;
        return std::vector<Term>{*term};
    }
    if (root.operation != RuleOr)
        return std::nullopt;
    std::vector<Term> terms;
    for (const RuleInput& input : root.inputs) {
        if (input.guarded || !isLinkId(input.id) || forest.readerCount(input.id) != 1)
            return std::nullopt;
        std::optional<Term> term = termOf(model.rules[forest.producers(input.id).front()]);
        if (!term)
            return std::nullopt;
        terms.push_back(*term);
    }
    return terms;
}

struct TreeChange
{
    std::vector<size_t> members; // empty: a new tree, appended
    uint16_t output = 0;
    std::vector<Term> terms;
};

// Rebuilds the changed trees in place (new trees at the end), allocating
// links that no unchanged rule uses.
CodecResult<RulesModel> applyChanges(const RulesModel& model, const std::vector<TreeChange>& changes)
{
    std::vector<int> changeAt(model.rules.size(), -1); // rule -> change whose first member it is
    std::vector<bool> replaced(model.rules.size(), false);
    for (size_t c = 0; c < changes.size(); ++c) {
        for (size_t member : changes[c].members)
            replaced[member] = true;
        if (!changes[c].members.empty())
            changeAt[changes[c].members.front()] = int(c);
    }
    std::bitset<kLinkCount> used;
    for (size_t r = 0; r < model.rules.size(); ++r) {
        if (replaced[r])
            continue;
        if (isLinkId(model.rules[r].output))
            used.set(model.rules[r].output - kFirstLinkId);
        for (const RuleInput& input : model.rules[r].inputs)
            if (isLinkId(input.id))
                used.set(input.id - kFirstLinkId);
    }
    size_t nextFree = 0;
    QString error;
    auto rulesOf = [&](const TreeChange& change, std::vector<Rule>& out) {
        if (change.terms.size() == 1) {
            out.push_back(ruleOf(change.terms.front(), change.output));
            return true;
        }
        if (change.terms.empty())
            return true;
        if (change.terms.size() > kMaxRuleInputs) {
            error = QStringLiteral("output %1 would have more than %2 patterns").arg(change.output).arg(kMaxRuleInputs);
            return false;
        }
        Rule join;
        join.operation = RuleOr;
        join.output = change.output;
        for (const Term& term : change.terms) {
            while (nextFree < kLinkCount && used.test(nextFree))
                ++nextFree;
            if (nextFree == kLinkCount) {
                error = QStringLiteral("no virtual link is free");
                return false;
            }
            used.set(nextFree);
            const auto link = static_cast<uint16_t>(kFirstLinkId + nextFree);
            out.push_back(ruleOf(term, link));
            join.inputs.push_back({link, false});
        }
        out.push_back(std::move(join));
        return true;
    };

    RulesModel result;
    for (size_t r = 0; r < model.rules.size(); ++r) {
        if (changeAt[r] >= 0) {
            if (!rulesOf(changes[size_t(changeAt[r])], result.rules))
                return CodecResult<RulesModel>::failure(model, error);
        } else if (!replaced[r]) {
            result.rules.push_back(model.rules[r]);
        }
    }
    for (const TreeChange& change : changes)
        if (change.members.empty() && !rulesOf(change, result.rules))
            return CodecResult<RulesModel>::failure(model, error);
    return CodecResult<RulesModel>::success(std::move(result));
}

QString termText(const Term& term, uint16_t output, bool normalisedForm)
{
    QStringList arguments;
    for (uint16_t id : term.plain)
        arguments << QString::number(id);
    for (uint16_t id : term.guarded)
        arguments << (normalisedForm ? QStringLiteral("!") : QStringLiteral("NOT ")) + QString::number(id);
    if (normalisedForm) {
        std::sort(arguments.begin(), arguments.end());
        return QString::number(output) + QStringLiteral("=and(") + arguments.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    return QString::number(output) + QStringLiteral(" <- AND(") + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

Term looseTermOf(const RulePattern& pattern)
{
    Term term;
    term.plain.push_back(pattern.input);
    if (pattern.condition)
        term.plain.push_back(*pattern.condition);
    term.guarded = pattern.negatedConditions;
    return term;
}

// The pattern's term and the trees made of patterns that drive its output,
// in tree order.
struct OutputTrees
{
    QString error;
    Term term;
    std::vector<TreeChange> trees;
};

OutputTrees outputTrees(const RulesModel& model, const RulePattern& pattern)
{
    OutputTrees found;
    CodecResult<Term> term = termFor(pattern);
    if (!term.ok()) {
        found.error = term.error;
        return found;
    }
    found.term = std::move(term.value);
    const RuleForest forest(model);
    if (!forest.ok()) {
        found.error = forest.error();
        return found;
    }
    for (const RuleTree& tree : forest.trees()) {
        if (model.rules[tree.root].output != pattern.output)
            continue;
        if (std::optional<std::vector<Term>> terms = termsOf(model, forest, tree))
            found.trees.push_back(TreeChange{tree.members, pattern.output, std::move(*terms)});
    }
    return found;
}

} // namespace

const char* patternKindText(RulePatternKind kind)
{
    switch (kind) {
    case RulePatternKind::Simple:
        return "simple";
    case RulePatternKind::If:
        return "if";
    case RulePatternKind::Else:
        return "else";
    case RulePatternKind::Unknown:
        break;
    }
    return "unknown";
}

RulePatternKind patternKindFromText(const QByteArray& text)
{
    if (text == "simple")
        return RulePatternKind::Simple;
    if (text == "if")
        return RulePatternKind::If;
    if (text == "else")
        return RulePatternKind::Else;
    return RulePatternKind::Unknown;
}

bool operator==(const RulePattern& a, const RulePattern& b)
{
    return a.kind == b.kind && a.output == b.output && a.input == b.input && a.condition == b.condition
        && a.negatedConditions == b.negatedConditions;
}

std::vector<PatternTree> RulePatterns::list(const RulesModel& model, const RuleForest& forest)
{
    std::vector<PatternTree> result;
    for (size_t t = 0; t < forest.trees().size(); ++t) {
        const RuleTree& tree = forest.trees()[t];
        PatternTree entry;
        entry.treeIndex = t;
        entry.output = model.rules[tree.root].output;
        if (std::optional<std::vector<Term>> terms = termsOf(model, forest, tree)) {
            entry.known = true;
            entry.hasInput = true;
            for (const Term& term : *terms)
                entry.patterns.push_back(patternOf(term, entry.output));
        } else {
            RulePattern unknown;
            unknown.output = entry.output;
            for (size_t member : tree.members) {
                for (const RuleInput& input : model.rules[member].inputs) {
                    if (!input.guarded && !isLinkId(input.id)) {
                        unknown.input = input.id;
                        entry.hasInput = true;
                        break;
                    }
                }
                if (entry.hasInput)
                    break;
            }
            entry.patterns.push_back(unknown);
        }
        result.push_back(std::move(entry));
    }
    return result;
}

CodecResult<RulesModel> RulePatterns::add(const RulesModel& model, const RulePattern& pattern)
{
    OutputTrees found = outputTrees(model, pattern);
    if (!found.error.isEmpty())
        return CodecResult<RulesModel>::failure(model, found.error);
    for (const TreeChange& tree : found.trees)
        if (std::find(tree.terms.begin(), tree.terms.end(), found.term) != tree.terms.end())
            return CodecResult<RulesModel>::success(model);
    TreeChange change = found.trees.empty() ? TreeChange{{}, pattern.output, {}} : found.trees.front();
    change.terms.push_back(found.term);
    return applyChanges(model, {change});
}

CodecResult<RulesModel> RulePatterns::drop(const RulesModel& model, const RulePattern& pattern)
{
    OutputTrees found = outputTrees(model, pattern);
    if (!found.error.isEmpty())
        return CodecResult<RulesModel>::failure(model, found.error);
    std::vector<TreeChange> changes;
    for (TreeChange& tree : found.trees) {
        const auto kept = std::remove(tree.terms.begin(), tree.terms.end(), found.term);
        if (kept == tree.terms.end())
            continue;
        tree.terms.erase(kept, tree.terms.end());
        changes.push_back(std::move(tree));
    }
    if (changes.empty())
        return CodecResult<RulesModel>::success(model);
    return applyChanges(model, changes);
}

QString RulePatterns::description(const RulePattern& pattern)
{
    return termText(looseTermOf(pattern), pattern.output, false);
}

QString RulePatterns::normalised(const RulePattern& pattern)
{
    return termText(looseTermOf(pattern), pattern.output, true);
}

} // namespace KivoSql
