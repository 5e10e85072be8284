#include "KivoCommon/kivoparams/Parameter_NewRuleCell.h"

#include "KivoCommon/kivoparams/ParameterDebugLine.h"

namespace Kivo::ControlIO {

Parameter_NewRuleCell::Parameter_NewRuleCell(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

void Parameter_NewRuleCell::doPropertiesHook(Kivo::ParameterProperties&) const {}

QString Parameter_NewRuleCell::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("R"));
}

QString Parameter_NewRuleCell::debugInfo() const
{
    return QString();
}

} // namespace Kivo::ControlIO
