#pragma once

#include <QString>

#include <cstdint>

namespace Kivo {

// What the interface queries need of the access key's reply to the tool
// version request. The engine fills it from the decoded reply: the four
// interface version bytes as received (0xFF: the key does not offer the
// interface) and the reply's log text.
//
// Value type, reentrant.
struct InterfaceVersionRecord
{
    static constexpr uint8_t Absent = 0xFF;

    uint8_t programming = Absent;
    uint8_t diagnostics = Absent;
    uint8_t chairTuning = Absent;
    uint8_t statistics = Absent;
    QString text; // the reply's log text
};

} // namespace Kivo
