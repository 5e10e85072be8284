#include "KivoCommon/kivoparams/Parameter_Bool.h"

#include "KivoCommon/kivoparams/ParameterDebugLine.h"

namespace Kivo {

Parameter_Bool::Parameter_Bool(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

void Parameter_Bool::doPropertiesHook(Kivo::ParameterProperties&) const {}

QString Parameter_Bool::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("B"));
}

QString Parameter_Bool::debugInfo() const
{
    return QString();
}

} // namespace Kivo
