#pragma once

#include <QObject>
#include <QString>

// The Bluetooth benchmark window's arithmetic: the numbers its fields stand
// for and the figures of a result, each to three significant digits.
//
// Thread affinity: GUI thread (a QML helper without state).
class BenchmarkFigures : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The field's number; an empty field counts as its placeholder.
    Q_INVOKABLE static uint fieldValue(const QString& text, uint placeholder);
    // Seconds from the total in milliseconds.
    Q_INVOKABLE static QString totalSeconds(double sumMs);
    // Bytes per millisecond (kB/s) of repeat round trips of size bytes; empty
    // when no time was measured.
    Q_INVOKABLE static QString bandwidth(uint size, uint repeat, double sumMs);
    // value with three significant digits, without an exponent.
    static QString significant3(double value);
};
