#include "KivoCommon/kivoparams/ParameterProxyRelay.h"

#include "KivoCommon/kivoparams/Parameter.h"

namespace Kivo {

ParameterProxyRelay::ParameterProxyRelay(std::weak_ptr<Parameter> parameter)
    : m_parameter(std::move(parameter))
{
}

void ParameterProxyRelay::attach()
{
    const std::shared_ptr<Parameter> parameter = m_parameter.lock();
    if (!parameter) {
        emit gone();
        return;
    }
    connect(parameter.get(), &Parameter::dataChanged, this, &ParameterProxyRelay::changed);
    connect(parameter.get(), &QObject::destroyed, this, &ParameterProxyRelay::gone);
    emit snapshot(parameter->property(ParameterPropertyRole::DisplayValue).toString(), parameter->isDirty(),
                  parameter->name());
}

void ParameterProxyRelay::write(const QVariant& value)
{
    if (const std::shared_ptr<Parameter> parameter = m_parameter.lock())
        parameter->setValue(value);
}

} // namespace Kivo
