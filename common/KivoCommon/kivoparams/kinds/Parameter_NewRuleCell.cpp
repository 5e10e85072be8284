#include "KivoCommon/kivoparams/kinds/Parameter_NewRuleCell.h"

#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"
#include "KivoCommon/kivoparams/items/QDXData.h"
#include "KivoCommon/kivoparams/rules/StopDrivingAndSeatingPatterns.h"
#include "KivoCommon/kivoparams/rules/VirtualId.h"
#include "KivoCommon/qdx/KivoQDX.h"

#include <algorithm>

namespace Kivo::ControlIO {

Parameter_NewRuleCell::Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

void Parameter_NewRuleCell::doPropertiesHook(Kivo::ParameterProperties&) const {}

uint16_t Parameter_NewRuleCell::virtualId() const
{
    const uint32_t baseId = pid().baseId();
    const unsigned prefix = pid().prefix();
    if (baseId == 100076 || baseId == 100077)
        return uint16_t(866 + (baseId - 100076) + 2 * prefix);
    if (baseId >= 100080 && baseId <= 100083)
        return uint16_t(8019 + 6 * (baseId - 100080));
    const std::optional<uint16_t> base = KivoQDX::instance().cioVirtualInputBaseId(pid().prefix());
    if (!base)
        return 0;
    return uint16_t(*base + slotIndex(QDXData::slotPosition(baseId), QDXData::slotGroup(baseId)));
}

bool Parameter_NewRuleCell::hasUnsupportedTerm() const
{
    return property(ParameterPropertyRole::RuleCellIsRestricted).toBool();
}

bool Parameter_NewRuleCell::hasPatternTerm() const
{
    return property(ParameterPropertyRole::RuleCellHasPatternTerm).toBool();
}

bool Parameter_NewRuleCell::hasMotionOutput() const
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const uint16_t input = virtualId();
    if (!set || input == 0)
        return false;
    constexpr int32_t seatingMotionReason = 6;
    for (const RulePattern& pattern : patternsOfInput(*set, input)) {
        const std::optional<KivoQDX::ChannelInstance> channel =
            KivoQDX::instance().virtualIoChannel(VirtualId(VIDRole_Output, pattern.output));
        if (channel && channel->channelReasonId == seatingMotionReason)
            return true;
    }
    return false;
}

void Parameter_NewRuleCell::applyStopDrivingAndSeatingPattern()
{
    const uint16_t input = virtualId();
    editOwnPatterns([input](const RulePatternSet& patterns, bool stateActivated) {
        return withStopPatternsApplied(patterns, input, stateActivated);
    });
}

void Parameter_NewRuleCell::clearStopDrivingAndSeatingPattern()
{
    editOwnPatterns(&withStopPatternsCleared);
}

void Parameter_NewRuleCell::editOwnPatterns(const PatternEdit& edit)
{
    const std::shared_ptr<ParameterSet_ParameterInterface> set = parameterSet();
    const std::shared_ptr<Parameter> rules = set ? rulesBlobParameter(*set) : nullptr;
    const uint16_t input = virtualId();
    if (!rules || input == 0)
        return;
    const QByteArray blob = rules->blobValue();
    const RulePatternSet before = patternsOfInput(blob, input);
    // supportedActivation is true for an event input.
    const bool stateActivated = !KivoQDX::instance().supportedActivation(VirtualId(VIDRole_Input, input));
    const RulePatternSet after = edit(before, stateActivated);
    const std::optional<QByteArray> edited = replacePatterns(blob, before, after);
    if (edited && *edited != blob)
        rules->setBlobValue(*edited);
}

QString Parameter_NewRuleCell::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("R"));
}

QString Parameter_NewRuleCell::debugInfo() const
{
    return QString();
}

std::shared_ptr<Parameter_NewRuleCell> findRuleCell(const Kivo::ParameterSet_ParameterInterface& set, uint32_t slot,
                                                    uint8_t prefix)
{
    return std::dynamic_pointer_cast<Parameter_NewRuleCell>(set.findParameter(PId(slot, prefix, true)));
}

bool slotCellsHoldFixedTerm(const Kivo::ParameterSet_ParameterInterface& set, uint32_t inputType, uint8_t prefix)
{
    const std::vector<uint32_t> slotIds = QDXData::slotsForInputType(inputType, set.napiTable());
    return std::any_of(slotIds.begin(), slotIds.end(), [&](uint32_t slot) {
        const std::shared_ptr<Parameter_NewRuleCell> cell = findRuleCell(set, slot, prefix);
        return cell && (cell->hasUnsupportedTerm() || cell->hasPatternTerm());
    });
}

} // namespace Kivo::ControlIO
