#pragma once

#include <QString>

#include <cstdint>

namespace Kivo {

// The serial-number text of a module, an angle sensor or a certificate:
// "A".."L" for the month (0 = January), the year + 11 in two digits and the
// serial in six ("C23004711" for month 2, year 12, serial 4711). Month > 11,
// year > 31 or serial > 999999 give the translation of
// "KivoCommon.module.serial_number.invalid".
//
// Free function, reentrant.
QString formatSerialNumber(uint8_t month, uint8_t year, uint32_t serial);

} // namespace Kivo
