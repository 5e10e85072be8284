#pragma once

#include "bluetooth/stack/BtKitChoice.h"
#include "simulator/ChairProfile.h"

#include <QString>

#include <memory>

namespace KivoBluetooth {
class BtKit;
class SimBtKit;
} // namespace KivoBluetooth

namespace KivoChairSim {

class ChairRadioDevice;
class SimulatedChair;

// The radio a program talks to chairs through, by the kit choice: the
// machine's own through BlueZ, or the simulated machine: one radio, the
// simulated chair's access key at its default address, a device whose
// serial-port service echoes (EchoDeviceAddress) and a phone (PhoneAddress),
// neither of them an access key. kivo-tool and kivo-studio both start from it.
//
// Made on the program's main thread; the simulated devices serve on their
// own threads.
class ChairRadioSetup
{
public:
    using Kind = KivoBluetooth::BtKitChoice::Kind;
    static constexpr const char* EchoDeviceAddress = "02:4B:56:10:01:01";
    static constexpr const char* PhoneAddress = "02:4B:56:10:01:02";

    explicit ChairRadioSetup(Kind kind, const ChairProfile& profile = ChairProfile::sample());
    ~ChairRadioSetup();
    ChairRadioSetup(const ChairRadioSetup&) = delete;
    ChairRadioSetup& operator=(const ChairRadioSetup&) = delete;

    Kind kind() const { return m_kind; }
    const std::shared_ptr<KivoBluetooth::BtKit>& kit() const { return m_kit; }
    // The simulated machine; null over BlueZ.
    const std::shared_ptr<KivoBluetooth::SimBtKit>& simulated() const { return m_sim; }
    // The simulated chair; null over BlueZ.
    SimulatedChair* chair() const { return m_chair.get(); }
    // The simulated chair's address; empty over BlueZ.
    QString chairAddress() const;
    // Why the kit's radio cannot be used, or empty.
    QString unavailableReason() const { return unavailableReason(m_kit); }
    static QString unavailableReason(const std::shared_ptr<KivoBluetooth::BtKit>& kit);

private:
    Kind m_kind;
    std::shared_ptr<KivoBluetooth::SimBtKit> m_sim;
    std::shared_ptr<KivoBluetooth::BtKit> m_kit;
    std::shared_ptr<SimulatedChair> m_chair;
    std::shared_ptr<ChairRadioDevice> m_device;
};

} // namespace KivoChairSim
