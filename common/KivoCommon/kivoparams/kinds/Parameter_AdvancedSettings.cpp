#include "KivoCommon/kivoparams/kinds/Parameter_AdvancedSettings.h"

#include "KivoCommon/kivoparams/values/FailFast.h"
#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"
#include "KivoCommon/kivoparams/set/ParameterSet_ParameterInterface.h"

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

std::shared_ptr<Parameter_AdvancedSettings> findAdvancedSettingsParameter(const Kivo::ParameterSet_ParameterInterface& set,
                                                                          uint8_t prefix)
{
    constexpr uint32_t advancedSettingsId = 100075;
    return Kivo::notNull(std::dynamic_pointer_cast<Parameter_AdvancedSettings>(
                             set.findParameter(Kivo::PId(advancedSettingsId, prefix, true))),
                         "advanced settings parameter");
}

} // namespace Kivo::ControlIO
