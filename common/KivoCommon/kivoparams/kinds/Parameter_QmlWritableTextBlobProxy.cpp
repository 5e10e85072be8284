#include "KivoCommon/kivoparams/kinds/Parameter_QmlWritableTextBlobProxy.h"

#include "KivoCommon/kivoparams/kinds/ParameterProxyLink.h"

#include <QVariant>

namespace Kivo {

Parameter_QmlWritableTextBlobProxy::Parameter_QmlWritableTextBlobProxy(std::weak_ptr<Parameter> parameter)
    : m_link(new ParameterProxyLink(std::move(parameter), this))
{
    connect(m_link, &ParameterProxyLink::changed, this, &Parameter_QmlWritableTextBlobProxy::displayValueChanged);
}

QString Parameter_QmlWritableTextBlobProxy::displayValue() const
{
    return m_link->displayValue();
}

void Parameter_QmlWritableTextBlobProxy::setDisplayValue(const QString& text)
{
    m_link->write(QVariant(text));
}

bool Parameter_QmlWritableTextBlobProxy::dirty() const
{
    return m_link->isDirty();
}

QString Parameter_QmlWritableTextBlobProxy::name() const
{
    return m_link->name();
}

} // namespace Kivo
