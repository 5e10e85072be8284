#include "KivoCommon/kivoparams/Parameter_AdvancedSettings.h"

#include "KivoCommon/kivoparams/ParameterDebugLine.h"

namespace Kivo::ControlIO {

Parameter_AdvancedSettings::Parameter_AdvancedSettings(std::shared_ptr<Kivo::Store::MetaParameter> metaParameter)
    : Kivo::Parameter(std::move(metaParameter))
{
}

void Parameter_AdvancedSettings::doPropertiesHook(Kivo::ParameterProperties&) const {}

QString Parameter_AdvancedSettings::debugString() const
{
    return Kivo::parameterDebugLine(*this, QStringLiteral("B"));
}

QString Parameter_AdvancedSettings::debugInfo() const
{
    return QString();
}

} // namespace Kivo::ControlIO
