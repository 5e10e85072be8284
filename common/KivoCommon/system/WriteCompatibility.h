#pragma once

#include <QObject>

namespace Kivo {

// How well a chair can take a program: the result of the write-compatibility
// checks. Lower is better, so the best of several is the smallest. Exported
// to QML ("WriteCompatibility.Partial").
//
// Thread affinity: none (compile-time constants only).
class WriteCompatibility
{
    Q_GADGET

public:
    enum Type {
        Ok = 0,
        Partial = 1,
        Incompatible = 2,
        ParametersInvalid = 3,
        NotWellFormed = 4,
        OversizedConfig = 5,
        Unknown = 6,
    };
    Q_ENUM(Type)
};

} // namespace Kivo
