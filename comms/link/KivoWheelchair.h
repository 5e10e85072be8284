#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>

namespace KivoComms {

// A chair as a connection target: what a connection copies at construction
// and what an incoming link reports. Carried by value in signals and
// callbacks; two records denote the same chair when address and transport
// are equal (the name is only shown).
// Value type; reentrant.
struct KivoWheelchair
{
    // The only transport with a radio behind it.
    static constexpr int32_t Bluetooth = 2;

    std::string name;    // device name, UTF-8
    std::string address; // "02:11:22:AA:BB:CC" for Bluetooth
    int32_t transport = 0;
    int32_t reserved = 0; // 0 in every record; nothing reads it

    bool isSameChair(const KivoWheelchair& other) const
    {
        return address == other.address && transport == other.transport;
    }
};

} // namespace KivoComms

Q_DECLARE_METATYPE(KivoComms::KivoWheelchair)
