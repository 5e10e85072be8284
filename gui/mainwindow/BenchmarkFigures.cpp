/*
 * Reads the benchmark fields and formats the results, with significant3 doing the rounding for
 * both figures.
 */
#include "gui/mainwindow/BenchmarkFigures.h"

#include <algorithm>
#include <cmath>

uint BenchmarkFigures::fieldValue(const QString& text, uint placeholder)
{
    bool ok = false;
    // Text that is no number, is negative or overflows also gives the placeholder; a typed 0 stays
    // 0.
    const uint value = text.trimmed().toUInt(&ok);
    return ok ? value : placeholder;
}

QString BenchmarkFigures::significant3(double value)
{
    if (!std::isfinite(value))
        return QString();
    // Zero has no finite logarithm to take an exponent from.
    if (value == 0)
        return QStringLiteral("0");
    const int exponent = int(std::floor(std::log10(std::fabs(value))));
    // For 1234.5 the exponent is 3 and the scale 10, giving "1230"; 0.01234 gives "0.0123".
    const double scale = std::pow(10.0, exponent - 2);
    double rounded = std::round(value / scale) * scale;
    // Rounding may carry into the next power of ten (9.996 -> 10.0).
    const int roundedExponent = int(std::floor(std::log10(std::fabs(rounded))));
    return QString::number(rounded, 'f', std::max(0, 2 - roundedExponent));
}

QString BenchmarkFigures::totalSeconds(double sumMs)
{
    return significant3(sumMs / 1000.0);
}

QString BenchmarkFigures::bandwidth(uint size, uint repeat, double sumMs)
{
    // Written as a negation so that NaN is caught too.
    if (!(sumMs > 0))
        return QString();
    return significant3(double(size) * double(repeat) / sumMs);
}
