#include "KivoCommon/kivoparams/kinds/Parameter_Q1516.h"

#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"

namespace Kivo {

Parameter_Q1516::Parameter_Q1516(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

void Parameter_Q1516::doPropertiesHook(Kivo::ParameterProperties&) const {}

QString Parameter_Q1516::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("Q"));
}

QString Parameter_Q1516::debugInfo() const
{
    return QString();
}

} // namespace Kivo
