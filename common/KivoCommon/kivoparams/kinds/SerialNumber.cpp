#include "KivoCommon/kivoparams/kinds/SerialNumber.h"

#include <QChar>
#include <QtGlobal>

namespace Kivo {

QString formatSerialNumber(uint8_t month, uint8_t year, uint32_t serial)
{
    if (month > 11 || year > 31 || serial > 999999)
        return qtTrId("KivoCommon.module.serial_number.invalid");
    return QStringLiteral("%1%2%3")
        .arg(QChar(ushort('A' + month)))
        .arg(int(year) + 11, 2, 10, QLatin1Char('0'))
        .arg(serial, 6, 10, QLatin1Char('0'));
}

} // namespace Kivo
