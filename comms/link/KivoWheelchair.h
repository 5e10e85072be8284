#pragma once

#include <QMetaType>

#include <algorithm>
#include <cstdint>
#include <string>

namespace KivoComms {

// A chair as a connection target: what a connection copies at construction
// and what an incoming link reports. Carried by value in signals and
// callbacks; two records denote the same chair when address (in any letter
// case) and transport are equal (the name is only shown).
// Value type; reentrant.
struct KivoWheelchair
{
    // The only transport with a radio behind it.
    static constexpr int32_t Bluetooth = 2;

    std::string name;    // device name, UTF-8
    std::string address; // "02:11:22:AA:BB:CC" for Bluetooth
    int32_t transport = 0;
    int32_t reserved = 0; // 0 in every record; nothing reads it

    // Addresses in any letter case: users type them, the radio reports
    // them in upper case.
    bool isSameChair(const KivoWheelchair& other) const
    {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return transport == other.transport && address.size() == other.address.size()
            && std::equal(address.begin(), address.end(), other.address.begin(),
                          [&lower](char a, char b) { return lower(a) == lower(b); });
    }
};

} // namespace KivoComms

Q_DECLARE_METATYPE(KivoComms::KivoWheelchair)
