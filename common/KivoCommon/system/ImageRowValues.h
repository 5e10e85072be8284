#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <cstdint>

// How the configuration-image reader takes the values of its tables' rows
// (QueryRows; an absent column gives an invalid value). Files come from
// outside, so a value of the wrong kind reads as 0, false or empty instead
// of being converted: a text "12" is not the number 12.
//
// Free functions, reentrant.
namespace Kivo::ImageRowValues {

// An integer value taken as unsigned (its low 32 bits); anything else 0.
uint32_t unsignedOf(const QVariant& value);
// The same as a signed 32-bit number.
int32_t signedOf(const QVariant& value);
// A blob's bytes; anything else empty.
QByteArray bytesOf(const QVariant& value);
// A text, or a blob read as UTF-8; anything else empty.
QString textOf(const QVariant& value);

// Seconds and milliseconds since 2010-01-01T00:00:00Z of a 5-byte stamp.
struct Stamp
{
    uint32_t seconds = 0;
    uint16_t milliseconds = 0;
};
// The first five bytes; fewer than five give the epoch.
Stamp stampFromBytes(const QByteArray& bytes);
// An old image's integer stamp: its five low bytes, most significant first.
Stamp stampFromInteger(qint64 value);
QByteArray stampBytes(uint32_t seconds, uint16_t milliseconds);

} // namespace Kivo::ImageRowValues
