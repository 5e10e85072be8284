#include "KivoCommon/kivoparams/kinds/FactoryParameter.h"

namespace Kivo {

FactoryParameter::FactoryParameter(std::pair<uint32_t, uint32_t> idAndRawValue)
    : m_id(idAndRawValue.first)
    , m_rawValue(idAndRawValue.second)
    , m_value(ScalarValue::fromRaw(int32_t(idAndRawValue.second)))
{
    setObjectName(QString::number(m_id & 0xFFFFu));
}

QString FactoryParameter::text() const
{
    return QStringLiteral("%1: %2").arg(QString::number(m_id), QString::number(doubleValue()));
}

} // namespace Kivo
