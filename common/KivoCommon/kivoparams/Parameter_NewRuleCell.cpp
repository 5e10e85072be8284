#include "KivoCommon/kivoparams/Parameter_NewRuleCell.h"

#include "KivoCommon/kivoparams/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/QDXData.h"
#include "KivoCommon/kivoparams/VirtualId.h"
#include "KivoCommon/qdx/KivoQDX.h"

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

QString Parameter_NewRuleCell::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("R"));
}

QString Parameter_NewRuleCell::debugInfo() const
{
    return QString();
}

} // namespace Kivo::ControlIO
