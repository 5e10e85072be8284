// The effective limits of a parameter, the clamp onto them and the
// mode-dependent default of the position channel words.
#include "KivoCommon/kivoparams/set/ParameterSet.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"
#include "KivoCommon/kivoparams/set/SetLookups.h"
#include "KivoCommon/qdx/KivoQDX.h"
#include "KivoCommon/qdx/ParameterDefinitionCache.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>

namespace Kivo {

namespace {

constexpr uint32_t firstPositionWord = 1141;
constexpr uint32_t lastPositionWord = 1153;

// The neighbour rules: id, partner.
struct Partner
{
    uint32_t id;
    uint32_t partner;
};
constexpr std::array<Partner, 5> maximumPartners{{{70, 71}, {72, 73}, {74, 72}, {92, 93}, {93, 94}}};
constexpr std::array<Partner, 5> minimumPartners{{{71, 70}, {72, 74}, {73, 72}, {93, 92}, {94, 93}}};

// The value rule of one stored parameter: present and validated.
struct Neighbour
{
    std::shared_ptr<Parameter> parameter;
    bool usable() const { return parameter && !parameter->isUnvalidated(); }
    double value() const { return parameter->wordValue().toDouble(); }
};

std::optional<uint8_t> modePrefix(uint32_t baseId)
{
    if (baseId < firstPositionWord || baseId > lastPositionWord)
        return std::nullopt;
    const uint32_t i = baseId - firstPositionWord;
    return uint8_t(i < 10 ? i + 1 : i + 5); // 1151..1153 serve channels 15..17
}

std::optional<double> hardwareParameter(const ParameterSetOwner* owner, int32_t type,
                                        const ParameterSetOwner::NodeFacts* node)
{
    if (!owner)
        return std::nullopt;
    return owner->hardwareParameterOrDefault(node, type);
}

} // namespace

namespace {

// The id-specific rules, on the set's lookups. True when the limit holds.
class LimitRules
{
public:
    explicit LimitRules(const ParameterSet& set) : m_set(set) {}

    Neighbour at(uint32_t id, uint8_t prefix) const { return {m_set.findParameter(PId(id, prefix, false))}; }
    // A neighbour whose rule names no prefix: the chair-wide one.
    Neighbour atFirst(uint32_t id) const { return at(id, 1); }

    std::optional<double> mainModuleParameter(int32_t type) const
    {
        const std::shared_ptr<ParameterSetOwner> owner = m_set.validationSystem();
        if (!owner)
            return std::nullopt;
        const std::vector<ParameterSetOwner::NodeFacts> nodes = owner->nodesInVariantGroup(0);
        return hardwareParameter(owner.get(), type, nodes.empty() ? nullptr : &nodes.front());
    }

    std::optional<double> channelModuleParameter(int32_t type, uint8_t prefix) const
    {
        const std::shared_ptr<ParameterSetOwner> owner = m_set.validationSystem();
        if (!owner)
            return std::nullopt;
        const std::vector<uint16_t> variants = KivoQDX::instance().channelVariantIndexes(prefix);
        const std::optional<std::vector<ParameterSetOwner::NodeFacts>> nodes = owner->nodes();
        if (nodes) {
            for (const ParameterSetOwner::NodeFacts& node : *nodes) {
                if (std::find(variants.begin(), variants.end(), node.hardwareVariant) != variants.end())
                    return hardwareParameter(owner.get(), type, &node);
            }
        }
        return hardwareParameter(owner.get(), type, nullptr);
    }

    bool moduleMaximum(uint32_t id, uint8_t a, double& limit) const
    {
        for (const Partner& p : maximumPartners) {
            if (p.id == id) {
                const Neighbour partner = at(p.partner, a);
                if (!partner.usable())
                    return false;
                limit = partner.value() - partner.parameter->step();
                return true;
            }
        }
        switch (id) {
        case 12:
        case 14: {
            const Neighbour other = at(id == 12 ? 14 : 12, a);
            const std::optional<double> total = mainModuleParameter(2);
            if (!other.usable() || !total)
                return false;
            if (id == 12) {
                const std::optional<double> ceiling = mainModuleParameter(1);
                if (!ceiling)
                    return false;
                limit = std::min(*total - other.value(), *ceiling);
            } else {
                limit = std::max(*total - other.value(), 0.0);
            }
            return true;
        }
        case 16: {
            const std::optional<double> hw = mainModuleParameter(3);
            if (!hw)
                return false;
            limit = std::max(*hw, 0.0);
            return true;
        }
        case 28: {
            const Neighbour b = at(29, a);
            const Neighbour c = at(52, a);
            if (!b.usable() || !c.usable())
                return false;
            limit = std::min({limit, b.value(), c.value()});
            return true;
        }
        case 163: {
            const std::shared_ptr<Parameter> rules = m_set.findParameter(PId(rulesBlobId, 1, false));
            if (rules && !rules->blobValue().isEmpty()) {
                const std::vector<uint32_t> prefixes =
                    KivoQDX::instance().cioEventInputPrefixes(rules->blobValue()).prefixes;
                if (std::find(prefixes.begin(), prefixes.end(), uint32_t(a)) != prefixes.end())
                    limit = 0.0;
            }
            return true;
        }
        case 175:
        case 176:
        case 177: {
            static constexpr std::array<std::array<uint32_t, 2>, 3> pairs{{{110, 142}, {112, 144}, {114, 149}}};
            const auto& pair = pairs[id - 175];
            const Neighbour x = atFirst(pair[0]);
            const Neighbour y = atFirst(pair[1]);
            if (!x.usable() || !y.usable())
                return false;
            limit = std::min(x.value(), y.value());
            return true;
        }
        default:
            return true;
        }
    }

