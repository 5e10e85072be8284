#include "KivoCommon/kivoparams/kinds/ParameterDebugLine.h"

#include "KivoCommon/kivoparams/kinds/Parameter.h"

namespace Kivo {

QString parameterDebugLine(const Parameter& parameter, const QString& kind)
{
    const PId pid = parameter.pid();
    return QStringLiteral("%1 %2:%3, \"%4\": %5%6 (%7)%8")
        .arg(kind, QString::number(pid.prefix()), QString::number(pid.baseId()), parameter.name(),
             parameter.property(ParameterPropertyRole::DisplayValue).toString(), parameter.metaData().units,
             validityDebugName(parameter.validity()), parameter.isDirty() ? QStringLiteral("*") : QString());
}

} // namespace Kivo
