#include "KivoCommon/qdx/RulePattern.h"

#include <tuple>

namespace KivoQdxRules {

namespace {

// Position in the pattern order: If, Else, Simple, Unknown.
int kindRank(RulePatternKind kind)
{
    switch (kind) {
    case RulePatternKind::If:
        return 0;
    case RulePatternKind::Else:
        return 1;
    case RulePatternKind::Simple:
        return 2;
    case RulePatternKind::Unknown:
        break;
    }
    return 3;
}

} // namespace

QString patternKindText(RulePatternKind kind)
{
    switch (kind) {
    case RulePatternKind::Simple:
        return QStringLiteral("simple");
    case RulePatternKind::If:
        return QStringLiteral("if");
    case RulePatternKind::Else:
        return QStringLiteral("else");
    case RulePatternKind::Unknown:
        break;
    }
    return QString();
}

RulePatternKind patternKindFromText(const QString& text)
{
    if (text == QLatin1String("simple"))
        return RulePatternKind::Simple;
    if (text == QLatin1String("if"))
        return RulePatternKind::If;
    if (text == QLatin1String("else"))
        return RulePatternKind::Else;
    return RulePatternKind::Unknown;
}

bool RulePattern::operator<(const RulePattern& other) const
{
    const auto key = [](const RulePattern& p) {
        return std::make_tuple(p.input, p.condition.value_or(0xFFFF), kindRank(p.kind));
    };
    const auto mine = key(*this);
    const auto theirs = key(other);
    if (mine != theirs)
        return mine < theirs;
    if (negatedConditions != other.negatedConditions)
        return negatedConditions < other.negatedConditions; // lexicographic, a proper prefix first
    return output < other.output;
}

bool RulePattern::operator==(const RulePattern& other) const
{
    return kind == other.kind && output == other.output && input == other.input && condition == other.condition
        && negatedConditions == other.negatedConditions;
}

} // namespace KivoQdxRules