    bool moduleMinimum(uint32_t id, uint8_t a, double& limit) const
    {
        for (const Partner& p : minimumPartners) {
            if (p.id == id) {
                const Neighbour partner = at(p.partner, a);
                if (!partner.usable())
                    return false;
                limit = partner.value() + partner.parameter->step();
                return true;
            }
        }
        switch (id) {
        case 111:
        case 113:
        case 115: {
            static constexpr std::array<std::array<uint32_t, 3>, 3> triples{
                {{175, 142, 110}, {176, 144, 112}, {177, 149, 114}}};
            const auto& t = triples[(id - 111) / 2];
            const Neighbour r = atFirst(t[0]);
            const Neighbour x = atFirst(t[1]);
            const Neighbour y = atFirst(t[2]);
            double divisor = 0.0;
            double dividend = 0.05;
            if (r.parameter) {
                if (!r.usable() || !x.usable() || !y.usable())
                    return false;
                dividend = r.value();
                divisor = std::min(x.value(), y.value());
            } else {
                const Neighbour selector = at(139, a);
                const Neighbour& chosen = selector.parameter && selector.value() != 0.0 ? x : y;
                divisor = chosen.usable() ? chosen.value() : 0.0;
            }
            if (divisor == 0.0)
                return false;
            limit = dividend / divisor;
            return true;
        }
        case 205: {
            const Neighbour self = at(205, a);
            if (!self.parameter)
                return false;
            if (self.parameter->property(ParameterPropertyRole::Hidden).toBool())
                return true;
            const std::optional<double> hw = channelModuleParameter(100, a);
            if (!hw)
                return false;
            limit = std::max(limit, *hw);
            return true;
        }
        case 228:
        case 229:
        case 230:
        case 231: {
            const Neighbour total = at(205, a);
            const Neighbour count = at(206, a);
            if (!total.parameter || !count.parameter)
                return false;
            if (count.value() != 0.0)
                limit = std::ceil(total.value() / count.value() * 100.0) / 100.0;
            return true;
        }
        default:
            return true;
        }
    }

private:
    const ParameterSet& m_set;
};

} // namespace

namespace {

enum class Side { Minimum, Maximum };

int32_t limitFor(const ParameterSet& set, const Parameter& parameter, Side side, ScalarValue& out)
{
    if (parameter.parameterSet().get() != static_cast<const ParameterSet_ParameterInterface*>(&set))
        return 6;
    const ParameterDefinition& definition = parameter.metaData();
    const bool minimum = side == Side::Minimum;
    double limit = (minimum ? definition.minimum : definition.maximum).toDouble();
    const LimitRules rules(set);
    const uint32_t baseId = parameter.pid().baseId();
    const uint8_t prefix = parameter.pid().prefix();
    int32_t status = (minimum ? rules.moduleMinimum(baseId, prefix, limit) : rules.moduleMaximum(baseId, prefix, limit))
                         ? 2
                         : 4;
    const uint32_t constraint = minimum ? parameter.constraintMinimum() : parameter.constraintMaximum();
    if (constraint != 0) {
        const std::shared_ptr<Parameter> bound = set.findParameter(constraintSource(constraint));
        if (!bound || bound->isUnvalidated()) {
            status = 4;
        } else {
            const double value = bound->wordValue().toDouble();
            limit = minimum ? std::max(limit, value) : std::min(limit, value);
        }
    }
    if (status == 2)
        out = ScalarValue::fromDouble(limit);
    return status;
}

} // namespace

int32_t ParameterSet::minimumFor(const Parameter& parameter, ScalarValue& out) const
{
    return limitFor(*this, parameter, Side::Minimum, out);
}

int32_t ParameterSet::maximumFor(const Parameter& parameter, ScalarValue& out) const
{
    return limitFor(*this, parameter, Side::Maximum, out);
}

void ParameterSet::clampToLimits()
{
    const Parameters all = m_parameters;
    for (const std::shared_ptr<Parameter>& parameter : all) {
        if (!parameter || parameter->metaData().dataType != Enums::DataType_Q15_16)
            continue;
        ScalarValue limit;
        // In int64: a raw word at the int32 edge must not wrap.
        if (minimumFor(*parameter, limit) == 2 && int64_t(parameter->wordValue().raw()) <= int64_t(limit.raw()) + 1)
            parameter->setWordValue(limit);
        if (maximumFor(*parameter, limit) == 2 && int64_t(parameter->wordValue().raw()) >= int64_t(limit.raw()) - 1)
            parameter->setWordValue(limit);
    }
}

uint32_t ParameterSet::modeDependentDefault(PId id, uint32_t raw, std::optional<uint8_t> mode) const
{
    const uint32_t baseId = id.baseId();
    const std::optional<uint8_t> prefix = modePrefix(baseId);
    if (!mode) {
        mode = 0;
        if (prefix) {
            if (const std::shared_ptr<Parameter> modeParameter = findParameter(PId(690, *prefix, false)))
                mode = uint8_t(modeParameter->wordValue().toUInt());
        }
    }
    uint32_t value = 0;
    if (prefix && *mode >= 1 && *mode <= 3) {
        static constexpr std::array<uint32_t, 3> firstDerived{100131, 100171, 100151};
        const uint32_t derivedId = firstDerived[*mode - 1] + (baseId - firstPositionWord);
        for (const ParameterDefinition& definition : derivedParameterDefinitionCache()) {
            if (definition.virtualBaseId == derivedId) {
                value = definition.defaultValue.toUInt();
                break;
            }
        }
    }
    // Only the low half: a negative default must not spill into the mode bits.
    return (value & 0xFFFFu) | uint32_t(*mode) << 16 | (raw & 0xFF000000u);
}

} // namespace Kivo
