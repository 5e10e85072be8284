/*
 * Works beside the parameter, turning its state and changes into signals and incoming writes into
 * setValue calls. It holds only a weak reference, so it does not keep the parameter alive, and
 * each call locks it afresh.
 */
#include "KivoCommon/kivoparams/kinds/ParameterProxyRelay.h"

#include "KivoCommon/LogCategories.h"
#include "KivoCommon/kivoparams/kinds/EditPermission.h"
#include "KivoCommon/kivoparams/kinds/Parameter.h"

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
    // Connected before the state is read, so a change raised from here on is forwarded.
    connect(parameter.get(), &Parameter::dataChanged, this, &ParameterProxyRelay::changed);
    connect(parameter.get(), &QObject::destroyed, this, &ParameterProxyRelay::gone);
    emit snapshot(parameter->property(ParameterPropertyRole::DisplayValue).toString(), parameter->isDirty(),
                  parameter->name());
}

void ParameterProxyRelay::write(const QVariant& value)
{
    const std::shared_ptr<Parameter> parameter = m_parameter.lock();
    if (!parameter)
        return;
    // Checked when the queued call runs, not when it was posted. A refusal is only logged; no
    // signal tells the proxy.
    if (!userMayEdit(*parameter)) {
        qCWarning(logKivoCommon()).noquote() << "Kivo::ParameterProxyRelay::write" << parameter->pid().prefix()
                                             << parameter->pid().baseId()
                                             << "refused: read-only or above the user's access level";
        return;
    }
    parameter->setValue(value);
}

} // namespace Kivo
