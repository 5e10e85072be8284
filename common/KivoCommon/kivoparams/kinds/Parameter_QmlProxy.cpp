#include "KivoCommon/kivoparams/kinds/Parameter_QmlProxy.h"

#include "KivoCommon/kivoparams/kinds/ParameterProxyLink.h"

namespace Kivo {

Parameter_QmlProxy::Parameter_QmlProxy(std::weak_ptr<Parameter> parameter)
    : m_link(new ParameterProxyLink(std::move(parameter), this))
{
    connect(m_link, &ParameterProxyLink::changed, this, &Parameter_QmlProxy::displayValueChanged);
}

QString Parameter_QmlProxy::displayValue() const
{
    return m_link->displayValue();
}

} // namespace Kivo
